// UobDelete: a legal commitment with its KEKV lines and analytics rows, after the user, the
// postings, its financial obligations and its script have agreed.
#include "analytics_rows.h"
#include "bilingual.h"
#include "commitment_card.h"
#include "commitment_routines.h"
#include "obligation_tables.h"
#include "statements.h"
#include "velta/abi/procs/peldor.h"
#include "velta/boxes.h"
#include "velta/procs/maltorn_tables.h"
#include "velta/proxies.h"
#include "velta/saved_state.h"
#include "velta/tables.h"

namespace velta::savrel {

obligations::DocumentScript g_script(obligations::kCommitmentDocCode);

namespace {

namespace ob = obligations;

constexpr uint32_t kQuestions = 0x90303;
constexpr int kDeleteDocument = 2;
constexpr int kAnswerYes = 60417;

constexpr ob::Bilingual kPostedTitle = {"Внимание", "Увага"};
constexpr ob::Bilingual kPosted = {"Нельзя удалять документ, если по нему есть провёденные проводки",
                                   "Не можна видаляти документ, якщо по ньому є проведені проводки"};
constexpr ob::Bilingual kHasObligations = {"Юридическое обязательство содержит финансовые.\\nУдаление невозможно!",
                                           "Юридичне зобов'язання містить фінансові.\\nВидалення неможливе!"};

rt::Proxy<decl::peldor::f_Entry_GetDocStt_> f_Entry_GetDocStt_;

// Why the locked commitment may not go, told to the user; false when it may.
bool Refused(int32_t commitment) {
    if (f_Entry_GetDocStt_(ob::g_rubRec.cdDoc, commitment, 0) != 0) {
        rt::XMessBoxStr(ob::InLanguage(kPostedTitle), ob::InLanguage(kPosted), 0, 0);
        return true;
    }
    if (HasFinancialObligations(commitment)) {
        ob::ShowWarning(kHasObligations);
        return true;
    }
    FillRubRecDocCard(g_script);
    const int goOn = UobDeleteScript(ob::kStageDelete);
    g_script.Release();
    return goOn == 0;
}

void DeleteBreakdowns(int32_t commitment) {
    TableDescr* lines = &ob::g_rubKekvTable;
    rt::ScopeState keepLines(lines);
    rt::XSelectIndex(lines, 1);
    ob::g_rubKekv.recRcd = commitment;
    rt::XRange(lines, 1, __FILE_NAME__, __LINE__);
    rt::XDeleteAll(lines);
    rt::XRange(lines, 0, __FILE_NAME__, __LINE__);
    ob::DeleteAnalyticsRows(ob::kCommitmentDocCode, commitment);
}

}  // namespace

bool HasFinancialObligations(int32_t commitment) {
    TableDescr* rubFin = &ob::g_rubFinTable;
    rt::ScopeState keep(rubFin);
    rt::XSelectIndex(rubFin, 2);
    ob::g_rubFin.recRcd = commitment;
    rt::XRange(rubFin, 1, __FILE_NAME__, __LINE__);
    const bool any = rt::YSize(rubFin) != 0;
    rt::XRange(rubFin, 0, __FILE_NAME__, __LINE__);
    return any;
}

int UobDeleteScript(int32_t stage) {
    return ob::RunRubRecPreScript(g_script, sql::kKekvLines, static_cast<ob::ScriptStage>(stage));
}

int UobDelete(int32_t record, uint8_t silent) {
    TableDescr* rubRec = &ob::g_rubRecTable;
    rt::XSelectIndex(rubRec, 2);
    ob::g_rubRec.rcd = record;
    if (rt::XFastGetKey(rubRec, __FILE_NAME__, __LINE__) == 0) return 0;
    if (silent == 0 && maltorn::s_QueryBox_(kQuestions, kDeleteDocument) != kAnswerYes) return 0;
    if (maltorn::s_LockRecordPrm_(rubRec, __FILE_NAME__, __LINE__) == 0) return 0;
    if (Refused(record)) {
        maltorn::s_UnlockRecordPrm_(rubRec, __FILE_NAME__, __LINE__);
        return 0;
    }
    // The lines, the analytics rows and the record go together or not at all.
    bool deleted = false;
    {
        rt::TableTransaction transaction(rubRec);
        if (transaction.IsOpen()) {
            DeleteBreakdowns(record);
            deleted = maltorn::s_UnlockDeletePrm_(rubRec, __FILE_NAME__, __LINE__) != 0 && transaction.Commit() != 0;
        }
    }
    if (!deleted) maltorn::s_UnlockRecordPrm_(rubRec, __FILE_NAME__, __LINE__);
    return deleted ? 1 : 0;
}

}  // namespace velta::savrel
