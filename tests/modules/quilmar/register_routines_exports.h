// The budget register's routines in TestQuilmarRoutines: date records and form runs, the full-budget
// objects, the small dialogs and the analytic item editor.
#pragma once

#include <cstdint>

#include "velta/abi/proc.h"

namespace velta::decl::test_quilmar_register {

// A date record of the day number formatted long, copied, and the copy moved by `days`: the copy's
// text and month name, and the first record's text afterwards.
struct DateCopyView {
    char copyText[128];
    char copyMonth[128];
    char firstText[128];
    uint16_t copyNumber;
};
VELTA_PROCEDURE(TestQuilmarRoutines, f_DateCopy_, int32_t(uint16_t number, int32_t days, DateCopyView* out));

// A frame of the form run by mode (with a frame) or through the extended run without one: the end code.
VELTA_PROCEDURE(TestQuilmarRoutines, f_RunByMode_, int32_t(const char* form, int32_t mode, int32_t withFrame));

// `windows` full-budget windows of budget 0 made and destroyed, then a tree builder as the import makes
// one: the living builders while all were alive, and (answer) after they are gone.
VELTA_PROCEDURE(TestQuilmarRoutines, f_FullBdjLifetime_, int32_t(int32_t windows, int32_t* livingWhile));

// A full-budget window made read-only first (or not), then given the view mode: 1 when it is read-only.
VELTA_PROCEDURE(TestQuilmarRoutines, f_ViewModeReadOnly_, int32_t(int32_t readOnlyFirst, int32_t mode));

// The status dialog on the status, run by mode: the end code; the status as the dialog left it.
VELTA_PROCEDURE(TestQuilmarRoutines, f_StatusDialog_, int32_t(uint8_t* status, int32_t mode));

// A level of the item editor as the caller gives it, and as the editor gives it back.
struct ItemLevel {
    uint8_t level;
    uint16_t kind;
    uint32_t item;
    uint8_t editable;
    int32_t extra;
    char name[64];
};
// The item editor on "FIN\wXAnlEdt" with the caption: `preset` levels given to the editor first,
// then SetItems with the caller's `given` in the mode (any level sufficing when asked). Answers what
// SetItems answered; `out` gets the caller's map afterwards (at most 8 levels), `count` their number.
VELTA_PROCEDURE(TestQuilmarRoutines, f_ItemEditor_,
                int32_t(const ItemLevel* preset, int32_t presetCount, const ItemLevel* given, int32_t givenCount,
                        int32_t mode, int32_t anyLevel, ItemLevel* out, int32_t* count));

// The statement lists of the postings view for the bookmarks on the server type: per list "count
// first..last", joined by "; ".
VELTA_PROCEDURE(TestQuilmarRoutines, f_PostingLists_,
                int32_t(const int32_t* bookmarks, int32_t n, uint32_t serverType, char* out, uint32_t size));
// The postings view of the budget over the bookmarks, opened (60101), filled (8894) and closed (60102)
// without a form: "filled <0|1> decimals <d>", one line per shown row ("<bookmark> <sum> <document>
// <debit> <credit> <currency>") and "closed decimals <d>".
VELTA_PROCEDURE(TestQuilmarRoutines, f_PostingsView_,
                int32_t(int32_t budget, const int32_t* bookmarks, int32_t n, char* out, uint32_t size));

// The postings view run as a form over the bookmarks (the script fills it and acts), then each shown row
// drawn: "<bookmark> dt=<debit text> kt=<credit text>" a line. Answers the end code.
VELTA_PROCEDURE(TestQuilmarRoutines, f_PostingsForm_,
                int32_t(int32_t budget, const int32_t* bookmarks, int32_t n, char* out, uint32_t size));

// The budget card's visa page of the budget (0: a new one) on the structure, editable or not, run as a
// form of its own with the queued UI script: each visa row drawn as "<holder text>|<mark>|<note>\n".
// Answers the form's end code.
VELTA_PROCEDURE(TestQuilmarRoutines, f_VisaPage_,
                int32_t(int32_t structure, int32_t budget, int32_t editable, char* out, uint32_t size));

// The visa chain rules over role visas "ID PARENT HAS_USERS SET;...": 1 when the visa may be set or cleared.
VELTA_PROCEDURE(TestQuilmarRoutines, f_VisaChain_, int32_t(const char* visas, int32_t visa));

// The visa page run as f_VisaPage_ does, for a scenario: the form's end code.
VELTA_PROCEDURE(TestQuilmarRoutines, f_OpenVisaPage_, int32_t(int32_t structure, int32_t budget, int32_t editable));

}  // namespace velta::decl::test_quilmar_register
