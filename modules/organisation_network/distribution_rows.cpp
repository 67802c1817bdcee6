/*
 * Keeps the working rows of one distribution consistent while they are edited, and carries them
 * into the saved table. A written row updates its working record and then the sum of its parent
 * KEKV's row; the distribution methods go through the same write after the edit checks. Saving
 * computes the total, gives new rows their numbers, merges the modified rows and stores the total
 * in one transaction. The statements take the station, header and net code from fields bound to
 * g_window and g_distr, so both have to describe the open distribution before any call.
 */
#include "distribution_rows.h"

#include "distribution_limits.h"
#include "estimates/exports.h"
#include "lookups.h"
#include "named_query.h"
#include "network_tables.h"
#include "statements.h"
#include "table_definition.h"
#include "velta/abi/procs/peldor.h"
#include "velta/boxes.h"
#include "velta/dates.h"
#include "velta/module.h"
#include "velta/proc.h"
#include "velta/procs/maltorn_tables.h"
#include "velta/site.h"
#include "velta/tables.h"
#include "velta/text.h"
#include "window_values.h"

namespace velta::network {

namespace {

using obligations::NamedQuery;

// Has to stay equal to kDistrDocCode, because the edit check asks the ledger under this code about
// rows posted under that one.
constexpr int16_t kDistributionCode = 335;
constexpr int kPostingOperations = 30;
constexpr int kDistributionPostings = 7;
constexpr uint8_t kLanguageUkrainian = 2;
constexpr int kMethodRest = 1;
constexpr int kMethodMonthly = 2;
constexpr int64_t kHundred = 100;

bool Ukrainian() { return rt::XSystemInfo().language == kLanguageUkrainian; }

// The row's values under their working-row column names.
struct RowFields {
    explicit RowFields(const DistrWorkingRow& from) : row(from) {}
    // The row is a private copy, so query results do not reach the caller's row. It is declared
    // before the fields because they hold its address. For the same reason this struct must not be
    // copied: the copy's fields would still point at the first row.
    DistrWorkingRow row;
    MeroFD rcd = DataField("KshTmpD_Rcd", &row.rcd, kTypeInt32);
    MeroFD parRcd = DataField("KshTmpD_ParRcd", &row.parRcd, kTypeInt64);
    MeroFD kekv = DataField("KshTmpD_KEKVRcd", &row.kekv, kTypeInt32);
    MeroFD kpkv = DataField("KshTmpD_KPKVRcd", &row.kpkv, kTypeInt32);
    MeroFD org = DataField("KshTmpD_OrgRcd", &row.org, kTypeInt32);
    MeroFD kdb = DataField("KshTmpD_KDBRcd", &row.kdb, kTypeInt32);
    MeroFD sum = DataField("KshTmpD_SumY", &row.sum, kTypeSum, 8, obligations::kSumDecimals);
    MeroFD cmt = DataField("KshTmpD_Cmt", row.cmt, kTypeText, 255);
    MeroFD autoMark = DataField("KshTmpD_Auto", &row.autoMark, obligations::kInt8);
};

// The header's fields the statements read.
MeroFD g_stationField = DataField("prmKshStation", &g_window.station, kTypeInt32);
// Bound to the global header, so a statement uses the distribution that is in the buffer when it
// runs, not the one present when the program started.
MeroFD g_documentField = DataField("prmKshDocRcd", &g_distr.rcd, kTypeInt32);
MeroFD g_netCodeField = DataField("prmKshMyNetCd", &g_window.myNetCode, kTypeInt32);
MeroFD g_totalField = DataField("Distr_Sum", &g_distr.sum, kTypeSum, 8, obligations::kSumDecimals);

// Only the presence of a row counts; the value read is ignored. A query that fails to run gives
// false as well, the same as no row.
bool Exists(const obligations::Statement& statement, std::initializer_list<MeroFD*> params, const char* result) {
    int32_t found = 0;
    MeroFD field = DataField(result, &found, kTypeInt32);
    NamedQuery query(statement, params, {&field});
    return query.Run() && query.Next();
}

// Why a row may not be edited; `russian` null when nothing is to be said.
struct Refusal {
    bool refused;
    const char* russian;
    const char* ukrainian;
};

// The first check that applies decides, so at most one reason is given. The organisation check
// comes first and is the silent one; a row stopped there costs none of the later queries.
Refusal EditRefusal(const DistrWorkingRow& row) {
    static rt::Proxy<decl::tervane::AccCompare_> AccCompare_;
    static rt::Proxy<decl::peldor::f_Entry_GetDocSttEx_> f_Entry_GetDocSttEx_;
    if (AccCompare_(row.org) != 0) return {true, nullptr, nullptr};
    RowFields f(row);
    if (Exists(sql::kSubCodeOfKekv, {&f.kekv}, "PayEKRcd"))
        return {true, "КЕКВ имеет подчиненные записи. Данные должны вводиться по ним.",
                "КЕКВ мае підлеглі записи, Дані повинні вводитися по ним"};
    if (KshDistrDetHasFlow(row.parRcd))
        return {true, "Для данной строки создана банковская выписка!\\nИзменение запрещено.",
                "Для цього рядка створена банківська виписка!\\nРедагувати заборонено."};
    // The ledger is asked by header and saved row number, the same pair under which the row was
    // posted. Answers 1 and 2 both block editing; any other answer lets the row through.
    const int posted = f_Entry_GetDocSttEx_(kDistributionCode, g_distr.rcd, kPostingOperations, kDistributionPostings,
                                            static_cast<int32_t>(row.parRcd));
    if (posted == 1 || posted == 2)
        return {true, "Строка проведена в главную книгу.\\nИзменение запрещено.",
                "Рядок проведена в головну книгу.\\nРедагувати заборонено."};
    return {false, nullptr, nullptr};
}

// The parent's row of the row's KPKV, organisation and KDB gets the sum of its sub-code rows whose
// saved rows (if any) are the own net code's.
void RollUp(RowFields& f, int32_t parent) {
    // The net code is looked up for the own site in the year of the distribution's date, not the
    // current year. Both queries below are limited by it.
    int32_t krk = KshGetNetCdByCdSteAndYear(rt::XSite(), static_cast<int16_t>(XYear(g_distr.dt)), 1);
    // The zeros matter: if no sub-code row is found the parent gets the sum 0, and a saved number
    // of 0 stands for a parent that has no saved row.
    int64_t total = 0, saved = 0;
    MeroFD parentField = DataField("pParent", &parent, kTypeInt32);
    MeroFD krkField = DataField("KshKRK", &krk, kTypeInt32);
    MeroFD totalField = DataField("KshTmpDSum", &total, kTypeSum, 8, obligations::kSumDecimals);
    MeroFD savedField = DataField("KshRcd", &saved, kTypeInt64);
    {
        // The two blocks end each query before the next statement starts; their results stay in
        // total and saved, outside the blocks.
        NamedQuery sum(sql::kSubCodesSum,
                       {&g_stationField, &g_documentField, &parentField, &f.kpkv, &f.org, &f.kdb, &krkField},
                       {&totalField});
        if (sum.Run()) sum.Next();
    }
    {
        NamedQuery row(sql::kSavedParentRow, {&g_documentField, &parentField, &f.kpkv, &f.org, &f.kdb, &krkField},
                       {&savedField});
        if (row.Run()) row.Next();
    }
    // The parent's row is found by its KEKV and by the KPKV, organisation and KDB of the row just
    // written. It also takes over that row's automatic mark, not only the sum.
    NamedQuery update(sql::kUpdateParentRow,
                      {&savedField, &totalField, &f.autoMark, &g_stationField, &g_documentField, &parentField, &f.kpkv,
                       &f.org, &f.kdb},
                      {});
    update.Run(rt::StatementUse::kChangesRows);
}

// Sums are whole numbers with 6 decimals and percent is a whole percentage. With annual 1200,
// before 200 and percent 25, 1000000000 x 25 / 100 gives 250000000, which is 250.000000.
// Multiplying first keeps the precision; the division drops what is left beyond the sixth decimal.
// The product has to fit 64 bits, so at 100 percent the base may reach about 92 billion. A method
// other than 1 is taken as monthly, so the caller has to rule out unknown ones.
int64_t MethodSum(int method, int64_t percent, const DistrMethodRow& row) {
    if (method == kMethodRest) return (row.annual - row.before) * percent / kHundred;
    return row.monthly * percent / kHundred;
}

}  // namespace

void KshDistrDetWriteRow(const DistrWorkingRow& row) {
    RowFields f(row);
    NamedQuery update(sql::kUpdateWorkingRow,
                      {&f.parRcd, &f.sum, &f.autoMark, &f.cmt, &g_stationField, &g_documentField, &f.rcd}, {});
    // If the row itself could not be written, the parent's sum is left alone, since it would be
    // computed from rows that lack the new value.
    if (!update.Run(rt::StatementUse::kChangesRows)) return;
    // Only the direct parent is updated here. A KEKV without a parent gives 0 and needs no further
    // step.
    if (const int32_t parent = KshKEKVParentOf(row.kekv); parent != 0) RollUp(f, parent);
}

bool KshDistrDetHasFlow(int64_t savedRow) {
    MeroFD saved = DataField("KshTmpD_ParRcd", &savedRow, kTypeInt64);
    return Exists(sql::kRowFlowDocument, {&saved}, "FlowRcd");
}

void KshDistrDetSubCodeSums() {
    NamedQuery(sql::kSubCodeSavedSums, {&g_documentField, &g_stationField}, {}).Run(rt::StatementUse::kChangesRows);
}

bool KshDistrDetEditRefused(const DistrWorkingRow& row) {
    const Refusal refusal = EditRefusal(row);
    // A null text marks the silent refusal, where the row is refused without a box. Both languages
    // are set or null together, so testing one is enough.
    if (refusal.russian != nullptr) {
        const bool ukrainian = Ukrainian();
        // Constant texts without directives, so the line breaks are read.
        rt::XMessBoxStr(ukrainian ? "Увага!" : "Внимание!", ukrainian ? refusal.ukrainian : refusal.russian, 0, 0);
    }
    return refusal.refused;
}

int KshDistrDetApplyMethod(int method, int64_t percent, std::span<DistrMethodRow> rows) {
    if (method != kMethodRest && method != kMethodMonthly) return 0;
    int changed = 0;
    for (DistrMethodRow& row : rows) {
        const int64_t sum = MethodSum(method, percent, row);
        // A sum that would not change is skipped before the costlier edit checks. Such a row is
        // neither marked automatic nor counted.
        if (sum == row.row.sum) continue;
        // A refused row keeps its sum, silently: it has to match its postings and payments.
        if (EditRefusal(row.row).refused) continue;
        // The new sum and mark are set in the caller's span as well as written to the working
        // table, so the grid's rows and the stored ones agree.
        row.row.sum = sum;
        row.row.autoMark = 1;
        KshDistrDetWriteRow(row.row);
        ++changed;
    }
    return changed;
}

int64_t KshDistrDetTotal() {
    // The query writes its result straight into g_distr.sum through g_totalField. Clearing it
    // first makes a failed or empty query give 0 and not the former total.
    g_distr.sum = 0;
    NamedQuery total(sql::kWorkingTotal, {&g_stationField, &g_documentField}, {&g_totalField});
    if (total.Run()) total.Next();
    return g_distr.sum;
}

std::array<int64_t, 5> KshDistrDetTotals(std::span<const DistrFooterRow> rows) {
    // Prevents counting a group twice. A parent with 100 and its sub-codes with 60 and 40 give
    // 100, since the sub-codes are left out; if the grid shows only the two sub-codes, they are
    // added and also give 100. An empty grid gives five zeros.
    bool onlySubCodes = true;
    for (const DistrFooterRow& row : rows) onlySubCodes = onlySubCodes && row.subCode;
    std::array<int64_t, 5> totals{};
    for (const DistrFooterRow& row : rows) {
        if (row.subCode && !onlySubCodes) continue;
        for (size_t column = 0; column < totals.size(); ++column) totals[column] += row.columns[column];
    }
    return totals;
}

bool KshDistrDetSave() {
    // Has to run before the header is stored, because g_totalField carries this result into the
    // last statement. The total in g_distr stays changed even when the save then fails.
    KshDistrDetTotal();
    // Each return before Commit leaves the transaction uncommitted, so the records inserted and
    // rows merged so far are not kept.
    rt::TableTransaction transaction(&g_kshDstrDetTable);
    if (!transaction.IsOpen()) return false;
    RowFields f(DistrWorkingRow{});
    // The results are read into the fields of f, and the merge below takes its parameters from the
    // same fields. Each Next therefore sets up the next merge without any copying.
    NamedQuery modified(sql::kModifiedRows, {&g_stationField, &g_documentField},
                        {&f.rcd, &f.parRcd, &f.kekv, &f.kpkv, &f.org, &f.kdb, &f.sum, &f.cmt, &f.autoMark});
    if (!modified.Run()) return false;
    while (modified.Next()) {
        // A new row keeps the number the numbering gave it; the buffer's number of the row before
        // would be kept otherwise.
        if (f.row.parRcd == 0) {
            g_dstrDet.rcd = 0;
            if (maltorn::s_InsertRecordPrm_(&g_kshDstrDetTable, VELTA_SOURCE_FILE, __LINE__) == 0) return false;
            // The number given to the inserted record is taken over, so the merge below finds that
            // record and fills it with the row's values.
            f.row.parRcd = g_dstrDet.rcd;
        }
        // Bound after the number is settled, so a new row and one saved earlier go through the
        // same merge statement.
        MeroFD rcd = DataField("DstrDet_Rcd", &f.row.parRcd, kTypeInt64);
        NamedQuery merge(
            sql::kMergeDistrRow,
            {&rcd, &g_documentField, &f.kekv, &f.kpkv, &f.org, &f.kdb, &f.sum, &f.cmt, &f.autoMark, &g_netCodeField},
            {});
        if (!merge.Run(rt::StatementUse::kChangesRows)) return false;
    }
    NamedQuery store(sql::kStoreDistrTotal, {&g_totalField, &g_documentField}, {});
    // The commit is reached only if the header's total was stored. A failed store or a failed
    // commit gives false.
    return store.Run(rt::StatementUse::kChangesRows) && transaction.Commit() != 0;
}

}  // namespace velta::network
