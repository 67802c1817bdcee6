// The host's closing module MIRAGO: a closing run calls the closer entry of the arena kClosingArena
// at each stage, and the closer reports its progress and asks for a break through the phases.
#pragma once

#include <cstdint>

#include "velta/abi/proc.h"

namespace velta::decl::mirago {

constexpr char kClosingArena[] = "ArenaMirago";
constexpr char kClosingEntry[] = "s_RunCloser_";

// The stages of a closing run, as the closer entry is called with them.
enum ClosingMessage : int {
    kClosingRestore = 2,  // the run starts: the closer takes back its parameter block
    kClosingSave = 3,     // the closer keeps its parameter block
    kClosingDate = 5,     // the closing date is set
    kClosingWork = 6,     // the working stage: the closed period goes
};

struct ClosingObject {
    uint16_t date;  // the last day of the closed period
};
struct ClosingContext {
    uint8_t flags;  // bit 0: the closer has yet to take back its parameter block
};
constexpr uint8_t kContextRestorePending = 1;

// Answers 1 to go on, 0 when the stage failed or was broken off. The arguments are the stage's
// words (null: none).
using CloserEntry = int(ClosingObject* object, ClosingContext* context, void* reserved, int message,
                        const char* const* arguments);

// A progress phase of `steps` steps under a message code.
VELTA_PROCEDURE(MIRAGO, s_Cls_OpenPhase_, int(uint32_t message, int kind, int64_t steps, int reserved));
VELTA_PROCEDURE(MIRAGO, s_Cls_IncPhase_, int(int steps));
VELTA_PROCEDURE(MIRAGO, s_Cls_ShowPhase_, int());
VELTA_PROCEDURE(MIRAGO, s_Cls_ClosePhase_, int());
// Non-zero when the user broke off the closing.
VELTA_PROCEDURE(MIRAGO, s_Cls_CheckBreak_, int());

}  // namespace velta::decl::mirago
