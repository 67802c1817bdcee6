/*
 * Deletes a legal commitment with its dependent rows once nothing objects. DeleteRubRec finds the
 * record, asks the user, locks it and lets Refused check the postings, the financial obligations
 * and the script. Then, inside one transaction, it looks for group members, removes the breakdown
 * rows and lastly the record itself. The lock is held from before the checks until the record is
 * deleted or unlocked.
 */
#include "commitment_delete.h"

#include "analytics_rows.h"
#include "bilingual.h"
#include "commitment_card.h"
#include "obligation_tables.h"
#include "velta/abi/procs/peldor.h"
#include "velta/boxes.h"
#include "velta/procs/maltorn_tables.h"
#include "velta/proxies.h"
#include "velta/saved_state.h"
#include "velta/tables.h"
#include "write_failure.h"

namespace velta::obligations {
namespace {

constexpr MessageCode kDeleteDocument{0x90303, 2};
constexpr int kAnswerYes = 60417;

constexpr Bilingual kPostedTitle = {"Внимание", "Увага"};
constexpr Bilingual kPosted = {"Нельзя удалять документ, если по нему есть провёденные проводки",
                               "Не можна видаляти документ, якщо по ньому є проведені проводки"};
constexpr Bilingual kHasObligations = {"Юридическое обязательство содержит финансовые.\\nУдаление невозможно!",
                                       "Юридичне зобов'язання містить фінансові.\\nВидалення неможливе!"};
constexpr Bilingual kGroupHead = {"Данное обязательство является объединяющим!\\nУдаление невозможно!",
                                  "Дане зобов'язання є об'єднуючим!\\nВидалення неможливе!"};
constexpr uint32_t kRubRecByGroup = 8;

rt::Proxy<decl::peldor::f_Entry_GetDocStt_> f_Entry_GetDocStt_;

// Why the locked commitment may not go, told to the user; false when it may.
bool Refused(DocumentScript& script, const Statement& kekvLines, int32_t commitment) {
    if (f_Entry_GetDocStt_(g_rubRec.cdDoc, commitment, 0) != 0) {
        rt::XMessBoxStr(InLanguage(kPostedTitle), InLanguage(kPosted), 0, 0);
        return true;
    }
    if (HasFinancialObligations(commitment)) {
        ShowWarning(kHasObligations);
        return true;
    }
    // The script comes last, needs its card filled first, and is released whether or not it
    // refused.
    FillRubRecDocCard(script);
    const int goOn = RunRubRecPreScript(script, kekvLines, kStageDelete);
    script.Release();
    return goOn == 0;
}

// Its members would stay closed under a head that is gone, their obligations merged into it: nothing
// ungroups, so a head with members stays.
bool HasMembers(int32_t commitment) {
    TableDescr* rubRec = &g_rubRecTable;
    rt::ScopeState keep(rubRec);
    // The group key is written into the buffer that holds the commitment being deleted, so its
    // fields are saved first and come back on return.
    rt::ScopeRecBuf keepFields(rubRec);
    rt::XSelectIndex(rubRec, kRubRecByGroup);
    g_rubRec.grp = commitment;
    rt::XRange(rubRec, 1, __FILE_NAME__, __LINE__);
    const bool any = rt::YSize(rubRec) != 0;
    rt::XRange(rubRec, 0, __FILE_NAME__, __LINE__);
    return any;
}

void DeleteBreakdowns(int32_t commitment) {
    TableDescr* lines = &g_rubKekvTable;
    rt::ScopeState keepLines(lines);
    rt::XSelectIndex(lines, 1);
    g_rubKekv.recRcd = commitment;
    rt::XRange(lines, 1, __FILE_NAME__, __LINE__);
    // This deletes what the range leaves visible, so the range on this commitment must be in
    // force; it is lifted afterwards so that later reads see the whole table.
    rt::XDeleteAll(lines);
    rt::XRange(lines, 0, __FILE_NAME__, __LINE__);
    DeleteAnalyticsRows(kCommitmentDocCode, commitment);
}

}  // namespace

bool HasFinancialObligations(int32_t commitment) {
    TableDescr* rubFin = &g_rubFinTable;
    rt::ScopeState keep(rubFin);
    rt::XSelectIndex(rubFin, 2);
    g_rubFin.recRcd = commitment;
    rt::XRange(rubFin, 1, __FILE_NAME__, __LINE__);
    // The range leaves only the rows of this commitment, so a size other than 0 means at least one
    // obligation.
    const bool any = rt::YSize(rubFin) != 0;
    rt::XRange(rubFin, 0, __FILE_NAME__, __LINE__);
    return any;
}

int DeleteRubRec(DocumentScript& script, const Statement& kekvLines, int32_t record, uint8_t silent) {
    TableDescr* rubRec = &g_rubRecTable;
    rt::XSelectIndex(rubRec, 2);
    g_rubRec.rcd = record;
    if (rt::XFastGetKey(rubRec, __FILE_NAME__, __LINE__) == 0) return 0;
    if (silent == 0 && maltorn::s_QueryBox_(kDeleteDocument) != kAnswerYes) return 0;
    // The lock comes after the question, so the record is not held while the user decides, and
    // before the checks, so that what they find still holds at the delete.
    if (maltorn::s_LockRecordPrm_(rubRec, __FILE_NAME__, __LINE__) == 0) return 0;
    if (Refused(script, kekvLines, record)) {
        maltorn::s_UnlockRecordPrm_(rubRec, __FILE_NAME__, __LINE__);
        return 0;
    }
    // The lines, the analytics rows and the record go together or not at all; the members are read in
    // the same transaction. The table service only notes a refusal, so the user hears of it here.
    bool deleted = false;
    // Kept apart from deleted so that the group warning waits for the user only after the
    // transaction's scope has ended.
    bool head = false;
    {
        rt::TableTransaction transaction(rubRec);
        if (Saved(transaction.IsOpen())) {
            head = HasMembers(record);
            if (!head) {
                DeleteBreakdowns(record);
                // Commit runs only if the record was deleted. A failure of either leaves deleted
                // false, and the unlock below follows; after a success the delete has already
                // released the lock.
                deleted = Saved(maltorn::s_UnlockDeletePrm_(rubRec, __FILE_NAME__, __LINE__) != 0 &&
                                transaction.Commit() != 0);
            }
        }
    }
    if (head) ShowWarning(kGroupHead);
    if (!deleted) maltorn::s_UnlockRecordPrm_(rubRec, __FILE_NAME__, __LINE__);
    return deleted ? 1 : 0;
}

}  // namespace velta::obligations
