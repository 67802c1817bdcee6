// The status change of a budget under the visa rule: with a visa scheme on its structure only the
// holder of the highest visa, once it is set, may change it. The budget's record lock is held from the
// check to the end of the change, and the rule is read again inside the write.
#include "Quilmar_statements.h"
#include "budget_tables.h"
#include "form_runs.h"
#include "named_query.h"
#include "register_window.h"
#include "status_dialog.h"
#include "velta/abi/procs/maltorn_tables.h"
#include "velta/boxes.h"
#include "velta/controls.h"
#include "velta/proxies.h"
#include "velta/site.h"
#include "velta/source_file.h"
#include "velta/tables.h"
#include "write_failure.h"

namespace velta::budget {

namespace {

namespace maltorn = decl::maltorn;

// Takes the structure's id and gives back a count in the same field.
constexpr obligations::Statement kVisaCount = sql::Named("checkVisas");
constexpr obligations::Statement kUserVisas = sql::Named("wewe");
constexpr obligations::Statement kWriteStatus = sql::Under("pQwr", "pQwrStat");
constexpr char kRefusalTitle[] = "Внимание";
constexpr char kNotHighestText[] = "Вы не можете изменить статус бюджета.\nПричина : у Вас не наивысшая виза.";
constexpr char kNotSetText[] = "Вы не можете изменить статус бюджета.\nПричина : не установлена виза.";

// kUnread stands for a rule that could not be read; it refuses the change just as the two reasons
// with a message do.
enum class VisaVerdict { kAllowed, kNotHighest, kNotSet, kUnread };

// Counts the structure's visas first; with none, anyone passes. Otherwise the user's own visas for
// this budget and structure decide, and a failed read at either step gives kUnread.
VisaVerdict ReadVisaRule(int32_t budget, int32_t structure) {
    // One variable serves as parameter and result: it goes in as the structure's id and holds the
    // count only after Next.
    int32_t count = structure;
    MeroFD countField = DataField("BdjStr_Rcd", &count, kTypeLongNumber);
    obligations::NamedQuery visas(kVisaCount, {&countField}, {&countField});
    if (!visas.Run() || !visas.Next()) return VisaVerdict::kUnread;
    if (count == 0) return VisaVerdict::kAllowed;
    int32_t budgetId = budget;
    int32_t structureId = structure;
    auto user = static_cast<int32_t>(rt::XSystemInfo().user);
    int32_t owner = 0;
    int8_t set = 0;
    MeroFD budgetField = DataField("Bdj_Rcd", &budgetId, kTypeLongNumber);
    MeroFD userField = DataField("BdjV_URcd", &user, kTypeLongNumber);
    MeroFD structureField = DataField("BdjStr_Rcd", &structureId, kTypeLongNumber);
    MeroFD ownerField = DataField("BdjV_Own", &owner, kTypeLongNumber);
    MeroFD setField = DataField("BdjV_Visa", &set, kTypeByteNumber);
    obligations::NamedQuery held(kUserVisas, {&budgetField, &userField, &structureField}, {&ownerField, &setField});
    if (!held.Run()) return VisaVerdict::kUnread;
    while (held.Next()) {
        // Only a visa with owner 0 is the highest. Rows of (owner 5, set 1) and (owner 0, set 0)
        // give kNotSet: the first is passed over, the second decides. Without an owner 0 row the
        // loop ends in kNotHighest.
        if (owner != 0) continue;
        return set != 0 ? VisaVerdict::kAllowed : VisaVerdict::kNotSet;
    }
    return VisaVerdict::kNotHighest;
}

// Tells a refusal; true when the change may go on.
bool Allowed(VisaVerdict verdict) {
    // kUnread shows no box here and simply returns false.
    if (verdict == VisaVerdict::kNotHighest) rt::XMessBoxStr(kRefusalTitle, kNotHighestText, 0, 0);
    if (verdict == VisaVerdict::kNotSet) rt::XMessBoxStr(kRefusalTitle, kNotSetText, 0, 0);
    return verdict == VisaVerdict::kAllowed;
}

// Holds one budget's record lock for the life of the object; the destructor unlocks only what the
// constructor managed to lock. Callers must ask Locked() before relying on it.
class BudgetLock {
public:
    explicit BudgetLock(int32_t budget) : budget_(budget) {
        static rt::Proxy<maltorn::s_LockRecordAbsPrm_> s_LockRecordAbsPrm_;
        locked_ = s_LockRecordAbsPrm_(&g_bdjTable, budget_, VELTA_SOURCE_FILE, __LINE__) != 0;
    }
    ~BudgetLock() {
        static rt::Proxy<maltorn::s_UnlockRecordAbsPrm_> s_UnlockRecordAbsPrm_;
        if (locked_) s_UnlockRecordAbsPrm_(&g_bdjTable, budget_, VELTA_SOURCE_FILE, __LINE__);
    }
    BudgetLock(const BudgetLock&) = delete;
    BudgetLock& operator=(const BudgetLock&) = delete;
    bool Locked() const { return locked_; }

private:
    int32_t budget_;
    bool locked_ = false;
};

bool WriteStatus(int32_t budget, int32_t structure, uint8_t status) {
    rt::TableTransaction transaction(&g_bdjTable);
    if (!transaction.IsOpen()) return false;
    // The dialog may have been open for a long time since the first check, so the verdict is taken
    // anew. Leaving here means no commit.
    if (!Allowed(ReadVisaRule(budget, structure))) return false;
    int32_t budgetId = budget;
    // The field is described as a long number, so the one-byte status is widened into a variable
    // of that size.
    int32_t value = status;
    MeroFD budgetField = DataField("Bdj_Rcd", &budgetId, kTypeLongNumber);
    MeroFD statusField = DataField("Bdj_Stat", &value, kTypeLongNumber);
    obligations::NamedQuery update(kWriteStatus, {&budgetField, &statusField}, {});
    return obligations::Saved(update.Run(rt::StatementUse::kChangesRows) && transaction.Commit() == 1);
}

}  // namespace

void CSelvanCWindow::ChangeStatus() {
    if (!CurrentRow() || !JournalAllows(CheckJournal(), 1, 1)) return;
    // Copies are kept because g_bdj is a shared row buffer, and the dialog and the seek come
    // before the last use.
    const int32_t budget = g_bdj.rcd;
    const int32_t structure = g_bdj.strRcd;
    const int32_t current = g_bdj.stat;
    // The lock must stay in a named variable: it lasts until the function returns, through the
    // dialog and the write.
    const BudgetLock lock(budget);
    if (!lock.Locked() || !Allowed(ReadVisaRule(budget, structure))) return;
    // The dialog starts from the opposite status: 0 proposes 1, while 1 or any closed status, such
    // as 2, proposes 0.
    uint8_t status = current == 0 ? 1 : 0;
    CSelvanCStatWindow dialog(&status, kStatusDialogForm);
    if (XRunFormByMode(&dialog, 1) != kEventOk) return;
    // Choosing the status it already has writes nothing. The row is sought again after the write
    // so that the new status lands on the right one.
    if (status != current && WriteStatus(budget, structure, status) && SeekBudget(budget)) {
        g_bdj.stat = status;
        rt::XUpdate(Rows());
    }
    rt::XRefreshCtl(this, kGrid);
}

}  // namespace velta::budget
