// Procedures of the host's window library KAVUNE.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>

#include "velta/abi/forms.h"
#include "velta/abi/proc.h"

namespace velta::decl::kavune {

// Writes the text translated into the user-interface language into `output` of `size` bytes
// (terminator included, never cut inside a character); answers 1.
VELTA_PROCEDURE(KAVUNE, s_GetDfmDict_, int(const char* text, char* output, size_t size));

// Menus: sets (set != 0) or clears flag bits of a menu item of the current form; the item is its
// command code and menu 0 is the form's own.
enum MenuFlag : uint32_t { kMenuDisabled = 3, kMenuChecked = 8, kMenuHidden = 16 };
VELTA_PROCEDURE(KAVUNE, s_Mnu_ItemFlag_, int(int menu, int item, uint32_t bits, int set));
// Shows the popup menu of the module's resources and answers the command of the item the user
// picked; 0 when he dismissed it.
VELTA_PROCEDURE(KAVUNE, s_Mnu_TrackPopup_, int(int menu));
// The identifier of the active page of a bookmark control.
VELTA_PROCEDURE(KAVUNE, s_Bm_GetActiveID_, uint32_t(uint32_t bookmark, MeroBFrame* frame));
// Shows a page of a bookmark control of the frame (null: the current form).
VELTA_PROCEDURE(KAVUNE, s_Bm_Select_, int(MeroBFrame* frame, uint32_t bookmark, uint32_t page));
// Shows the n-th page (from 0) of a bookmark control of the frame (null: the current form).
VELTA_PROCEDURE(KAVUNE, s_Bm_SelectNth_, int(MeroBFrame* frame, uint32_t bookmark, int n));
// A page's own event handler, installed on a page of a bookmark control.
using PageProc = int (*)(int event, intptr_t argument);
VELTA_PROCEDURE(KAVUNE, s_Bm_SetUserProc2_, int(MeroBFrame* frame, uint32_t bookmark, PageProc proc, uint32_t page));
// Data-source lists: a grid that shows the rows of a data set. The caller keeps the record for the
// list's life and hands it to every call.
struct DsrxList {
    MeroBFrame* frame = nullptr;
    uint32_t grid = 0;
    int32_t task = 0;
    int32_t twenty = 20;            // the grid's kind (the register's pages number theirs)
    int32_t* firstState = nullptr;  // cells of the caller's saved state
    int32_t* secondState = nullptr;
    int32_t reserved = 0;
    TableDescr* dataSet = nullptr;  // the rows the list shows
    int32_t one = 1;
    uint32_t markSet = 0;  // the grid's mark set; 0: none
    uint8_t markByte = 0;  // 64 with a mark set
};
// Called for each row the list reads, with the row's number and the data set positioned on it.
using DsrxReadRow = int (*)(int32_t row, TableDescr* rowObject);
// Non-zero when the list could be set up over its data set.
VELTA_PROCEDURE(KAVUNE, s_DSRX_InitEx_, int(DsrxList* list, IMeroModule* module));
VELTA_PROCEDURE(KAVUNE, s_DSRX_Init_, int(DsrxList* list, IMeroModule* module));
VELTA_PROCEDURE(KAVUNE, s_DSRX_SetReadCallbackProc_, int(DsrxList* list, DsrxReadRow read));
VELTA_PROCEDURE(KAVUNE, s_DSRX_SetUniqueKeys_, int(DsrxList* list, const char* keys));
VELTA_PROCEDURE(KAVUNE, s_DSRX_SetBaseSynonym_, int(DsrxList* list, const char* synonym));
// A row marked in the list's grid is marked in its mark set by the number in this integer field of
// the data set instead of by the row's bookmark.
VELTA_PROCEDURE(KAVUNE, s_SDRX_SetMarkAbsField_, int(DsrxList* list, const char* field));
// Called after each refresh of the list, once its rows were read.
using DsrxAfterRefresh = int (*)(DsrxList* list);
VELTA_PROCEDURE(KAVUNE, s_DSRX_SetAfterRefreshProc_, int(DsrxList* list, DsrxAfterRefresh proc));
// Reads the rows anew, calling the read callback for each.
VELTA_PROCEDURE(KAVUNE, s_DSRX_Refresh_, int(DsrxList* list, int reserved));
// The list's own events (a row picked in its grid) are consumed with a non-zero answer.
VELTA_PROCEDURE(KAVUNE, s_DSRX_Proc_, int(DsrxList* list, int event, intptr_t data));
// Whether the grid's current row shows as marked.
VELTA_PROCEDURE(KAVUNE, s_DSRX_SetMarkValue_, int(DsrxList* list, int marked));
VELTA_PROCEDURE(KAVUNE, s_DSRX_Term_, int(DsrxList* list));
// What a module's callback answers for an entry of a window-library list: accepted (offered, drawn in
// the list's plain style) or rejected (passed over by a filter, drawn in the list's other style).
constexpr int kListEntryAccepted = 62001;
constexpr int kListEntryRejected = 62002;
// An outline's node as the window library keeps it; a module reaches only its key: the bytes the
// module stores with the node, in a buffer of kOutlineKeyBytes that the library owns.
constexpr unsigned kOutlineKeyBytes = 255;
struct OutlineNode {
    uint8_t* key = nullptr;
    uint8_t keyLength = 0;
    uint16_t level = 0;             // 1 the root
    const char* caption = nullptr;  // the procedure's caption of the node (kOtlCaption)
};
// The messages the library sends an outline's procedure about the node at the level in
// `OutlineNode::level`; the procedure answers 1 found/done, 0 none unless a message says otherwise.
enum OutlineMessage : int32_t {
    kOtlOpenFirst = 1,  // the first node of the level under the current one
    kOtlOpenLast = 2,
    kOtlNext = 3,
    kOtlPrevious = 4,
    kOtlHasNoChildren = 5,
    kOtlBackToDepth = 6,  // back up the path to the level
    kOtlBookmark = 7,     // answers the current line's bookmark where the procedure has one
    kOtlAsk8 = 8,         // 8, 9 and 111: display questions no procedure here acts on
    kOtlAsk9 = 9,
    kOtlSavePosition = 12,  // writes the position's key into the node, answers its length
    kOtlPushPosition = 17,
    kOtlPopPosition = 18,
    kOtlCaption = 20,           // sets `OutlineNode::caption`
    kOtlRestorePosition = 102,  // back to the position whose key the node holds
    kOtlAsk111 = 111,
    kOtlIsHidden = 112
};
using OutlineProc = int (*)(int code, OutlineNode* node);
// An outline over the base, shown in the frame's control; null when it cannot be made.
VELTA_PROCEDURE(KAVUNE, s_Otl_Create_,
                void*(const char* base, OutlineProc proc, int kind, uint32_t control, MeroBFrame* frame,
                      IMeroModule* module));
VELTA_PROCEDURE(KAVUNE, s_Otl_Destroy_, int(void* outline));
// Builds the tree anew from the root through the procedure.
VELTA_PROCEDURE(KAVUNE, s_Otl_Show_, int(void* outline));
// A list's grid columns, one per field of its data set (from 1): the column that shows the field, 0
// when the grid has none; shown (1) or hidden (0); whether it is shown; how many leading columns stay
// in place when the grid scrolls (the count as set, -1 without the list).
VELTA_PROCEDURE(KAVUNE, s_DSRX_IsFldInDSR_, uint32_t(DsrxList* list, const MeroFD* field));
VELTA_PROCEDURE(KAVUNE, s_DSRX_ShowColumn_, int(DsrxList* list, uint32_t column, int show));
VELTA_PROCEDURE(KAVUNE, s_DSRX_IsColumnShown_, int(DsrxList* list, uint32_t column));
VELTA_PROCEDURE(KAVUNE, s_DSRX_FixColumns_, int(DsrxList* list, int count));
VELTA_PROCEDURE(KAVUNE, s_DSRX_FixedColumns_, int(DsrxList* list));
// Outlines: the tree of the outline's context shows its node on the level.
VELTA_PROCEDURE(KAVUNE, s_Otl_MakeVisible_, int(const void* outline, int level));
// A busy message shown while a long step runs, and its end.
VELTA_PROCEDURE(KAVUNE, s_StartCoffee_, int(const char* text));
VELTA_PROCEDURE(KAVUNE, s_FinishCoffee_, int());
// The display style of a grid's rows in the current form (1 plain).
VELTA_PROCEDURE(KAVUNE, s_SetRecordStyle_, int(int reserved, uint32_t grid, int style));
// A named display style of grid rows: each value counts only when its flag byte is set; the tail is
// 0, 0, 1.
#pragma pack(push, 1)
struct RecordStyle {
    uint8_t hasAttribute;
    uint32_t attribute;
    uint8_t hasFlags;
    uint8_t flags[2];
    uint8_t hasColour;
    uint32_t colour;
    uint8_t hasValue;
    uint32_t value;
    uint8_t tail[3];
};
#pragma pack(pop)
VELTA_PROCEDURE(KAVUNE, s_RegisterStyle_, int(const char* name, uint32_t style, const RecordStyle* record));
// The caller's fields whose values the next report run takes, ending with a null entry.
VELTA_PROCEDURE(KAVUNE, s_FRCargo_SetFields_, int(MeroFD* const* fields));

// Combo boxes. A user combo is driven by its item procedure: KAVUNE keeps a copy of the caller's
// block (`size` bytes; the addresses in it name the caller's variables) and calls the procedure with
// a message, the combo's code and name controls and that copy. Messages: kComboSelect when the user
// opens the list (a list procedure offers its items with s_Cmb_AddItem_; a picked item's text goes
// into the control's field), kComboEdited after the user typed into or picked for the control,
// kComboShow to show the current item, kComboClear to empty it. The form gets kEventFieldChanged after a
// pick.
enum ComboMessage : int { kComboClear = 32, kComboSelect = 317, kComboEdited = kEventFieldChanged, kComboShow = 60502 };
using ComboProc = int (*)(int message, uint32_t codeControl, uint32_t nameControl, void* block);
// Procedures are declared over their own block type; the combo hands them its copy untyped.
template <class Block>
ComboProc AsComboProc(int (*proc)(int, uint32_t, uint32_t, Block*)) {
    return reinterpret_cast<ComboProc>(proc);
}
// 1 when attached; 0 for a control the current form lacks, no procedure or no block.
VELTA_PROCEDURE(KAVUNE, f_cmbAddUsrCombo_,
                int(uint32_t codeControl, uint32_t nameControl, ComboProc proc, const void* block, int size));
// Detaches the combo of the control with its items; 1 when it had one.
VELTA_PROCEDURE(KAVUNE, f_cmbRemoveItem_, int(int reserved, uint32_t control));
VELTA_PROCEDURE(KAVUNE, s_Cmb_AddItem_,
                int(int reserved1, uint32_t control, int kind, const char* item, MeroFD* valueField, int reserved2));
// The item of s_Cmb_AddItem_ of this kind is a list over the rows of a data set: each row offers the
// text of its name field, and a pick puts the row's code into the code field. The width comes first,
// so the call log, which reads the item as a text, shows no address.
constexpr int kComboDataSetKind = 12;
struct ComboDataSetList {
    int32_t width;
    TableDescr* dataSet;
    MeroFD* code;
    MeroFD* name;
    const char* caption;
};
// The user combos of the current form show their current item (kComboShow); the answer is the
// 0-based position of the item picked last, or -1.
VELTA_PROCEDURE(KAVUNE, s_Cmb_ReadItem_, int(int reserved));
// The choice list of a field: the items offered under the control; the 0-based position of the item
// picked, -1 when the list was cancelled.
VELTA_PROCEDURE(KAVUNE, s_Cmb_CCBox_, int(uint32_t control, const char* const* items, int count, int reserved));
// The combo of the control shows its current item; the answer is the position of the item picked
// last, or -1.
VELTA_PROCEDURE(KAVUNE, s_Cmb_ReadItemID_, int(uint32_t control, int reserved));
// Non-zero when the control with the focus is a combo that offers an item.
VELTA_PROCEDURE(KAVUNE, s_Cmb_GetItem_, int(int reserved1, int reserved2));

// An audit record of a user's action on a document: the action, the document type, the text (the
// caller formats it) and the document's record.
VELTA_PROCEDURE(KAVUNE, s_CreatePrtLevel1_,
                int(int action, int reserved1, int documentType, const char* text, int32_t record, int reserved2));

// The hint window: opened with a title, lines added, cleared, closed.
VELTA_PROCEDURE(KAVUNE, f_HintOpen_, int(const char* title));
VELTA_PROCEDURE(KAVUNE, f_HintStr_, int(const char* text));
VELTA_PROCEDURE(KAVUNE, f_HintClear_, int());
VELTA_PROCEDURE(KAVUNE, f_HintClose_, int());
// The lines added after f_HintNestedBeg_ and up to its f_HintNestedEnd_ are nested under the line before.
VELTA_PROCEDURE(KAVUNE, f_HintNestedBeg_, int());
VELTA_PROCEDURE(KAVUNE, f_HintNestedEnd_, int());
// Numbered hints of a named set: a set is selected for a while, a hint of it shown, and the set
// selected before taken back.
VELTA_PROCEDURE(KAVUNE, f_HintTmpSelect_, int(const char* set));
VELTA_PROCEDURE(KAVUNE, f_Hint_, int(int number));
VELTA_PROCEDURE(KAVUNE, f_HintPrevSelect_, int());
// Shows the hint window's lines to the user with the button code (kEventOk); answers 1.
VELTA_PROCEDURE(KAVUNE, s_DisplayProtocol_,
                int(int button, int reserved1, int reserved2, int reserved3, int reserved4));

// The progress indicator: opened with a message code or a literal title, advanced, closed. The
// byte is the caller's and starts at 0; further arguments travel as one pointer.
VELTA_PROCEDURE(KAVUNE, s_SprInitIndic2_,
                int(uint32_t code, int32_t first, int32_t second, uint8_t* byte, va_list args));
VELTA_PROCEDURE(KAVUNE, s_InitIndic2_, int(const char* title, int32_t count, uint8_t* byte, va_list args));
VELTA_PROCEDURE(KAVUNE, s_RedrawIndic_, int(int32_t position, const void* args));
VELTA_PROCEDURE(KAVUNE, s_TermIndic_, int());
// Non-zero once after the user asked to stop a long run.
VELTA_PROCEDURE(KAVUNE, s_CheckUserBreak_, int(uint32_t code, int ask));

// Called once a list's grid has built its base anew.
using DsrxAfterBuild = int (*)(DsrxList* list);
VELTA_PROCEDURE(KAVUNE, s_DSRX_SetAfterBuildBaseProc_, int(DsrxList* list, DsrxAfterBuild proc));
// Grid record sets: columns over the caller's record set. The creation gets the task code and, last,
// the creating module's code; non-zero when created. A field record is the column's description.
VELTA_PROCEDURE(KAVUNE, s_DSR_Create_,
                uint8_t(void* recordSet, uint16_t task, int32_t argument3, int32_t argument4, int32_t argument5,
                        int32_t argument6, uint8_t argument7, int32_t argument8, const char* module));
VELTA_PROCEDURE(KAVUNE, s_DSR_AddFld_, uint8_t(void* recordSet, void* fieldRecord));
VELTA_PROCEDURE(KAVUNE, s_DSR_FindFldId_, void*(void* recordSet, uint32_t column));
VELTA_PROCEDURE(KAVUNE, s_DSR_Destroy_, int(void* recordSet));
// Outlines: the cursor position kept, restored and dropped; a level opened; the walk of its records.
VELTA_PROCEDURE(KAVUNE, s_Otl_SavePos_, int(void* outline));
VELTA_PROCEDURE(KAVUNE, s_Otl_LoadPos_, int(void* outline));
VELTA_PROCEDURE(KAVUNE, s_Otl_DropPos_, int(void* outline));
VELTA_PROCEDURE(KAVUNE, s_Otl_OpenLevel_, uint8_t(void* outline, uint8_t level));
VELTA_PROCEDURE(KAVUNE, s_OutLine_SetBegin_, int(void* outline));
VELTA_PROCEDURE(KAVUNE, s_OutLine_GetFirstRecord_, uint8_t(void* outline));
VELTA_PROCEDURE(KAVUNE, s_OutLine_GetNextRecord_, uint8_t(void* outline));
// The display style of a grid column (8192, 8194 or 8195).
VELTA_PROCEDURE(KAVUNE, s_SetStyle_, int(void* window, uint32_t column, int style));

}  // namespace velta::decl::kavune
