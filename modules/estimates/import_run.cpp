/*
 * Checks the records of the universal import and, in replace mode, clears the year's unposted
 * documents first. ImportRun::Check turns a record's codes into record ids through named queries,
 * writes a protocol line for each failed check and hands back the ids with a good flag; CheckKekv
 * does the KEKV part. The setting read in the constructor fixes the rules for the whole run, while
 * the detail flag carries over from one record to the next, so records must be checked in the
 * order they are read. ReplaceEstimates and ReplaceChanges share DeleteUnposted and differ in the
 * question, statements and document code they pass.
 */
#include "import_run.h"

#include <initializer_list>
#include <string>
#include <vector>

#include "estimate_tables.h"
#include "import_statements.h"
#include "named_query.h"
#include "obligation_tables.h"
#include "organisation_network/exports.h"
#include "settings.h"
#include "statement_ids.h"
#include "table_definition.h"
#include "velta/abi/procs/peldor.h"
#include "velta/dates.h"
#include "velta/procs/maltorn.h"
#include "velta/procs/maltorn_tables.h"
#include "velta/tables.h"
#include "velta/text.h"
#include "write_failure.h"

namespace velta::estimates {

namespace {

using obligations::Bilingual;
using obligations::NamedQuery;

// A non-zero answer marks the document row as posted; DeleteUnposted keeps a whole document for
// one such row.
rt::Proxy<decl::peldor::f_Entry_GetDocStt_> f_Entry_GetDocStt_;

// Sizes the buffers and fields of the KVK as well as those of the revenue code.
constexpr size_t kRevenueCodeChars = 10;
constexpr uint32_t kOracle = 2;

// KEKV kinds of PayEK_TypPar: a detailed code, a short one.
constexpr uint32_t kDetailedKekv = 0x04;
constexpr uint32_t kShortKekv = 0x02;

constexpr Bilingual kNoKpolInLine = {"Отсутствует KPOL в строке", "Відсутній KPOL у рядку"};
constexpr Bilingual kNoKpolInNetwork = {"Отсутствует KPOL в сети", "Відсутній KPOL в мережі"};
constexpr Bilingual kNoKvkInLine = {"Отсутствует KVK в строке", "Відсутній KVK у рядку"};
constexpr Bilingual kNoKvkInNetwork = {"Отсутствует KVK в сети", "Відсутній KVK в мережі"};
constexpr Bilingual kNoKpkInLine = {"Отсутствует KPK в строке", "Відсутній KPK у рядку"};
// The %lu stands for the code given to `fail` as its second argument; texts without it are sent
// with the default 0.
constexpr Bilingual kUnknownKpk = {"Отсутствует в справочнике KPK = %lu", "Відсутній у довіднику KPK = %lu"};
constexpr Bilingual kKpkNotChosen = {"KPK %lu не выбран для данной организации в Velta",
                                     "KPK %lu не обраний для даної організації в Velta"};
constexpr Bilingual kNoKekvInLine = {"Отсутствует KEKV в строке", "Відсутній KEKV у рядку"};
constexpr Bilingual kUnknownKekv = {"Отсутствует в справочнике KEKV = %lu", "Відсутній у довіднику KEKV = %lu"};
constexpr Bilingual kDetailedOnly = {"Сметы могут быть созданы только в разрезе детальных КЭКР",
                                     "Кошториси можуть бути створені тільки у розрізі детальних КЕКР"};
constexpr Bilingual kAnnualDetailedOnly = {"Годовые сметы могут быть созданы только в разрезе детальных КЭКР",
                                           "Річні кошториси можуть бути створені тільки у розрізі детальних КЕКР"};
constexpr Bilingual kMonthlyDetailedOnly = {"Помесячные сметы могут быть созданы только в разрезе детальных КЭКР",
                                            "Помісячні кошториси можуть бути створені тільки у розрізі детальних КЕКР"};
constexpr Bilingual kMonthlyOnly = {"Можно создавать только помесячные сметы",
                                    "Можливо створювати тільки помісячні кошториси"};
constexpr Bilingual kUnknownRevenueCode = {"Отсутствует в справочнике КДБ", "Відсутній у довіднику КДБ"};
constexpr Bilingual kReplaceEstimates = {"Будут удалены предыдущие сметы. Продолжить?",
                                         "Будуть видалені попередні кошториси. Продовжити?"};
constexpr Bilingual kReplaceChanges = {"Будут удалены предыдущие изменения смет. Продолжить?",
                                       "Будуть видалені попередні зміни кошторисів. Продовжити?"};

// The first row of a statement into the results; false when it failed or found none.
bool FirstRow(const obligations::Statement& statement, std::initializer_list<MeroFD*> params,
              std::initializer_list<MeroFD*> results) {
    // The row lands in the variables behind the result fields, and later rows are not fetched.
    NamedQuery query(statement, params, results);
    return query.Run() && query.Next();
}

// Kinds 20 and 21 count as annual for the detail flag and the annual-allowed check, but the annual
// rule in CheckKekv looks at kind 10 only.
bool IsAnnualKind(uint8_t kind) { return kind == kAnnualKind || kind == 20 || kind == 21; }

// Filled by position in ReplaceEstimates and ReplaceChanges, so the order of the members matters.
// `documents` is run with prmCurYear, the other three statements with pDocRcd.
struct DocumentStatements {
    const obligations::Statement& documents;
    const obligations::Statement& rows;
    const obligations::Statement& deleteRows;
    const obligations::Statement& deleteDocument;
    int documentCode;
};

// The documents of the server date's year without rows posted to the ledger go with their rows, all
// or none; false, told, when a delete failed.
bool DeleteUnposted(const DocumentStatements& s) {
    auto year = static_cast<int16_t>(XYear(maltorn::s_GetSrvDateTime_(0)));
    MeroFD yearField = DataField("prmCurYear", &year, kTypeInt16);
    // A transaction that did not open makes `deleted` false from the start: the loop then gets an
    // empty list, Commit is skipped and the user is told.
    rt::TableTransaction transaction(&g_kshDetTable);
    bool deleted = transaction.IsOpen();
    // The ids are collected in full before the first delete, so the loop does not read from a
    // query whose rows it is removing.
    for (const int64_t document : deleted ? Ids(s.documents, &yearField, "pDocRcd") : std::vector<int64_t>{}) {
        int64_t documentId = document;
        MeroFD documentField = DataField("pDocRcd", &documentId, kTypeInt64);
        bool posted = false;
        // After the first posted row the || skips the ledger call for the remaining ones.
        for (const int64_t row : Ids(s.rows, &documentField, "pRowRcd"))
            posted = posted || f_Entry_GetDocStt_(static_cast<int16_t>(s.documentCode), static_cast<int32_t>(document),
                                                  static_cast<int32_t>(row)) != 0;
        // Skipping a posted document is no failure: `deleted` stays true and the loop goes on with
        // the next one.
        if (posted) continue;
        // Rows go before their document, and a failed row delete leaves the document statement
        // unrun.
        deleted = NamedQuery(s.deleteRows, {&documentField}, {}).Run(0, 0) &&
                  NamedQuery(s.deleteDocument, {&documentField}, {}).Run(0, 0);
        if (!deleted) break;
    }
    // A year with nothing to delete also gets here with `deleted` true and succeeds once the
    // commit does.
    if (deleted && transaction.Commit() == 1) return true;
    obligations::TellNotSaved();
    return false;
}

}  // namespace

// The SQL Server form is also the fallback when the system info is null or names another server
// type.
const obligations::Statement& ForServer(const sql::DialectStatement& statement) {
    const SystemInfo* info = maltorn::s_GetDornInfo_();
    return info != nullptr && info->serverType == kOracle ? statement.oracle : statement.mssql;
}

ImportRun::ImportRun() : annualAllowed_(ReadDetailKind() != 0) {}

// No check returns early, so one record can give several protocol lines. Ids that were found stay
// filled in even when `good` is false, so callers must test `good` first.
CheckedRecord ImportRun::Check(const ImportRecord& record, bool change) {
    CheckedRecord checked;
    auto fail = [&](const Bilingual& text, uint32_t code = 0) {
        obligations::WriteImportProtocol(text, code);
        checked.good = false;
    };
    // Only the code 9900000000 gives 1; any other text, an empty one included, gives 2.
    checked.budget = rt::XStrColl(record.budget.c_str(), "9900000000") == 0 ? 1 : 2;

    if (record.netCode == 0) {
        fail(kNoKpolInLine);
    } else {
        int32_t netCode = record.netCode;
        MeroFD param = DataField("pKPOL", &netCode, kTypeInt32);
        MeroFD result = DataField("OrgRcd", &checked.org, kTypeInt32);
        // Resetting to 0 makes a failed query and a missing row end alike, and the KPK check below
        // relies on 0 meaning no organisation.
        if (!FirstRow(sql::kFindNetCode, {&param}, {&result})) checked.org = 0;
        if (checked.org == 0) fail(kNoKpolInNetwork);
    }

    if (change) {
        // The KVK is text, so its missing value is the string "0" rather than a number.
        if (record.departmentCode == "0") {
            fail(kNoKvkInLine);
        } else {
            char code[TextBytes(kRevenueCodeChars)];
            char found[TextBytes(kRevenueCodeChars)] = "";
            rt::XStrCopy(code, record.departmentCode.c_str(), sizeof code);
            MeroFD param = DataField("IMPCHS_KVK", code, kTypeText, kRevenueCodeChars);
            MeroFD result = DataField("OrgKVK", found, kTypeText, kRevenueCodeChars);
            // A row whose OrgKVK is blank counts as not found; `found` starts empty for that test.
            if (!FirstRow(ForServer(sql::kFindKvk), {&param}, {&result}) || found[0] == '\0') fail(kNoKvkInNetwork);
        }
    }

    if (record.kpk == 0) {
        fail(kNoKpkInLine);
    } else {
        int32_t code = record.kpk;
        MeroFD param = DataField("pKPK", &code, kTypeInt32);
        MeroFD result = DataField("KpkRcd", &checked.kpk, kTypeInt32);
        if (!FirstRow(sql::kFindKpk, {&param}, {&result})) checked.kpk = 0;
        if (checked.kpk == 0) {
            // Without a known organisation the link to the KPK is not looked up, so a bad KPOL
            // does not bring a second message about the KPK.
            fail(kUnknownKpk, static_cast<uint32_t>(record.kpk));
        } else if (checked.org != 0) {
            // Only the presence of a row decides; the value read into `link` is not used.
            int32_t link = 0;
            MeroFD org = DataField("OrgRcd", &checked.org, kTypeInt32);
            MeroFD kpk = DataField("KpkRcd", &checked.kpk, kTypeInt32);
            MeroFD linked = DataField("CurOrgKPK_Rcd", &link, kTypeInt32);
            if (!FirstRow(sql::kFindKpkInOrg, {&org, &kpk}, {&linked}))
                fail(kKpkNotChosen, static_cast<uint32_t>(record.kpk));
        }
    }

    CheckKekv(record, checked);

    // Set even when the record has already failed a check. Kinds 10, 0, 11 in a row give the flags
    // 1, 1, 0; a run that starts with kind 0 has 0.
    if (record.kind != 0) detail_ = IsAnnualKind(record.kind) ? 1 : 0;
    if (IsAnnualKind(record.kind) && !annualAllowed_) fail(kMonthlyOnly);
    return checked;
}

// A missing or unknown KEKV ends the method, since the kind rules need the bits read with it. At
// most one protocol line is written per record here.
void ImportRun::CheckKekv(const ImportRecord& record, CheckedRecord& checked) {
    auto fail = [&](const Bilingual& text, uint32_t code = 0) {
        obligations::WriteImportProtocol(text, code);
        checked.good = false;
    };
    if (record.kekv == 0) return fail(kNoKekvInLine);
    int32_t code = record.kekv;
    int32_t kinds = 0;
    MeroFD param = DataField("pKEKV", &code, kTypeInt32);
    MeroFD results[] = {DataField("KekvRcd", &checked.kekv, kTypeInt32), DataField("KekvTypPar", &kinds, kTypeInt32)};
    if (!FirstRow(ForServer(sql::kFindKekv), {&param}, {&results[0], &results[1]})) checked.kekv = 0;
    if (checked.kekv == 0) return fail(kUnknownKekv, static_cast<uint32_t>(record.kekv));
    const bool detailed = (kinds & kDetailedKekv) != 0;
    const bool monthly = record.kind == kMonthlyGeneralKind || record.kind == kMonthlySpecialKind;
    // Without annual estimates every kind needs bit 0x04. With them, kind 10 needs 0x04 and kinds
    // 11 and 12 need 0x02. A KEKV with bits 0x02 therefore passes for kind 11 when annual
    // estimates are allowed, and fails for kind 10 or when they are not.
    if (!annualAllowed_ && !detailed)
        fail(kDetailedOnly);
    else if (annualAllowed_ && record.kind == kAnnualKind && !detailed)
        fail(kAnnualDetailedOnly);
    else if (annualAllowed_ && monthly && (kinds & kShortKekv) == 0)
        fail(kMonthlyDetailedOnly);
}

// Works outside Check and leaves the good flag alone, so the caller has to act on a 0 itself.
int32_t ImportRun::RevenueRecord(const std::string& code) {
    char number[TextBytes(kRevenueCodeChars)];
    rt::XStrCopy(number, code.c_str(), sizeof number);
    int32_t record = 0;
    MeroFD param = DataField("prmKdbNum", number, kTypeText, kRevenueCodeChars);
    MeroFD result = DataField("KdbRcd", &record, kTypeInt32);
    if (!FirstRow(sql::kFindRevenueCode, {&param}, {&result})) record = 0;
    if (record == 0) obligations::WriteImportProtocol(kUnknownRevenueCode);
    return record;
}

void NumberRecord(TableDescr& table) { maltorn::s_InsertRecordPrm_(&table, __FILE_NAME__, __LINE__); }

int32_t SiteNetCode() {
    static rt::Proxy<decl::molvex::KshGetNetCdByCdSte_> KshGetNetCdByCdSte_;
    const SystemInfo* info = maltorn::s_GetDornInfo_();
    // Site 0 is asked for when there is no system info.
    return KshGetNetCdByCdSte_(info != nullptr ? static_cast<int32_t>(info->site) : 0);
}

// The question comes first, and && keeps the deletion from starting when the user declines.
bool ReplaceEstimates() {
    return obligations::AskImportReplace(kReplaceEstimates) &&
           DeleteUnposted({sql::kYearEstimates, sql::kEstimateRowIds, sql::kDeleteEstimateRows, sql::kDeleteEstimate,
                           kEstimateDocument});
}

// Same course as ReplaceEstimates, with the certificate statements and document code 336, under
// which the ledger is asked about the rows.
bool ReplaceChanges() {
    return obligations::AskImportReplace(kReplaceChanges) &&
           DeleteUnposted({sql::kYearCertificates, sql::kCertificateRowIds, sql::kDeleteChangeRows,
                           sql::kDeleteCertificate, kChangeDocument});
}

}  // namespace velta::estimates
