/*
 * Edits a map of levels and items through a temporary table with one row per level. SetItems
 * merges the caller's levels and runs the form; during the run Bind fills the table, Open ties the
 * controls and the combo to the row buffer, and later events copy each choice from that buffer
 * into the map and the table. The buffer and the table are module-wide, so two editors cannot be
 * open at the same time. OK depends on UpdateOkState, which has to run after each change.
 */
#include "item_editor.h"

#include <cstring>

#include "form_runs.h"
#include "item_editor_rows.h"
#include "velta/abi/procs/hadrel.h"
#include "velta/abi/procs/kavune.h"
#include "velta/abi/procs/weskas.h"
#include "velta/module.h"
#include "velta/proc.h"
#include "velta/source_file.h"
#include "velta/tables.h"

namespace velta::budget {

namespace {

namespace kavune = decl::kavune;

constexpr uint32_t kCreateMode = 2;
constexpr int kRedrawCommand = 8;
constexpr char kEmptyMarker[] = "<<<Пусто>>>";
constexpr char kErrorMarker[] = "<<<Ошибка справочника>>>";

rt::Proxy<decl::hadrel::f_XReadAnlNm_> f_XReadAnlNm_;
rt::Proxy<kavune::f_cmbAddUsrCombo_> f_cmbAddUsrCombo_;
rt::Proxy<decl::weskas::b_AnlFinProc_> b_AnlFinProc_;

// The combo's block and the cell it writes its value into: module-wide, 0 until the first choice.
decl::weskas::AnlItemComboBlock g_comboBlock;
int32_t g_comboCell = 0;

ItemEditorRow& Row() { return g_itemEditorRow; }
TableDescr* Base() { return &g_itemEditorBase; }

template <size_t N>
void SetText(char (&place)[N], const char* text) {
    std::strncpy(place, text, N - 1);
    // strncpy writes no terminator when the text has N - 1 bytes or more, so the last byte is set
    // here and a longer text is cut.
    place[N - 1] = '\0';
}

// Both parts are needed: after a failed dictionary read a row can keep its item number with an
// empty code, and it then counts as empty.
bool RowFilled() { return Row().item != 0 && Row().code[0] != '\0'; }

}  // namespace

CXAnlEdt::CXAnlEdt(uint32_t grid, const char* form) : MeroBFrame(form, &rt::g_meroModule), grid_(grid) {}

CXAnlEdt::~CXAnlEdt() {
    if (rt::XIsOpen(Base()) != 0) rt::XClose(Base());
}

int CXAnlEdt::HasEmptyLevel() const {
    for (const auto& [level, item] : items_)
        if (!item.HasItem()) return 1;
    return 0;
}

int CXAnlEdt::SetItems(TAnlStrMap& items, int32_t mode) {
    mode_ = mode;
    items_.insert(items.begin(), items.end());
    if (XRunFormEx(this, &rt::g_meroModule) != kEventOk) return kCancelled;
    items = items_;
    return HasEmptyLevel();
}

// The level number in the row buffer is the link between the grid and the map. Null means the
// buffer holds a level the map lacks, so callers test for it.
TAnlStrItem* CXAnlEdt::CurrentItem() {
    const auto found = items_.find(Row().level);
    return found == items_.end() ? nullptr : &found->second;
}

int CXAnlEdt::Bind() {
    if (rt::XIsOpen(Base()) != 0) rt::XClose(Base());
    if (rt::XCreate(Base(), kCreateMode) == 0) return 1;
    bool failed = false;
    int64_t firstEmpty = 0;
    for (const auto& [level, item] : items_) {
        ItemEditorRow& row = Row();
        // The buffer is shared by all rows, so it is cleared to keep the previous level's values
        // out of this one.
        row = {};
        row.kind = static_cast<int16_t>(item.analyticKind);
        row.item = static_cast<int32_t>(item.low);
        SetText(row.levelName, item.name.c_str());
        row.level = level;
        if (row.item != 0 && !failed &&
            f_XReadAnlNm_(row.kind, &row.item, ItemEditorField("cXAnlCrd_CdR"), ItemEditorField("cXAnlCrd_NmR"), 0,
                          0) == 0) {
            // In marker mode the row keeps its number and gets marker texts, so it counts as
            // filled and the next row is still looked up. In edit mode the number is dropped and
            // lookups stop: with items 5 and 9 and a failure on 5, the first row gets item 0 and
            // the second keeps 9 without a code.
            if (mode_ == kMarkerMode) {
                SetText(row.code, kEmptyMarker);
                SetText(row.name, kErrorMarker);
            } else {
                // A dictionary that cannot be read leaves every later row without texts as well.
                row.code[0] = row.name[0] = '\0';
                row.item = 0;
                failed = true;
            }
        } else if (row.item == 0 || failed) {
            row.code[0] = row.name[0] = '\0';
        }
        rt::XInsert(Base());
        // Bookmark 0 stands for no empty row found yet, so only the first one is remembered.
        if (firstEmpty == 0 && row.item == 0) firstEmpty = rt::XBookmark(Base());
    }
    // The grid opens on the first level without an item.
    if (firstEmpty != 0) rt::XGotoBookmark(Base(), firstEmpty);
    if (!caption_.empty() && rt::g_meroWindow != nullptr) rt::g_meroWindow->SetCaption(this, caption_.c_str());
    UpdateOkState();
    return 0;
}

void CXAnlEdt::Open() {
    if (rt::g_meroWindow != nullptr) {
        rt::g_meroWindow->BindGrid(this, grid_, Base());
        IMeroWindow_SetCtlData(this, kLevelControl, ItemEditorField("cXAnl_NmRk"));
        IMeroWindow_SetCtlData(this, kCodeControl, ItemEditorField("cXAnlCrd_CdR"));
        IMeroWindow_SetCtlData(this, kNameControl, ItemEditorField("cXAnlCrd_NmR"));
    }
    // The block holds addresses inside the shared row buffer, which is how a choice in the combo
    // reaches the current row before the field-changed event copies it to the map.
    g_comboBlock = {0, &Row().kind, &Row().item, ItemEditorField("cXAnlCrd_CdR"), &g_comboCell};
    f_cmbAddUsrCombo_(kCodeControl, kNameControl, kavune::AsComboProc(b_AnlFinProc_.Entry()), &g_comboBlock,
                      static_cast<int>(sizeof g_comboBlock));
    if (rt::g_meroWindow != nullptr)
        rt::g_meroWindow->ShowControl(this, grid_, mode_ == kEditMode ? 1 : 0, VELTA_SOURCE_FILE, __LINE__);
}

// The walk over the table overwrites the row buffer, so the position and the buffer, with edits
// not yet stored, are saved first and put back at the end.
void CXAnlEdt::UpdateOkState() {
    const bool currentFilled = RowFilled();
    const int64_t current = rt::XHasRecord(Base()) != 0 ? rt::XBookmark(Base()) : 0;
    const ItemEditorRow saved = Row();
    bool ok = false;
    int32_t records = 0, empty = 0;
    // When every level is required and the current row is empty, the answer is already no and the
    // walk is skipped.
    if (current == 0 || anyLevel_ != 0 || currentFilled) {
        ok = true;
        rt::XTop(Base());
        while (rt::XNext(Base()) != 0) {
            ++records;
            // The current row is judged by the buffer, not by its stored record, which may still
            // lack the latest choice. It counts in records but not in empty.
            if (currentFilled && rt::XBookmark(Base()) == current) continue;
            if (RowFilled()) continue;
            ++empty;
            ok = false;
            if (anyLevel_ == 0) break;
        }
    }
    // With any level sufficing, three rows of which two are empty enable OK; three empty ones do
    // not.
    if (anyLevel_ != 0 && records != empty) ok = true;
    okEnabled_ = ok;
    if (rt::g_meroWindow != nullptr)
        rt::g_meroWindow->EnableControl(nullptr, kEventOk, ok ? 1 : 0, VELTA_SOURCE_FILE, __LINE__);
    if (current != 0) rt::XGotoBookmark(Base(), current);
    // The buffer goes back after the repositioning, so the saved values win over whatever the move
    // loads.
    Row() = saved;
}

int CXAnlEdt::OnEvent(int event, intptr_t argument) {
    switch (event) {
        case kEventBind:
            return Bind();
        case kEventOpened:
            Open();
            return 0;
        case kEventCurrentRowChanged:
            if (const TAnlStrItem* item = CurrentItem(); item != nullptr && rt::g_meroWindow != nullptr) {
                const int shown = item->editable != 0 ? 1 : 0;
                rt::g_meroWindow->ShowControl(this, kCodeControl, shown, VELTA_SOURCE_FILE, __LINE__);
                rt::g_meroWindow->ShowControl(this, kNameControl, shown, VELTA_SOURCE_FILE, __LINE__);
            }
            UpdateOkState();
            return 0;
        case kEventFieldChanged:
            if (argument != kCodeControl && argument != kNameControl) return 0;
            if (TAnlStrItem* item = CurrentItem(); item != nullptr) {
                // The row holds a single 32-bit number, so it goes into the low half and the high
                // half is zeroed.
                item->low = static_cast<uint32_t>(Row().item);
                item->high = 0;
                item->extra = g_comboCell;
            }
            // The row keeps the choice when the user moves to another one.
            if (rt::XHasRecord(Base()) != 0) rt::XUpdate(Base());
            UpdateOkState();
            return 0;
        case kavune::kComboClear:
            // The level keeps its analytic kind: only the item goes.
            if (TAnlStrItem* item = CurrentItem(); item != nullptr) item->low = item->high = 0;
            Row().code[0] = Row().name[0] = '\0';
            Row().item = 0;
            rt::XUpdate(Base());
            if (rt::g_meroWindow != nullptr) {
                rt::g_meroWindow->RefreshControl(this, grid_);
                rt::g_meroWindow->SendCommand(kRedrawCommand);
            }
            UpdateOkState();
            return 1;
        case kEventOk:
            UpdateOkState();
            // The state has just been recomputed, so a refused OK answers 1 and never reaches
            // EndFrame.
            if (!okEnabled_) return 1;
            IMeroWindow_EndFrame(this, kEventOk);
            return 0;
        case kEventEsc:
            IMeroWindow_EndFrame(this, kEventCancel);
            return 0;
        default:
            return 0;
    }
}

}  // namespace velta::budget
