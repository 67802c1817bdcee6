/*
 * Lets the user change the order of levels by moving rows up and down. RunAnlStr2Edit writes one
 * row per level into a global table, runs the dialog over it, and turns the final positions into
 * the result map. Table and record are global, so a second run inside the first would work on the
 * same rows.
 */
#include "receiver_order.h"

#include "card_tables.h"
#include "obligation_tables.h"
#include "velta/forms.h"
#include "velta/module.h"
#include "velta/tables.h"
#include "velta/text.h"
#include "window_wrappers.h"

namespace velta::budget {

namespace {

constexpr uint32_t kCreateMode = 2;
constexpr uint32_t kByPosition = 1;

// The bookmark of the row at the position other than `skip`; 0 when there is none.
int64_t RowAt(int position, int64_t skip) {
    // The search moves the current record: it ends on the row found or past the last one, so the
    // caller must remember its own row.
    rt::XTop(&g_anlStr2Table);
    while (rt::XNext(&g_anlStr2Table) != 0) {
        const int64_t bookmark = rt::XBookmark(&g_anlStr2Table);
        if (g_anlStr2.nmr == position && bookmark != skip) return bookmark;
    }
    return 0;
}

}  // namespace

CSelvanCRcv::CSelvanCRcv(std::vector<std::pair<uint8_t, TRcvItem>> levels, RcvOrderMap* result, uint8_t readOnly,
                         const char* form)
    : MeroBFrame(form, &rt::g_meroModule), result_(result), levels_(std::move(levels)), readOnly_(readOnly) {}

// Swaps the positions of the current row and its neighbour; answers 0 when moved and 1 when not.
// From position 2 with step -1, the row at 1 gets 2 and the moved row gets 1.
int CSelvanCRcv::Move(int step) {
    TableDescr* rows = &g_anlStr2Table;
    if (rt::XHasRecord(rows) == 0 || rt::XLoadCurrent(rows) == 0) return 1;
    const int64_t moved = rt::XBookmark(rows);
    // Read before RowAt, which overwrites the record.
    const int position = g_anlStr2.nmr;
    const int target = position + step;
    const int64_t neighbour = target < 0 ? 0 : RowAt(target, moved);
    if (neighbour == 0) {
        // The first row cannot go up nor the last one down.
        rt::XGotoBookmark(rows, moved);
        rt::XLoadCurrent(rows);
        return 1;
    }
    rt::XGotoBookmark(rows, neighbour);
    g_anlStr2.nmr = static_cast<uint8_t>(position);
    rt::XUpdate(rows);
    rt::XGotoBookmark(rows, moved);
    g_anlStr2.nmr = static_cast<uint8_t>(target);
    rt::XUpdate(rows);
    // Ends on the moved row, so pressing again carries the same row further.
    rt::XGotoBookmark(rows, moved);
    IMeroWindow_RefreshControl(this, nullptr, kRowsGrid);
    changed_ = 1;
    return 0;
}

int CSelvanCRcv::OnEvent(int event, intptr_t /*argument*/) {
    switch (event) {
        case kEventBind:
            IMeroWindow_BindGrid(this, kRowsGrid, &g_anlStr2Table);
            BindGridColumns(this, kRowsGrid,
                            {obligations::FieldOf(g_anlStr2Table, "AnlStr2_Nmr"),
                             obligations::FieldOf(g_anlStr2Table, "AnlStr2_Cd"),
                             obligations::FieldOf(g_anlStr2Table, "AnlStr2_Nm")});
            return 0;
        case kMoveUp:
        case kMoveDown:
            // A read-only dialog takes the move commands but leaves the order alone.
            if (readOnly_ != 0) return 0;
            return Move(event == kMoveUp ? -1 : 1);
        case kEventOk:
            rt::XEndForm(kEventOk);
            return 0;
        default:
            return 0;
    }
}

int RunAnlStr2Edit(CSelvanCRcv& dialog, int mode) {
    TableDescr* rows = &g_anlStr2Table;
    if (rt::XCreate(rows, kCreateMode) == 0) return kEventCancel;
    rt::XSelectIndex(rows, kByPosition);
    for (const auto& [level, item] : dialog.levels_) {
        rt::XClearRecord(rows);
        g_anlStr2.nmr = level;
        g_anlStr2.cd = item.number;
        rt::XStrCopy(g_anlStr2.nm, item.name.c_str(), sizeof g_anlStr2.nm);
        rt::XInsert(rows);
    }
    const CFormCallback callback(&dialog);
    const int answer = mode == 1 ? rt::XRunFormEx(&dialog, &callback, &rt::g_meroModule)
                                 : rt::XRunForm(&dialog, &callback, &rt::g_meroModule);
    int code = kEventCancel;
    // OK without a single move is answered as cancel and leaves the caller's map untouched, so
    // kEventOk means that rows were moved.
    if (answer == kEventOk && dialog.changed_ != 0 && dialog.result_ != nullptr) {
        dialog.result_->clear();
        // Each level is found again by its item number and keeps its old level as the key, with
        // the new position as value. If A at 1 and B at 2 were swapped, the result is 1 -> (2, A)
        // and 2 -> (1, B).
        for (const auto& [level, item] : dialog.levels_) {
            rt::XTop(rows);
            while (rt::XNext(rows) != 0)
                if (g_anlStr2.cd == item.number)
                    (*dialog.result_)[level] = {g_anlStr2.nmr, {g_anlStr2.cd, g_anlStr2.nm}};
        }
        code = kEventOk;
    }
    // Closed only after the result is read, as the new positions exist nowhere else.
    rt::XClose(rows);
    return code;
}

}  // namespace velta::budget
