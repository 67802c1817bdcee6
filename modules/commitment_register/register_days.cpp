/*
 * Adds, edits, renumbers and deletes register days, working on the current row held in the buffer
 * g_rubD. RegisterDayCommand turns menu and grid event numbers into these operations. Adding and
 * editing share one dialog: its values are put into g_dialog, ValidateRegisterDay checks them on
 * OK, and they reach the buffer only after the dialog was accepted. Lookups that need the same
 * buffer or table for another row save it first and put it back, since the callers go on using the
 * current row.
 */
#include "register_days.h"

#include <vector>

#include "access_flags.h"
#include "named_query.h"
#include "obligation_tables.h"
#include "register_fields.h"
#include "statements.h"
#include "table_definition.h"
#include "task_state.h"
#include "velta/abi/forms.h"
#include "velta/boxes.h"
#include "velta/controls.h"
#include "velta/dates.h"
#include "velta/forms.h"
#include "velta/module.h"
#include "velta/procs/maltorn.h"
#include "velta/procs/maltorn_tables.h"
#include "velta/saved_state.h"
#include "velta/tables.h"
#include "write_failure.h"

namespace velta::ardelin {
namespace {

namespace ob = obligations;

constexpr MessageCode kHoldsCommitments{0x90300, 13};
constexpr MessageCode kOutsideYear{0x90300, 22};
constexpr MessageCode kDeleteRecord{0x90303, 1};
constexpr uint32_t kDateControl = 0x6000001;
constexpr uint32_t kNumberControl = 0x600001E;
constexpr int kEventShown = 60105;
constexpr int kEventEscape = 27;

// The controls write here and not into the record, so an edit that is cancelled leaves g_rubD
// unchanged. The site has no control in the dialog: it is a parameter of the query in
// NextRegisterNumber.
struct DialogValues {
    uint16_t date;   // sRubD_Date
    int32_t number;  // sRubD_Nmr
    int32_t site;    // tCdSte
};
DialogValues g_dialog;
// Set before the dialog runs. It enables the number control and tells ValidateRegisterDay whether
// the buffer holds an existing row or a draft.
bool g_adding = false;

MeroFD g_dateField = ob::StoredField("sRubD_Date", nullptr, &g_dialog.date, ob::kDate);
MeroFD g_numberField = ob::StoredField("sRubD_Nmr", nullptr, &g_dialog.number, ob::kInt32);
MeroFD g_siteField = ob::StoredField("tCdSte", nullptr, &g_dialog.site, ob::kInt32);

class RegisterDayForm final : public MeroBFrame {
public:
    RegisterDayForm() : MeroBFrame("FIN\\wRubDNew", &rt::g_meroModule) {}
};
RegisterDayForm g_form;

MeroFD* Day(const char* name) { return ob::FieldOf(ob::g_rubDTable, name); }

// The number can be typed for a new register only; an existing one gets another number through
// RenumberRegistersAfter. The state is set again on opening, showing and each field change.
void EnableNumber() { XEnableCtl(nullptr, kNumberControl, g_adding ? 1 : 0); }

int RegisterDayDlgProc(int event, intptr_t) {
    switch (event) {
        case kEventFieldChanged:
            // Without a date there is nothing to validate, so OK stays disabled while the date is
            // 0.
            XEnableCtl(nullptr, kEventOk, g_dialog.date != 0 ? 1 : 0);
            EnableNumber();
            break;
        case kEventOpened:
            if (rt::g_meroWindow != nullptr) {
                rt::g_meroWindow->BindControl(nullptr, kDateControl, &g_dateField);
                rt::g_meroWindow->BindControl(nullptr, kNumberControl, &g_numberField);
            }
            EnableNumber();
            break;
        case kEventShown:
            EnableNumber();
            break;
        case kEventOk:
            // A refused entry keeps the dialog open after its message, with the typed values still
            // in g_dialog.
            if (ValidateRegisterDay() == 0) rt::XEndForm(kEventOk);
            break;
        case kEventEscape:
        case kEventCancel:
            // The form ends with the event itself, which differs from kEventOk, so RunDialog gives
            // false for both Escape and Cancel.
            rt::XEndForm(event);
            break;
        default:
            break;
    }
    return 0;
}

bool RunDialog() {
    const CFormCallback callback(&RegisterDayDlgProc);
    return rt::XRunForm(&g_form, &callback, &rt::g_meroModule) == kEventOk;
}

// Whether a register other than the current one has the key (accounting object, date, number);
// the RubD2 buffer and state are kept.
bool AnotherRegisterHas(const ob::RubDRecord& key, const ob::RubDRecord* current) {
    // An unchanged key belongs to the register being edited and is no clash: saving number 7 of
    // the same date again passes without a lookup.
    if (current != nullptr && current->ouRcd == key.ouRcd && current->date == key.date && current->nmr == key.nmr)
        return false;
    // The buffer serves both as the search key and as the place the found row is read into, so the
    // current row is copied out. It is put back after the inner scope has restored the table's
    // state, which leaves the copy as the last word on the buffer.
    const ob::RubDRecord kept = ob::g_rubD;
    bool found = false;
    {
        rt::ScopeState keep(&ob::g_rubDTable);
        ob::g_rubD = key;
        rt::XSelectIndex(&ob::g_rubDTable, 3);
        found = rt::XFastGetKey(&ob::g_rubDTable, __FILE_NAME__, __LINE__) != 0;
    }
    ob::g_rubD = kept;
    return found;
}

bool HoldsCommitments(int32_t day) {
    // The emptiness test leaves RubRec as it found it: its other users rely on their own index and
    // range.
    rt::ScopeState keep(&ob::g_rubRecTable);
    const ob::RubRecRecord kept = ob::g_rubRec;
    rt::XSelectIndex(&ob::g_rubRecTable, 1);
    ob::g_rubRec.dRcd = day;
    const bool any =
        rt::XRange(&ob::g_rubRecTable, 1, __FILE_NAME__, __LINE__) != 0 && rt::YSize(&ob::g_rubRecTable) != 0;
    // The range is taken off before the buffer gets its former row back, so later reads of RubRec
    // are not confined to this day.
    rt::XRange(&ob::g_rubRecTable, 0, __FILE_NAME__, __LINE__);
    ob::g_rubRec = kept;
    return any;
}

bool AddRegisterDay() {
    // A register belongs to an accounting object and a year; without either, no dialog is shown
    // and nothing is added.
    if (g_taskState.orgUnit == 0 || g_taskState.year == 0) return false;
    ob::RubDRecord& day = ob::g_rubD;
    day = {};
    // The accounting object and year must be in the buffer before NextRegisterNumber is called,
    // because its query takes them from there.
    day.ouRcd = g_taskState.orgUnit;
    day.year = static_cast<int16_t>(g_taskState.year);
    day.date = maltorn::s_GetSrvDateTime_(0);
    day.nmr = NextRegisterNumber();
    g_dialog.date = day.date;
    g_dialog.number = day.nmr;
    g_adding = true;
    if (!RunDialog()) return false;
    const bool numbered = maltorn::s_InsertRecordPrm_(&ob::g_rubDTable, __FILE_NAME__, __LINE__) != 0;
    // Assigned after s_InsertRecordPrm_, so the row is inserted with the dialog's values whatever
    // that call left in the buffer. The year comes from the date, and validation has already held
    // the date to the working year.
    day.date = g_dialog.date;
    day.nmr = g_dialog.number;
    day.year = static_cast<int16_t>(XYear(day.date));
    day.ouRcd = g_taskState.orgUnit;
    // When the preceding call failed, the insert is not tried and Saved receives false.
    return ob::Saved(numbered && rt::XInsert(&ob::g_rubDTable) != 0);
}

bool ChangeRegisterDay() {
    TableDescr* days = &ob::g_rubDTable;
    g_dialog.date = ob::g_rubD.date;
    g_dialog.number = ob::g_rubD.nmr;
    g_adding = false;
    // The lock is taken before the dialog and held while it is open, so the row cannot be changed
    // elsewhere under the user's hands. From here on each path, cancelling and a failed update
    // included, passes through the unlock.
    if (maltorn::s_LockRecordPrm_(days, __FILE_NAME__, __LINE__) == 0) return false;
    bool written = false;
    if (RunDialog()) {
        // The year is not written: validation accepts dates of the working year alone.
        ob::g_rubD.date = g_dialog.date;
        ob::g_rubD.nmr = g_dialog.number;
        written = ob::Saved(rt::XUpdate(days) != 0);
    }
    maltorn::s_UnlockRecordPrm_(days, __FILE_NAME__, __LINE__);
    return written;
}

}  // namespace

int32_t NextRegisterNumber() {
    const SystemInfo* info = maltorn::s_GetDornInfo_();
    const bool acrossSite = g_cargo.crossNumbering != 0;
    // Both statements take the same three parameters, so the site is filled in even when numbering
    // stays within the accounting object. Without a multi-site system it is 0.
    g_dialog.site = info != nullptr && info->multiSite != 0 ? static_cast<int32_t>(info->site) : 0;
    int32_t last = 0;
    MeroFD result = ob::StoredField("RubD_Nmr", nullptr, &last, ob::kInt32);
    ob::NamedQuery query(acrossSite ? sql::kLastSiteRegisterNumber : sql::kLastRegisterNumber,
                         {Day("RubD_OuRcd"), Day("RubD_Year"), &g_siteField}, {&result});
    // With a highest number of 14 the result is 15; with no row, or when the query fails,
    // numbering starts at 1.
    if (query.Run() && query.Next()) return last + 1;
    return 1;
}

int ValidateRegisterDay() {
    const ob::RubDRecord current = ob::g_rubD;
    // Starts as a copy of the buffer, with the dialog's date and number and the task's year and
    // accounting object laid over it; the buffer itself is not changed by the check.
    ob::RubDRecord key = current;
    key.date = g_dialog.date;
    key.nmr = g_dialog.number;
    key.year = static_cast<int16_t>(g_taskState.year);
    key.ouRcd = g_taskState.orgUnit;
    int refused = 0;
    // For a new register the buffer is just a draft, so null is passed and even a key equal to the
    // draft's is looked up.
    if (AnotherRegisterHas(key, g_adding ? nullptr : &current)) {
        rt::XMessBoxStr("Внимание!", "В реестре уже существует такая запись", 0, 0);
        refused = 1;
    }
    // Checked also after a duplicate was found, so one OK can bring up both messages.
    if (XYear(g_dialog.date) != g_taskState.year) {
        maltorn::s_MessBox_(kOutsideYear, static_cast<int>(g_taskState.year));
        refused = 1;
    }
    return refused;
}

bool RenumberRegistersAfter() {
    TableDescr* days = &ob::g_rubDTable;
    const ob::RubDRecord current = ob::g_rubD;
    // The record numbers are read in full and the query ends with its scope before the first
    // update, so changing numbers cannot affect which rows it returns.
    std::vector<int32_t> following;
    {
        int32_t record = 0;
        MeroFD result = ob::StoredField("RubD_Rcd", nullptr, &record, ob::kInt32);
        ob::NamedQuery query(sql::kFollowingRegisters,
                             {Day("RubD_OuRcd"), Day("RubD_Year"), Day("RubD_Date"), Day("RubD_Nmr")}, {&result});
        if (!query.Run()) return false;
        while (query.Next()) following.push_back(record);
    }
    // Two passes, so no new number meets an old one on the unique key: first out of the way
    // (negative, same order), then the final numbers.
    bool written = true;
    {
        rt::ScopeState keep(days);
        rt::TableTransaction transaction(days);
        if (!ob::Saved(transaction.IsOpen())) return false;
        rt::XSelectIndex(days, 2);
        for (int pass = 0; pass < 2 && written; ++pass) {
            // With the current register at 5 and followers at 9, 12 and 13, the first pass writes
            // -1, -2 and -3 and the second 6, 7 and 8. A failed fetch or update stops both loops.
            for (size_t i = 0; i < following.size() && written; ++i) {
                ob::g_rubD.rcd = following[i];
                const int32_t position = static_cast<int32_t>(i) + 1;
                // The row is fetched before its number is set, so the update carries that row's
                // own other columns and not those of the row before it.
                written = rt::XFastGetKey(days, __FILE_NAME__, __LINE__) != 0;
                ob::g_rubD.nmr = pass == 0 ? -position : current.nmr + position;
                written = written && rt::XUpdate(days) != 0;
            }
        }
        // Commit is called only when all rows went through both passes; with no followers the
        // loops do nothing and the commit still decides the result.
        written = ob::Saved(written && transaction.Commit() != 0);
    }
    ob::g_rubD = current;
    return written;
}

bool DeleteRegisterDay() {
    TableDescr* days = &ob::g_rubDTable;
    // The emptiness check comes first, so the user is not asked to confirm a deletion that would
    // be refused.
    if (HoldsCommitments(ob::g_rubD.rcd)) {
        maltorn::s_MessBox_(kHoldsCommitments);
        return false;
    }
    if (maltorn::s_QueryBox_(kDeleteRecord) != kEventOk) return false;
    if (maltorn::s_LockRecordPrm_(days, __FILE_NAME__, __LINE__) == 0) return false;
    // Success leaves nothing to unlock. After a failure the lock is released separately before the
    // user is told, so the row does not stay locked behind the message.
    if (maltorn::s_UnlockDeletePrm_(days, __FILE_NAME__, __LINE__) != 0) return true;
    maltorn::s_UnlockRecordPrm_(days, __FILE_NAME__, __LINE__);
    ob::TellNotSaved();
    return false;
}

bool EditRegisterDay(bool isNew) {
    // The table is on index 1 for the operation and on index 2 afterwards, whatever the outcome
    // and whatever index it had before.
    rt::XSelectIndex(&ob::g_rubDTable, 1);
    const bool written = isNew ? AddRegisterDay() : ChangeRegisterDay();
    rt::XSelectIndex(&ob::g_rubDTable, 2);
    return written;
}

// True says that the event was recognised, not that something was done: a missing right, a
// cancelled dialog or a failed write also gives true.
bool RegisterDayCommand(int event) {
    switch (event) {
        case 338:
        case 60468:
            // A key in the grid asks as the menu does: only with the right to insert.
            if (g_access.canInsert != 0) EditRegisterDay(true);
            return true;
        case 322:
        case 60467:
            if (g_access.canDelete != 0) DeleteRegisterDay();
            return true;
        case 318:
            EditRegisterDay(false);
            return true;
        case 14:
            RenumberRegistersAfter();
            return true;
        default:
            return false;
    }
}

}  // namespace velta::ardelin
