/*
 * Runs an obligation import as one transaction and supplies the database steps its importers
 * share. `RunObligationImport` opens the outer transaction, lets a replacing run delete old rows,
 * then drives the importer's callback through the record loop, with a nested transaction around
 * each record. The helpers below are called from those callbacks and so work inside the open
 * transactions. They report failure by their return value, and the run turns it into keeping or
 * dropping the work.
 */
#include "obligation_run.h"

#include <vector>

#include "Quilmar_statements.h"
#include "code_text.h"
#include "document_settings.h"
#include "import_hooks.h"
#include "named_query.h"
#include "obligation_tables.h"
#include "velta/abi/procs/peldor.h"
#include "velta/abi/procs/quentar.h"
#include "velta/proc.h"
#include "velta/procs/maltorn_tables.h"
#include "velta/site.h"
#include "velta/tables.h"
#include "velta/text.h"
#include "write_failure.h"

namespace velta::budget {

namespace {

constexpr obligations::Bilingual kNoAccount = {"Не задан счёт", "Не задано рахунок"};
constexpr obligations::Statement kAccountingObject = sql::Named("qImpAccountingObject");
constexpr size_t kAccountChars = 30;

}  // namespace

uint16_t RunObligationImport(BudgetImport kind, void* data, int32_t* count, uint8_t mode,
                             const std::function<bool()>& deleteOld, const std::function<RecordOutcome()>& record) {
    static rt::Proxy<decl::quentar::XScript_GrpCalcBeg_> XScript_GrpCalcBeg_;
    static rt::Proxy<decl::quentar::XScript_GrpCalcEnd_> XScript_GrpCalcEnd_;
    constexpr uint8_t kAdd = 0;
    constexpr uint8_t kReplace = 1;
    constexpr uint16_t kFailed = 0;
    constexpr uint16_t kRan = 1;
    constexpr uint16_t kBrokenOff = 2;
    uint16_t result = kRan;
    XScript_GrpCalcBeg_();
    if (mode == kAdd || mode == kReplace) {
        // Every table of the run lives in the firm's database: one transaction holds them all.
        rt::TableTransaction run(&obligations::g_rubRecTable);
        // The deletion runs only in mode 1 and after the transaction is open, so a failure part
        // way through also undoes the rows already deleted.
        if (!run.IsOpen() || (mode == kReplace && !deleteOld())) {
            obligations::TellNotSaved();
            result = kFailed;
        } else {
            const LoopEnd end = RunRecordLoop(kind, data, count, [&] {
                rt::TableTransaction saved(&obligations::g_rubRecTable);
                const RecordOutcome outcome = saved.IsOpen() ? record() : RecordOutcome::kWriteFailed;
                // A refused record is committed like a written one; only a failed write, or a
                // savepoint that cannot open or commit, becomes `kWriteFailed`.
                return outcome != RecordOutcome::kWriteFailed && saved.Commit() == 1 ? outcome
                                                                                     : RecordOutcome::kWriteFailed;
            });
            // Leaving without a commit drops the run's work, so the count goes back to 0 to match.
            // A user's break is looked at only after the commit, since its records are kept.
            if (end == LoopEnd::kStop) {
                *count = 0;
                result = kFailed;
            } else if (run.Commit() != 1) {
                *count = 0;
                obligations::TellNotSaved();
                result = kFailed;
            } else if (end == LoopEnd::kBreak) {
                result = kBrokenOff;
            }
        }
    }
    // Reached on every return path, also for modes that import nothing, so that the group
    // calculation begun above is closed. The outer transaction has ended by then.
    XScript_GrpCalcEnd_();
    return result;
}

void WriteRecordProtocol(const obligations::Bilingual& text) { obligations::WriteImportProtocol(text); }

// The account text is required even when the file gives the object's id. True does not mean that
// an object was found: after a lookup without a result `object` is still 0, and the caller has to
// test it.
bool ResolveAccountingObject(int32_t& object, char* account) {
    if (account[0] == '\0') {
        WriteRecordProtocol(kNoAccount);
        return false;
    }
    if (object != 0) return true;
    rt::XStrTrim(account);
    int32_t site = rt::XSiteKey();
    char value[TextBytes(kAccountChars)];
    rt::XStrCopy(value, account, kAccountChars);
    MeroFD valueField = DataField("OuParm_Val", value, kTypeText, kAccountChars);
    MeroFD siteField = DataField("tCdSte", &site, kTypeInt32);
    MeroFD result = DataField("OuParm_Ou", &object, kTypeInt32);
    RunStatement(kAccountingObject, {&valueField, &siteField}, {&result});
    return true;
}

bool DeleteUnreferenced(const UnreferencedRows& rows) {
    static rt::Proxy<decl::peldor::f_Entry_GetDocStt_> f_Entry_GetDocStt_;
    int32_t id = 0;
    MeroFD idField = DataField(rows.idName, &id, kTypeInt32);
    std::vector<int32_t> deletable;
    {
        // The ids are collected first and the query goes out of scope before the deletion starts.
        // Both use the one holder `id`, as the query's result here and as the statements'
        // parameter below.
        obligations::NamedQuery candidates(rows.candidates, {}, {&idField});
        if (!candidates.Run()) return false;
        while (candidates.Next())
            if (f_Entry_GetDocStt_(rows.docCode, id, 0) == 0) deletable.push_back(id);
    }
    for (const int32_t row : deletable) {
        id = row;
        // The lines go before the row they belong to; the first failure ends the deletion, and the
        // caller's transaction undoes the rest.
        if (!RunStatement(rows.deleteLines, {&idField}, {}) || !RunStatement(rows.deleteRow, {&idField}, {}))
            return false;
    }
    return true;
}

bool RunStatement(const obligations::Statement& statement, std::initializer_list<MeroFD*> params,
                  std::initializer_list<MeroFD*> results) {
    return obligations::RunKept(statement, std::span<MeroFD* const>(params.begin(), params.size()),
                                std::span<MeroFD* const>(results.begin(), results.size()));
}

bool InsertRow(TableDescr& table) {
    // The number must be drawn before the insert; when that fails, the insert is not tried.
    return maltorn::s_InsertRecordPrm_(&table, __FILE_NAME__, __LINE__) != 0 && rt::XInsert(&table) != 0;
}

bool ContractsByOuterNumber() {
    static obligations::DocumentSettings settings;
    // The cargo starts zeroed, so the answer is false if loading leaves the setting untouched.
    obligations::ObligationCargo cargo{};
    settings.Load(cargo);
    return cargo.commitmentNumbering != 0;
}

void ClearZeroCodes(std::initializer_list<char*> codes) {
    for (char* code : codes) ZeroCodeClear(code);
}

}  // namespace velta::budget
