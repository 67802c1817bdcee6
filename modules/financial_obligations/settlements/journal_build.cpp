/*
 * Builds the settlements journal by visiting each counterparty, computing its row in the shared
 * g_journalRow and inserting the rows that pass the filters. BuildJrnCnt opens and empties the
 * table, then cleans up whatever the outcome; Build sets the shared parameters and prepares three
 * statements, and FillJournal does the loop. Totals gather in a local and reach g_journalTotals
 * only after a complete run. Since parameters, row and totals are shared, builds must not overlap.
 */
#include "journal_build.h"

#include <stdexcept>

#include "journal_fields.h"
#include "journal_queries.h"
#include "journal_rows.h"
#include "table_definition.h"
#include "velta/abi/procs/dezorav.h"
#include "velta/abi/procs/kavune.h"
#include "velta/error.h"
#include "velta/indicator.h"
#include "velta/proc.h"
#include "velta/tables.h"
#include "velta/values.h"

namespace velta::brasko {
namespace {

constexpr uint32_t kProgressMessage = 395776;
constexpr uint32_t kBreakMessage = 395778;
constexpr int kRedrawEvery = 20;
// With 45 counterparties the indicator is redrawn at 20 and 40, and the user's break is tested at
// 10, 20, 30 and 40.
constexpr int kBreakTestEvery = 10;

// A limit at 6 decimals, or none when the field is not set.
bool LimitValue(const MeroFD* field, int64_t& value) {
    if (field == nullptr || rt::XFldIsSet(field) == 0) return false;
    // A descriptor laid over the caller's variable lets XFldAssign write the limit straight into
    // it as a kSum.
    MeroFD sum = obligations::StoredField("JrnLimit", nullptr, &value, obligations::kSum);
    return rt::XFldAssign(&sum, field);
}

// Both bounds are inclusive: with limits 100 and 200, closings of 100 and 200 stay in. One missing
// pointer turns off both limits, while a field that is present but not set frees only its own
// side.
bool WithinLimits(JournalLimits limits, int64_t closing) {
    if (limits.lower == nullptr || limits.upper == nullptr) return true;
    int64_t limit = 0;
    if (LimitValue(limits.lower, limit) && limit > closing) return false;
    return !LimitValue(limits.upper, limit) || limit >= closing;
}

// A closing balance of zero is not enough to drop a row; a counterparty with turnover that cancels
// out stays in the journal.
bool AllZero(const JournalRow& row) {
    return row.balInc == 0 && row.obrInc == 0 && row.obrOut == 0 && row.balOut == 0 && row.smOut == 0 && row.smInc == 0;
}

// Each amount is rounded before it is added, so the totals match the sum of rounded rows. At 2
// decimals two closings of 1.005 count as 1.01 each and give 2.02, where rounding their sum would
// give 2.01.
void AddToTotals(JournalTotals& totals, const JournalRow& row, int decimals) {
    const int64_t closing = RoundSum(row.balOut, decimals);
    // Closings of 50 and -30 give balDt 50, balKt 30 and balOutS 20: balKt gathers magnitudes,
    // balOutS keeps the sign.
    if (closing >= 0)
        totals.balDt += closing;
    else
        totals.balKt -= closing;
    totals.balIncS += RoundSum(row.balInc, decimals);
    totals.obrIncS += RoundSum(row.obrInc, decimals);
    totals.obrOutS += RoundSum(row.obrOut, decimals);
    totals.balOutS += closing;
}

// The balance statement runs with the first period as its start, so that its opening balances are
// those before the first period; the start is restored after.
int OpenBalances(rt::TSimpleQuery& query, uint16_t firstPeriod) {
    const uint16_t start = g_journalParams.dateIn;
    g_journalParams.dateIn = firstPeriod;
    const int opened = OpenJrnAcnDt(query);
    g_journalParams.dateIn = start;
    return opened;
}

enum class RowsEnd { kDone, kStopped };

// Fills the journal from the counterparties of the journal statement's data set.
RowsEnd FillJournal(TableDescr* journal, TableDescr* counterparties, const JournalRun& run, JournalLimits limits,
                    JournalTotals& totals) {
    static rt::Proxy<decl::kavune::s_CheckUserBreak_> s_CheckUserBreak_;
    CIndic(kProgressMessage, static_cast<int32_t>(rt::YRecCount(counterparties)), 0);
    // The destructor closes the indicator on every way out, an exception included.
    struct Closer {
        ~Closer() { CIndic::Close(); }
    } closer;
    RowsEnd end = RowsEnd::kDone;
    int counted = 0;
    rt::XTop(counterparties);
    while (rt::XNext(counterparties) != 0) {
        // Counts rows that are later left out too, so the indicator keeps pace with the data set.
        ++counted;
        if (counted % kRedrawEvery == 0) CIndic::Redraw(counted);
        if (counted % kBreakTestEvery == 0 && s_CheckUserBreak_(kBreakMessage, 1) != 0) {
            end = RowsEnd::kStopped;
            break;
        }
        // The row is shared by all counterparties; without this the text of the previous one could
        // carry over.
        g_journalRow.cntTxt[0] = '\0';
        FillJrnCntRow(run, g_journalRow.cntRcd);
        if (AllZero(g_journalRow) || !WithinLimits(limits, g_journalRow.balOut)) continue;
        rt::XInsert(journal);
        AddToTotals(totals, g_journalRow, run.currency.nationalDecimals);
    }
    return end;
}

int Build(TableDescr* journal, const JournalRequest& request, JournalLimits limits, int16_t quotationType,
          JournalQuery (&queries)[3]) {
    static rt::Proxy<decl::dezorav::f_GetAccMn_> f_GetAccMn_;
    const uint16_t firstPeriod = FirstAccountingPeriod();
    SetJrnParams(request, firstPeriod);
    // Each statement goes into the caller's array as soon as it is made, so BuildJrnCnt can delete
    // it however Build ends.
    JournalQuery& counterparties = queries[0] = MakeJrnCntSQL();
    if (journal == nullptr || counterparties == nullptr) return 0;
    JournalQuery& balances = queries[1] = MakeJrnAcnDtSQL();
    JournalQuery& days = queries[2] = MakeJrnAcnCDSQL();
    // The null tests must stay first, as both pointers are dereferenced after them. OpenBalances
    // has put dateIn back by the time the later statements run.
    if (balances == nullptr || days == nullptr || OpenBalances(*balances, firstPeriod) == 0 || OpenJrnAcnCD(*days) == 0)
        return 0;
    if (counterparties->Execute() == 0) return 0;
    const JournalParams& p = g_journalParams;
    const JournalRun run{{request.currency, p.national, f_GetAccMn_(p.national), quotationType},
                         p.dateIn,
                         p.dateOut,
                         firstPeriod,
                         balances->DataSet(),
                         days->DataSet()};
    g_journalTotals.valCur = kRateOne;
    // A local sum keeps a stopped or overflowing build from adding part of its amounts to
    // g_journalTotals.
    JournalTotals totals{};
    if (FillJournal(journal, counterparties->DataSet(), run, limits, totals) == RowsEnd::kStopped) return 0;
    JournalTotals& kept = g_journalTotals;
    kept.balDt += totals.balDt;
    kept.balKt += totals.balKt;
    kept.balIncS += totals.balIncS;
    kept.obrIncS += totals.obrIncS;
    kept.obrOutS += totals.obrOutS;
    kept.balOutS += totals.balOutS;
    if (request.counterparty == 0) {
        rt::XTop(journal);
        rt::XNext(journal);
    }
    return 1;
}

}  // namespace

int BuildJrnCnt(TableDescr* journal, const JournalRequest& request, JournalLimits limits, int16_t quotationType) {
    if (journal != nullptr && rt::XIsOpen(journal) == 0 && rt::XOpenEx(journal, 2) == 0) return 0;
    // Empties the table first, so that a repeated build does not add to old rows.
    rt::XDeleteAll(journal);
    // Declared outside the try block so that the statements can still be deleted after an
    // overflow, when built stays 0.
    JournalQuery queries[3];
    int built = 0;
    try {
        built = Build(journal, request, limits, quotationType, queries);
    } catch (const std::overflow_error&) {
        VELTA_REPORT("BuildJrnCnt", rt::kReportAlways)("Журнал взаиморасчетов", "Сумма вне диапазона");
    }
    for (JournalQuery& query : queries) DeleteJrnQuery(query);
    if (built == 0) rt::XDeleteAll(journal);
    return built;
}

// Acts on g_jrnCntTable, whichever table was passed to BuildJrnCnt, and does nothing when it is
// already closed.
void CloseJrnCnt() {
    if (rt::XIsOpen(&g_jrnCntTable) != 0) rt::XClose(&g_jrnCntTable);
}

}  // namespace velta::brasko
