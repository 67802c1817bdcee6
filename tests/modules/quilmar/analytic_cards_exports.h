// The analytic-card engine driven through TestQuilmarRoutines: engines in two slots over the
// module-wide level table and XAnlCashe.
#pragma once

#include <cstdint>

#include "velta/abi/proc.h"

namespace velta::decl::test_quilmar_analytic_cards {

struct EngineView {
    uint16_t card;
    uint8_t numLvl;
    uint8_t reloadPending;
    uint8_t stopSignalled;
    int32_t receivers;
    char name[256];
};

// A new engine in the slot (0 or 1) for the card, ReservedFlag 1, OrderMode 1; the slot's former
// engine is destroyed. The waits for pending deletions are instant.
VELTA_PROCEDURE(TestQuilmarRoutines, f_AnlEngine_, int32_t(int32_t slot, uint16_t card));
VELTA_PROCEDURE(TestQuilmarRoutines, f_AnlLoadCard_, int32_t(int32_t slot, uint16_t card, int32_t reload));
// count < 0: no set. Answers LoadLevel's answer, or -1 with the exception's text in `error`.
VELTA_PROCEDURE(TestQuilmarRoutines, f_AnlLoadLevel_,
                int32_t(int32_t slot, const uint64_t* ids, int32_t count, char* error, int32_t width));
VELTA_PROCEDURE(TestQuilmarRoutines, f_AnlSwitchCard_,
                int32_t(int32_t slot, uint16_t card, const uint64_t* ids, int32_t count));
VELTA_PROCEDURE(TestQuilmarRoutines, f_AnlView_, int32_t(int32_t slot, EngineView* view));
// The card's loaded item numbers of the level, ascending; answers how many there are.
VELTA_PROCEDURE(TestQuilmarRoutines, f_AnlLevelItems_,
                int32_t(uint16_t card, uint8_t level, uint64_t* out, int32_t capacity));
// Codes separated by '|', from level 1 down.
VELTA_PROCEDURE(TestQuilmarRoutines, f_AnlFindByCodes_, int64_t(int32_t slot, const char* codes, int32_t mode));
// The XAnlCashe row of the item: 1 with its code and name, 0 when it has none.
VELTA_PROCEDURE(TestQuilmarRoutines, f_AnlCacheRow_, int32_t(int64_t rcd, char* code, char* name, int32_t width));
// The code and name the text look-up answers for the loaded item.
VELTA_PROCEDURE(TestQuilmarRoutines, f_AnlItemTexts_,
                int32_t(uint16_t card, uint8_t level, uint64_t rcd, char* code, char* name, int32_t width));
VELTA_PROCEDURE(TestQuilmarRoutines, f_AnlResetCache_, int32_t(uint16_t card));
// The items below the owner copied from XAnl (keyed by owner, then item) into an emptied XAnlCashe:
// their item numbers ascending in `out`; answers how many, or -1 when the source's place moved.
VELTA_PROCEDURE(TestQuilmarRoutines, f_AnlCopySubtree_, int32_t(int64_t owner, int64_t* out, int32_t capacity));
// OpenAnlCard's answer, the level count into `levels`; count < 0: no set.
VELTA_PROCEDURE(TestQuilmarRoutines, f_AnlOpenCard_,
                int32_t(uint16_t card, uint8_t* levels, const uint64_t* ids, int32_t count));
// PrepareXAnlUpdate first when `prepare` is 1; answers 1 while the restore statement is prepared.
VELTA_PROCEDURE(TestQuilmarRoutines, f_AnlRestoreStatement_, int32_t(int32_t prepare));
// The item number in XAnlCashe's record buffer.
VELTA_PROCEDURE(TestQuilmarRoutines, f_AnlCacheCurrent_, int64_t());
// XAnlCashe's current index after selecting `index` (0: none).
VELTA_PROCEDURE(TestQuilmarRoutines, f_AnlCacheIndex_, int32_t(int32_t index));

// The item tree. Codes as for f_AnlFindByCodes_, null: none. Item numbers are written to `out` in
// list order; the answer is how many there are.
VELTA_PROCEDURE(TestQuilmarRoutines, f_AnlBuildTree_,
                int32_t(int32_t slot, const char* codes, uint64_t* out, int32_t capacity));
VELTA_PROCEDURE(TestQuilmarRoutines, f_AnlBuildNodes_, int32_t(int32_t slot, const char* codes));
VELTA_PROCEDURE(TestQuilmarRoutines, f_AnlCollectChildren_,
                int32_t(int32_t slot, uint64_t rcd, int32_t mode, uint64_t* out, int32_t capacity));
VELTA_PROCEDURE(TestQuilmarRoutines, f_AnlBuildCodeIndex_, int32_t(int32_t slot, const char* codes));
// The card's code index of the level: keys and item numbers by ascending key; answers the count.
VELTA_PROCEDURE(TestQuilmarRoutines, f_AnlCodeIndex_,
                int32_t(uint16_t card, uint8_t level, uint64_t* keys, uint64_t* rcds, int32_t capacity));
VELTA_PROCEDURE(TestQuilmarRoutines, f_AnlDelete_, int32_t(int32_t slot, uint64_t rcd, uint8_t level));
VELTA_PROCEDURE(TestQuilmarRoutines, f_AnlPathText_, int64_t(int32_t slot, uint64_t rcd, char* text, int32_t width));
// The number of the record FindAncestor answers (0 for the empty one).
VELTA_PROCEDURE(TestQuilmarRoutines, f_AnlFindAncestor_, int64_t(int32_t slot, uint64_t rcd, uint8_t level));
// The item editor opened on the item's path: 1 when it was shown, 0 when not, -1 without an engine.
VELTA_PROCEDURE(TestQuilmarRoutines, f_AnlEdit_, int32_t(int32_t slot, uint64_t rcd));

// InsertCrt over a path written "rcd/reference/code" per level from level 1, joined by '|'; the
// path as InsertCrt leaves it, "rcd/reference/code/name" per level, goes to `out`.
VELTA_PROCEDURE(TestQuilmarRoutines, f_AnlInsertCrt_,
                int64_t(int32_t slot, const char* path, int32_t* status, char* out, int32_t width));
// Marks the loaded item as having a deletion request open.
VELTA_PROCEDURE(TestQuilmarRoutines, f_AnlMarkPending_, int32_t(uint16_t card, uint8_t level, uint64_t rcd));

// Search. The pattern as FindFirst leaves it goes back into `pattern` (of `width` bytes); the hit's
// level into `level`; the answer is the hit's number.
VELTA_PROCEDURE(TestQuilmarRoutines, f_AnlFindFirst_,
                int64_t(int32_t slot, char* pattern, int32_t width, int32_t field, uint8_t filter, uint8_t exactCase,
                        uint8_t* level));
VELTA_PROCEDURE(TestQuilmarRoutines, f_AnlFindNext_, int64_t(int32_t slot, uint8_t* level));

// Delete requests over (level, number) keys. The slot's usage check as the hook says: 0 as built, 1
// throwing, 2 asking for the same key again first; answers the last such second request's answer
// (-1: none).
VELTA_PROCEDURE(TestQuilmarRoutines, f_AnlRequestDelete_,
                int32_t(int32_t slot, const uint8_t* levels, const uint64_t* rcds, int32_t count));
VELTA_PROCEDURE(TestQuilmarRoutines, f_AnlPendingDeletes_, int32_t(int32_t slot));
VELTA_PROCEDURE(TestQuilmarRoutines, f_AnlCheckHook_, int32_t(int32_t slot, int32_t hook));
// Whether the loaded item carries the pending-deletion mark; -1 when it is not loaded.
VELTA_PROCEDURE(TestQuilmarRoutines, f_AnlPendingMark_, int32_t(uint16_t card, uint8_t level, uint64_t rcd));

// The tree cursor. The cursor's view: the current node (-1: none) and item (0: none).
struct CursorView {
    int64_t node;
    uint64_t item;
    uint8_t treeReady;
    uint64_t lastChange;
    uint8_t lastChangeLevel;
};
VELTA_PROCEDURE(TestQuilmarRoutines, f_AnlOpenTree_, int32_t(int32_t slot, char* error, int32_t width));
VELTA_PROCEDURE(TestQuilmarRoutines, f_AnlResetTree_, int32_t(int32_t slot));
VELTA_PROCEDURE(TestQuilmarRoutines, f_AnlCursor_, int32_t(int32_t slot, CursorView* view));
// One outline message addressing `level`; `key` (16 bytes) is its data, `keyLength` its length in and out.
VELTA_PROCEDURE(TestQuilmarRoutines, f_AnlOutline_,
                int32_t(int32_t slot, int32_t code, uint16_t level, uint8_t* key, int32_t* keyLength));
VELTA_PROCEDURE(TestQuilmarRoutines, f_AnlIsLeaf_, int32_t(int32_t slot, uint64_t rcd));
VELTA_PROCEDURE(TestQuilmarRoutines, f_AnlGoToItem_, int32_t(int32_t slot, uint64_t rcd, uint8_t* level));
// FindInCache's hit number, its level into `level`.
VELTA_PROCEDURE(TestQuilmarRoutines, f_AnlFindInCache_, int64_t(int32_t slot, int32_t restart, uint8_t* level));

// Texts and edits. `numbered` 1 asks for the Num variant.
VELTA_PROCEDURE(TestQuilmarRoutines, f_AnlCurrentText_,
                int64_t(int32_t slot, int32_t mode, int32_t numbered, char* text, int32_t width));
// The list's chosen items by level from 1 (`capacity` levels); answers GetLevelList's answer.
VELTA_PROCEDURE(TestQuilmarRoutines, f_AnlGetLevelList_,
                int32_t(int32_t slot, uint64_t rcd, uint32_t* items, int32_t capacity));
// The request "rcd/reference/code/name" per level from 1, joined by '|'.
VELTA_PROCEDURE(TestQuilmarRoutines, f_AnlGetInsertRequest_, int32_t(int32_t slot, char* out, int32_t width));
// References by level from 1.
VELTA_PROCEDURE(TestQuilmarRoutines, f_AnlInsertFromList_,
                int64_t(int32_t slot, const uint32_t* references, int32_t count, int32_t* status));
VELTA_PROCEDURE(TestQuilmarRoutines, f_AnlDeleteItem_, int32_t(int32_t slot, uint64_t rcd, uint8_t level));
// Item numbers by level from 1.
VELTA_PROCEDURE(TestQuilmarRoutines, f_AnlRemoveFromTree_, int32_t(int32_t slot, const uint64_t* rcds, int32_t count));
// The slot's children of the node in display order; answers how many.
VELTA_PROCEDURE(TestQuilmarRoutines, f_AnlNodeChildren_,
                int32_t(int32_t slot, uint64_t node, uint64_t* out, int32_t capacity));

// The level search dialog over the card's levels, run with the queued UI script; the level row and
// kind chosen go to `row` and `kind`. Answers the run's end code.
VELTA_PROCEDURE(TestQuilmarRoutines, f_AnlSeekRun_, int32_t(uint16_t card, int32_t* row, int32_t* kind));

// XTestPicMode's answer.
VELTA_PROCEDURE(TestQuilmarRoutines, f_AnlTestPic_, int32_t(const char* text, const char* mask, int32_t mode));

// The scenario's drivers, on slot 0. A pattern comes as the caller's state block: one character a
// 16-bit word, ended by 0.
VELTA_PROCEDURE(TestQuilmarRoutines, f_AnlScnOpen_, int32_t(int32_t card));
// The tree through KAVUNE's outline, created, shown and destroyed.
VELTA_PROCEDURE(TestQuilmarRoutines, f_AnlScnShowTree_, int32_t());
VELTA_PROCEDURE(TestQuilmarRoutines, f_AnlScnFind_, int64_t(const uint16_t* pattern, int32_t field, int32_t filter));
VELTA_PROCEDURE(TestQuilmarRoutines, f_AnlScnFindNext_, int64_t());
// InsertFromList over the references of levels 1 to 3; the item, or minus InsertCrt's status.
VELTA_PROCEDURE(TestQuilmarRoutines, f_AnlScnInsert_, int64_t(int32_t level1, int32_t level2, int32_t level3));
VELTA_PROCEDURE(TestQuilmarRoutines, f_AnlScnDelete_, int32_t(int32_t level, int32_t rcd));

}  // namespace velta::decl::test_quilmar_analytic_cards
