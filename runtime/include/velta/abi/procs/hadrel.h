// Procedures of the host's analytic-card module HADREL: a card engine that a document module
// drives on a context record of its own (AnlEditState) while its form shows a distribution over
// analytic cards as a tree.
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"
#include "velta/abi/forms.h"
#include "velta/abi/proc.h"
#include "velta/abi/utf8.h"

namespace velta::decl::hadrel {

constexpr int kAnlLevels = 10;

struct AnlEditState;

// The module's access to its tables, called by the engine with a request code (the module's
// walk procedure answers per request).
using AnlWalk = int64_t (*)(AnlEditState* context, int request);
// The list callback: events of the card list grid.
using AnlListEvent = int64_t (*)(AnlEditState* context, int event, intptr_t argument);

// The engine's context, kept by the module; copying it copies every member, so a copy restores
// the engine's navigation exactly.
struct AnlEditState {
    uint8_t created : 1;     // between f_AnlCrd_Create_ and f_AnlCrd_Destroy_
    uint8_t listBound : 1;   // the card list is bound (Operate 0)
    uint8_t treeBound : 1;   // the tree is bound (OperateTrans 22)
    uint8_t searchOpen : 1;  // a card search runs in the card form
    int16_t cardFile;        // the organisation's analytic card file
    uint8_t level;           // current level, 1 the top; 0 with no current node
    uint8_t levels;          // number of levels; a node on the last one is a card
    int64_t card;            // the card found or inserted
    int64_t entered;         // the card as entered in the card form
    int32_t cells[2];        // cleared by the module before an update pass
    const uint8_t*
        nodeFlags;         // during an update pass: bit 1 starts a node from zero, bit 2 takes off the previous amount
    TableDescr* cardList;  // base of the card list
    char levelNames[kAnlLevels][TextBytes(50)];
    char levelTitles[kAnlLevels][TextBytes(255)];
};

// Operate 0: the card list.
struct AnlListBinding {
    TableDescr* list;
    AnlListEvent event;
    MeroBFrame* frame;
    uint32_t grid;
};

// OperateTrans 22: the tree and its fields.
struct AnlTreeBinding {
    void* parameters;  // the module's parameter block
    TableDescr* tree;
    MeroFD* lvl;
    MeroFD* own;
    MeroFD* cdOwn;
    MeroFD* cd;
    MeroFD* nm;
    MeroFD* rcdR;
    MeroFD* rcd;
    MeroFD* nmOwn;
};

// OperateTrans 30 and 32: the update pass.
struct AnlUpdateBlock {
    int32_t reserved;
    AnlWalk walk;
};

// Operate 2: an event of the card list.
struct AnlListEventBlock {
    int32_t event;
    intptr_t argument;
};

// Operate 21: the reason a card as entered is refused.
struct AnlReasonBlock {
    int32_t reserved;
    int32_t size;
    char* buffer;
};

enum AnlOperation : int {
    kAnlBindList = 0,
    kAnlUnbindList = 1,
    kAnlListEvent = 2,
    kAnlCheckCard = 13,  // non-zero: the card as entered is refused
    kAnlReason = 21,
};

enum AnlTransOperation : int {
    kAnlBindTree = 22,
    kAnlUnbindTree = 23,
    kAnlStartUpdate = 24,
    kAnlPrepareSearch = 25,
    kAnlRemoveCard = 28,  // the current card leaves the distribution through the walk
    kAnlBuildTree = 29,   // the tree from the module's lines through the walk
    kAnlUpdateCards = 30,
    kAnlUpdateTree = 32,
};

// Walk requests.
enum AnlWalkRequest : int {
    kWalkNone = 0,
    kWalkAddLine = 1,
    kWalkTakeLine = 2,
    kWalkTop = 3,
    kWalkNext = 4,
    kWalkFindLine = 7,
    kWalkDeleteLine = 8,
};

// Installs a module's pair of engine states (current and saved) as the analytics control; answers
// the control it replaces (null when none).
VELTA_PROCEDURE(HADREL, f_SetXAnlControl_, AnlEditState*(AnlEditState* pair));
// A debtor or creditor of that kind: mode 0 gives the code and name of the record, mode 1 the
// record and name of the code; non-zero when found.
VELTA_PROCEDURE(HADREL, f_XReadAnlNm_,
                int(int16_t kind, int32_t* record, MeroFD* code, MeroFD* name, int mode, int reserved));
VELTA_PROCEDURE(HADREL, f_AnlCrd_Create_, int(AnlEditState* context, int16_t cardFile, int32_t reserved));
VELTA_PROCEDURE(HADREL, f_AnlCrd_Destroy_, int(AnlEditState* context));
VELTA_PROCEDURE(HADREL, f_AnlCrd_Operate_, int64_t(AnlEditState* context, int operation, const void* argument));
VELTA_PROCEDURE(HADREL, f_AnlCrd_OperateTrans_, int64_t(AnlEditState* context, int operation, const void* argument));
VELTA_PROCEDURE(HADREL, f_AnlCrd_Trans_ToObj_, int(AnlEditState* context));
VELTA_PROCEDURE(HADREL, f_AnlCrd_FindOnBase_,
                int64_t(AnlEditState* context, int r1, int r2, int r3, int broad, int onBase, int r6, int r7));
VELTA_PROCEDURE(HADREL, f_AnlCrd_InsertOnBase_, int64_t(AnlEditState* context, int r1, int r2, int r3, int r4));
VELTA_PROCEDURE(HADREL, f_AnlCrd_BOSCard_,
                int(AnlEditState* context, MeroBFrame* frame, int event, intptr_t argument, int mode, int r5, int r6));
// Card 0: the card form's search opens at the top of the tree. Another card: non-zero when it
// belongs to the card file the object was created for.
VELTA_PROCEDURE(HADREL, f_AnlCrd_Find_, int(AnlEditState* context, int64_t card, int r3, int r4));

// The text of the analytic item of a posting side (its account, the item's low and high word) into a
// place of `size` bytes; non-zero when the item is known, else the place is emptied.
VELTA_PROCEDURE(HADREL, f_GetXAnlString_,
                uint8_t(int32_t account, uint32_t itemLow, uint32_t itemHigh, char* text, int size));

}  // namespace velta::decl::hadrel
