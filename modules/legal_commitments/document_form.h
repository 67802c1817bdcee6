// The legal-commitment form "FIN\wRubForm", the controls the editor names, and its handler: the
// opening, the header's changes and the commands, after the pages had their turn.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "velta/forms.h"

namespace velta::savrel {

constexpr uint32_t kPagesControl = 0x1000001;
constexpr uint32_t kKekvPage = 0x2000001;
constexpr uint32_t kObligationsPage = 0x2000002;
constexpr uint32_t kCardsPage = 0x2000003;
constexpr uint32_t kKekvGrid = 0x9000001;
constexpr uint32_t kCardsGrid = 0x9000003;

// sRubRec_PrKazn: the commitment was accepted by the treasury (bit 2 of sRub_Vc), as its check box
// shows it.
extern uint8_t g_treasuryAccepted;

MeroBFrame* CommitmentForm();
// The accounting object of the caller's module state block: its second 16-bit field.
int16_t CallerAccountingObject();
// The focus of the running form goes to its control.
void FocusFormControl(uint32_t control);
// The window system takes the checked state of those of the controls that are checked.
void TakeCheckedControls(MeroBFrame* frame, std::initializer_list<uint32_t> controls);
// UobDocumentProc: 1 when it consumed the event.
int UobDocumentProc(int event, intptr_t argument);

}  // namespace velta::savrel
