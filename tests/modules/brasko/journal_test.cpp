// The settlements journal on a small fixture. National currency 1 (2 decimals); the first
// accounting period 1 January 2026; the period March 2026. Counterparty 41 shipped 2,400.00 in
// February, paid 900.00 on 10 March and shipped 350.00 on 30 March; 42 paid 500.00 on 5 March;
// 43 moves only after the period; 44 is deleted; 45 moves on site 2; 46 and 47 sit ten and eleven
// group levels below group 100. 41 is in group 7 ("G1", under 5 "ROOT"), 42 in group 8 ("G2",
// under 7).
#include <string>
#include <vector>

#include "brasko_fixture.h"
#include "journal_exports.h"
#include "table_definition.h"
#include "velta/abi/procs/kavune.h"

namespace velta::test {
namespace {

namespace test_settlements_journal = decl::test_settlements_journal;
using JournalRequest = ::velta::brasko::JournalRequest;
using JournalRow = ::velta::brasko::JournalRow;

// Sums are integers with kMicro to the whole unit, so 240000 * kCent is 2,400.00.
constexpr int64_t kCent = kMicro / 100;

// KAVUNE's user-break test: the user stops when the test says so.
bool g_stop = false;
// A plain function can't carry state, so the answer comes from the global. It outlives a test,
// which is why a test that uses it sets it to false first. A nonzero answer stops the build.
int StopWhenTold(uint32_t, int) { return g_stop ? 1 : 0; }

// Seeds one set of counterparties and movements for the tests below, which add to it or alter it
// before they build. The helpers reach the journal only through the module's exported procedures,
// so a test builds first and then reads the rows.
class JournalTest : public BraskoTest {
protected:
    // Station 3 is mapped to site 1 in ListSte and station 4 to site 2. This decides which
    // movements count when sites are separated, and which TempDocS rows belong to the caller.
    void Configure(host::HostConfig& config) override { config.station = 3; }
    void SetUp() override {
        Start(1, "TestSettlementsJournal");
        Host().systemInfo().nationalCurrency = 1;
        // Some rows are here to be passed over: the branch 'Склад' is not the main one, so its
        // address must not show up, and counterparty 44 is marked deleted.
        Database().Execute(
            "INSERT INTO AccPeriod (Prd_Kind, Prd_Dat) VALUES (6, '2026-01-01');"
            "INSERT INTO SVal (Val_Cd, Val_Nm, Val_Mn) VALUES (1, 'гривня', 2), (2, 'доллар', 2), (3, 'евро', 2);"
            "INSERT INTO PtnGrpK (PtnGrpk_Rcd, PtnGrpk_RCDP, PtnGrp_Cdk) VALUES (5, 0, 'ROOT'), (7, 5, 'G1'),"
            " (8, 7, 'G2');"
            "INSERT INTO PtnRk (Ptn_Rcd, Ptn_Cd, Ptn_NmSh, Ptn_CdSrt, Ptn_CdRgn, Ptn_Opl, Ptn_RcdAgn, Ptn_Del,"
            " PtnGrpk_Rcd) VALUES (41, 'К41', 'Альфа', '01', 3, 1, 9, 0, 7), (42, 'К42', 'Бета', '02', 4, 2, 0, 0, 8),"
            " (43, 'К43', 'Гамма', '03', 3, 1, 0, 0, 7), (44, 'К44', 'Дельта', '04', 3, 1, 0, 1, 7),"
            " (45, 'К45', 'Эпсилон', '05', 3, 1, 0, 0, 7), (46, 'К46', 'Дзета', '06', 3, 1, 0, 0, 110),"
            " (47, 'К47', 'Эта', '07', 3, 1, 0, 0, 111);"
            "INSERT INTO PtnFilK (Ptn_Rcd, Filia_Main, Filia_Adr, Filia_Phn) VALUES (41, 0, 'Склад', '1'),"
            " (41, 1, 'Киев', '222-33-44');"
            "INSERT INTO ptnschk (ptn_rcd, PtnSch_Nsc, PtnSch_Main, PtnSch_BCd) VALUES (41, '2600123', 1, 300);"
            "INSERT INTO Bank (Bank_Rcd, Bank_Nm, Bank_Bik, Bank_KorShc) VALUES (300, 'Банк', '300001', '3200');"
            "INSERT INTO ListSte (ListSte_Station, ListSte_CdSte) VALUES (3, 1), (4, 2);");
        // Builds a chain in which the parent of each group is the number before it. Group 110 is
        // therefore ten levels below 100 and group 111 eleven, which puts 46 just inside the depth
        // a group filter reaches and 47 just outside it.
        for (int level = 101; level <= 111; ++level)
            Database().Execute("INSERT INTO PtnGrpK (PtnGrpk_Rcd, PtnGrpk_RCDP, PtnGrp_Cdk) VALUES (" +
                               std::to_string(level) + ", " + std::to_string(level - 1) + ", 'L" +
                               std::to_string(level) + "')");
        Database().Execute("INSERT INTO PtnGrpK (PtnGrpk_Rcd, PtnGrpk_RCDP, PtnGrp_Cdk) VALUES (100, 0, 'TOP')");
        // Movement is declared further down, which is fine because member function bodies see the
        // complete class. The fields unpack in declaration order, so a change to the struct must
        // be matched here.
        for (auto [counterparty, date, direction, kind, sum, site] :
             {Movement{41, "2026-02-15", 1, 0, 2400, 1}, Movement{41, "2026-03-10", 0, 1, 900, 1},
              Movement{41, "2026-03-30", 1, 0, 350, 1}, Movement{42, "2026-03-05", 0, 1, 500, 1},
              Movement{43, "2026-04-01", 1, 0, 70, 1}, Movement{44, "2026-03-05", 1, 0, 80, 1},
              Movement{45, "2026-03-05", 1, 0, 90, 2}, Movement{46, "2026-03-05", 1, 0, 10, 1},
              Movement{47, "2026-03-05", 1, 0, 20, 1}})
            AddMovement(counterparty, date, direction, kind, sum, site);
    }

    struct Movement {
        int counterparty;
        const char* date;
        int direction;  // 0 incoming, 1 outgoing
        int kind;       // 0 shipment, 1 payment
        double sum;
        int site;
    };

    // The defaults describe an ordinary movement on site 1 in the national currency at rate 1.
    // Type 3 marks an opening entry.
    void AddMovement(int counterparty, const std::string& date, int direction, int kind, double sum, int site = 1,
                     int currency = 1, double rate = 1, int type = 1) {
        // The placeholders are numbered and don't follow the column order at the end: type is ?9
        // and stands before the site, ?8. Bind by number, not by position.
        storage::Statement insert = Database().Prepare(
            "INSERT INTO AccPlt (AccPlt_RcdCnt, AccPlt_Dat, AccPlt_Mov, AccPlt_VarDoc, AccPlt_Sm, AccPlt_Val,"
            " AccPlt_ValCur, AccPlt_Type, AccPlt_CdDoc, AccPlt_CdSte) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?9, 1, ?8)");
        insert.Bind(1, int64_t{counterparty}).Bind(2, date).Bind(3, int64_t{direction}).Bind(4, int64_t{kind});
        insert.Bind(5, sum).Bind(6, int64_t{currency}).Bind(7, rate).Bind(8, int64_t{site}).Bind(9, int64_t{type});
        insert.Step();
    }

    // The request starts zeroed, which leaves the group, counterparty and region filters off. A
    // test sets only the filter it is about.
    static JournalRequest March(uint8_t currency = 1) {
        JournalRequest request{};
        request.start = Day(1, 3, 2026);
        request.end = Day(31, 3, 2026);
        request.currency = currency;
        return request;
    }

    // Answers 1 for a finished build and 0 for one that was stopped or failed. Null limits leave
    // the balances unrestricted, and the quotation type is fixed at 0, the type the rates in these
    // tests are stored under.
    int Build(const JournalRequest& request, const MeroFD* lower = nullptr, const MeroFD* upper = nullptr) {
        return Call<test_settlements_journal::f_BuildJrnCnt_>(&request, lower, upper, int16_t{0});
    }

    std::vector<JournalRow> Rows() {
        std::vector<JournalRow> rows(64);
        // The procedure reports no more rows than the capacity it was given, so this resize only
        // ever shrinks the vector. A fixture with more than 64 rows would be cut off here.
        rows.resize(static_cast<size_t>(
            Call<test_settlements_journal::f_JournalRows_>(rows.data(), static_cast<int>(rows.size()))));
        return rows;
    }

    std::vector<int32_t> Counterparties() {
        std::vector<int32_t> ids;
        for (const JournalRow& row : Rows()) ids.push_back(row.cntRcd);
        return ids;
    }

    // TempDocS as "station type counterparty" lines, with "code name opening incoming outgoing
    // closing" where the journal wrote them.
    std::vector<std::string> TempRows() {
        // Joining with NULL gives NULL in SQL, so a row without the journal's text fields loses
        // its whole tail and COALESCE turns that into an empty string. A seeded row thus reads "3
        // 70 998" rather than ending in zero sums, which printf alone would produce.
        storage::Statement rows = Database().Prepare(
            "SELECT TDocS_Station || ' ' || TDocS_TypHdr || ' ' || TDocS_Rcd || COALESCE(' ' || TDocS_FldStr1 || ' ' ||"
            " TDocS_FldStr2 || printf(' %.2f %.2f %.2f %.2f', TDocS_UserSum1, TDocS_UserSum2, TDocS_UserSum3,"
            " TDocS_UserSum4), '') FROM TempDocS ORDER BY bookmark");
        std::vector<std::string> lines;
        while (rows.Step()) lines.push_back(std::get<std::string>(rows.Column(0)));
        return lines;
    }
};

TEST_F(JournalTest, CounterpartyRowHasItsBalancesTurnoversDaysAndDebt) {
    ASSERT_EQ(Build(March()), 1);
    const std::vector<JournalRow> rows = Rows();
    // 43 is absent because its only movement is on 1 April, and 44 because it is deleted. 45 stays
    // although it moves on site 2, since sites are not separated here.
    ASSERT_EQ(Counterparties(), (std::vector<int32_t>{41, 42, 45, 46, 47}));
    const JournalRow& row = rows[0];
    // The February shipment lies before the period, so it forms the opening balance and not the
    // turnover.
    EXPECT_EQ(row.balInc, 2400 * kMicro);
    EXPECT_EQ(row.obrInc, 900 * kMicro);
    EXPECT_EQ(row.obrOut, 350 * kMicro);
    // Outgoing adds to the balance and incoming takes from it: 2400 + 350 - 900 = 1850.
    EXPECT_EQ(row.balOut, 1850 * kMicro);
    EXPECT_EQ(row.smInc, 900 * kMicro);
    EXPECT_EQ(row.smOut, 350 * kMicro);
    EXPECT_EQ(row.datDt, Day(30, 3, 2026));  // the balance is a debit on every movement day
    // The balance runs 2400, 1500, 1850 and is at no point a credit, so the credit day stays 0.
    EXPECT_EQ(row.datKt, 0);
    // The late shipment is taken off the closing balance: 1850 - 350 = 1500.
    EXPECT_EQ(row.balDebt, 1500 * kMicro);  // 30 March is within the last three days
    EXPECT_EQ(row.datOtg, Day(30, 3, 2026));
    EXPECT_EQ(row.datPay, Day(10, 3, 2026));
    EXPECT_STREQ(row.cntCd, "К41");
    EXPECT_STREQ(row.cntNm, "Альфа");
    EXPECT_STREQ(row.cntGrp, "G1");
    // Two branches are stored for 41; the address and telephone come from the one with Filia_Main
    // 1.
    EXPECT_STREQ(row.cntAdr, "Киев");
    EXPECT_STREQ(row.cntTel, "222-33-44");
    EXPECT_STREQ(row.cntSch, "2600123");
    EXPECT_STREQ(row.cntBNm, "Банк");
    EXPECT_STREQ(row.cntBBik, "300001");
    EXPECT_STREQ(row.cntBCSch, "3200");
    EXPECT_EQ(row.agnRcd, 9);
    // 42 has no opening balance and only pays, so its closing balance is negative, the credit day
    // is set and the debit day is 0. The payment of 5 March is too early to alter the debt, which
    // equals the balance.
    const JournalRow& credit = rows[1];
    EXPECT_EQ(credit.balOut, -500 * kMicro);
    EXPECT_EQ(credit.datKt, Day(5, 3, 2026));
    EXPECT_EQ(credit.datDt, 0);
    EXPECT_EQ(credit.balDebt, -500 * kMicro);
    EXPECT_EQ(credit.balInc, 0);
}

// Before the first period only opening entries (type 3) count; the period starts at the first period.
TEST_F(JournalTest, BeforeTheFirstPeriodOnlyOpeningEntriesCount) {
    // These two entries differ in type as well as in amount. If the ordinary one of 7,000.00 were
    // counted, it would show at once in the opening balance.
    AddMovement(41, "2025-12-20", 1, 0, 100, 1, 1, 1, 3);
    AddMovement(41, "2025-12-21", 1, 0, 7000);
    const struct {
        const char* what;
        uint16_t start;
    } cases[] = {{"a start before the first period", Day(1, 12, 2025)}, {"no start", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        JournalRequest request = March();
        request.start = c.start;
        ASSERT_EQ(Build(request), 1);
        const JournalRow row = Rows()[0];
        // Only the type 3 entry of 100.00 makes up the opening balance.
        EXPECT_EQ(row.balInc, 100 * kMicro);
        // The period now begins on 1 January, so the February shipment moves from the opening
        // balance into the turnover: 2400 + 350 = 2750.
        EXPECT_EQ(row.obrOut, 2750 * kMicro);
        EXPECT_EQ(row.obrInc, 900 * kMicro);
        // 100 + 2750 - 900 = 1950.
        EXPECT_EQ(row.balOut, 1950 * kMicro);
        EXPECT_EQ(row.datDt, Day(30, 3, 2026));
    }
}

TEST_F(JournalTest, OnlyAMovementUpToThreeDaysBeforeTheEndMovesTheDebt) {
    // With the period ending on 31 March, the days that count as late are 29, 30 and 31 March. A
    // shipment on the 28th stays in the debt, giving 1850, while one on the 29th is taken off,
    // giving 1500.
    const struct {
        const char* day;
        int64_t debt;
    } cases[] = {{"2026-03-28", 1850}, {"2026-03-29", 1500}, {"2026-03-31", 1500}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.day);
        // No other movement in the fixture has the amount 350, so this removes just the shipment
        // of 41, whether seeded or left by the previous case.
        Database().Execute("DELETE FROM AccPlt WHERE AccPlt_Sm = 350");
        AddMovement(41, c.day, 1, 0, 350);
        ASSERT_EQ(Build(March()), 1);
        EXPECT_EQ(Rows()[0].balDebt, c.debt * kMicro);
    }
}

TEST_F(JournalTest, FiltersGroupsSitesAndLimitsChooseTheCounterparties) {
    int64_t lower = 0;
    int64_t upper = 0;
    // The fields are given the addresses of the two variables, so assigning to the variables in
    // the loop changes the limits without making new fields.
    MeroFD lowerField = ob::StoredField("tLower", nullptr, &lower, ob::kSum);
    MeroFD upperField = ob::StoredField("tUpper", nullptr, &upper, ob::kSum);
    // A group brings in the groups below it: "G1" finds 41 and 45 directly and 42 through "G2". An
    // unknown code selects nobody instead of dropping the filter.
    const struct {
        const char* what;
        const char* group;
        bool multiSite;
        int32_t counterparty, region;
        int64_t lower, upper;  // whole units, 0 not set
        std::vector<int32_t> expected;
    } cases[] = {
        {"all", "", false, 0, 0, 0, 0, {41, 42, 45, 46, 47}},
        {"group with its subgroup", "G1", false, 0, 0, 0, 0, {41, 42, 45}},
        {"subgroup", "G2", false, 0, 0, 0, 0, {42}},
        {"ten levels down but not eleven", "TOP", false, 0, 0, 0, 0, {46}},
        {"unknown group", "NONE", false, 0, 0, 0, 0, {}},
        {"the station's sites", "", true, 0, 0, 0, 0, {41, 42, 46, 47}},
        {"group and sites", "G1", true, 0, 0, 0, 0, {41, 42}},
        {"one counterparty", "", false, 42, 0, 0, 0, {42}},
        {"region", "", false, 0, 4, 0, 0, {42}},
        {"lower limit", "", false, 0, 0, 50, 2000, {41, 45}},
        {"upper limit", "", false, 0, 0, -1000, 15, {42, 46}},
        {"between", "", false, 0, 0, -100, 1900, {41, 45, 46, 47}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The setting belongs to the host and lasts beyond one case, so it is written both ways.
        // With it on, 45 drops out because its only movement is on site 2.
        Host().systemInfo().multiSite = c.multiSite ? 1 : 0;
        JournalRequest request = March();
        request.groupCode = c.group;
        request.counterparty = c.counterparty;
        request.region = c.region;
        // The limits apply to the closing balance, which is 1850 for 41, -500 for 42, 90 for 45,
        // 10 for 46 and 20 for 47. The range 50 to 2000 therefore keeps 41 and 45, and -1000 to 15
        // keeps 42 and 46.
        lower = c.lower * kMicro;
        upper = c.upper * kMicro;
        // Two zeros stand for no limits, and null fields are passed then. Passing the fields with
        // zeros would leave it to the build to read them as a range.
        const bool limited = c.lower != 0 || c.upper != 0;
        ASSERT_EQ(Build(request, limited ? &lowerField : nullptr, limited ? &upperField : nullptr), 1);
        EXPECT_EQ(Counterparties(), c.expected);
    }
}

TEST_F(JournalTest, TotalsAddTheRowsRounded) {
    ::velta::brasko::JournalTotals& totals = *Call<test_settlements_journal::f_JournalTotals_>();
    // This is the module's own structure and not a copy. Clearing it first ensures that the
    // figures checked below come from this build.
    totals = {};
    ASSERT_EQ(Build(March()), 1);
    // Closing balances are split by sign: debits add up to 1970 here, and the one credit goes into
    // the next total as a positive 500.
    EXPECT_EQ(totals.balDt, (1850 + 90 + 10 + 20) * kMicro);
    EXPECT_EQ(totals.balKt, 500 * kMicro);
    EXPECT_EQ(totals.balIncS, 2400 * kMicro);
    // The 900.00 paid by 41 and the 500.00 paid by 42.
    EXPECT_EQ(totals.obrIncS, 1400 * kMicro);
    EXPECT_EQ(totals.obrOutS, (350 + 90 + 10 + 20) * kMicro);
    // The net closing total keeps the signs: 1970 - 500 = 1470.
    EXPECT_EQ(totals.balOutS, (1850 - 500 + 90 + 10 + 20) * kMicro);
    EXPECT_EQ(totals.valCur, 100000000);
}

// Counterparty 51 ships 100.00 in the national currency on 10 March, 50.00 of currency 2 at 40 on
// 12 March (2,000.00 national) and 10.00 of currency 3 at 30 on 12 March (300.00 national).
TEST_F(JournalTest, CurrencyRulesAsOneTable) {
    Database().Execute(
        "INSERT INTO PtnRk (Ptn_Rcd, Ptn_Cd, Ptn_NmSh, Ptn_CdSrt, Ptn_Del) VALUES (51, 'К51', 'В', '51', 0)");
    AddMovement(51, "2026-03-10", 1, 0, 100);
    AddMovement(51, "2026-03-12", 1, 0, 50, 1, 2, 40);
    AddMovement(51, "2026-03-12", 1, 0, 10, 1, 3, 30);
    // In the national case 100 + 50 * 40 + 10 * 30 = 2400.00, and the stored rate of 5 for
    // currency 1 must have no effect. In the foreign case the 50.00 already in currency 2 is taken
    // as it is. The 100.00 of 10 March is divided by 40, the rate in force since 1 March, and the
    // 300.00 of 12 March by 50, the rate since 11 March: 50.00 + 2.50 + 6.00.
    const struct {
        const char* what;
        uint8_t currency;
        const char* rates;  // of currency 2, quotation type 0
        int64_t outgoing;   // cents
    } cases[] = {
        {"national: own amounts and equivalents, nothing divided", 1, "(1, 0, '2026-01-01', 5)", 240000},
        {"foreign: national amounts divided by the day's rate", 2, "(2, 0, '2026-03-01', 40), (2, 0, '2026-03-11', 50)",
         5000 + 250 + 600},
        {"a missing rate counts as 1", 2, "(9, 0, '2026-03-01', 40)", 5000 + 10000 + 30000},
        {"a zero rate gives 0", 2, "(2, 0, '2026-03-01', 0)", 5000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The delete in front keeps the rates of one case from reaching the next. The third case
        // depends on this, since it needs currency 2 to have no rate at all.
        Database().Execute(
            std::string("DELETE FROM ValCurs; INSERT INTO ValCurs (Curs_Val, Curs_Type, Curs_Dat, Curs_Rate) VALUES ") +
            c.rates);
        JournalRequest request = March(c.currency);
        // With a single counterparty selected, the first row is known to be that of 51.
        request.counterparty = 51;
        ASSERT_EQ(Build(request), 1);
        ASSERT_EQ(Counterparties(), std::vector<int32_t>{51});
        EXPECT_EQ(Rows()[0].obrOut, c.outgoing * kCent);
        EXPECT_EQ(Rows()[0].smOut, c.outgoing * kCent);
    }
}

TEST_F(JournalTest, AnAmountPastTheRangeIsToldAndBuildsNothing) {
    Database().Execute(
        "INSERT INTO PtnRk (Ptn_Rcd, Ptn_Cd, Ptn_CdSrt, Ptn_Del) VALUES (52, 'К52', '52', 0);"
        "INSERT INTO ValCurs (Curs_Val, Curs_Type, Curs_Dat, Curs_Rate) VALUES (2, 0, '2026-01-01', 0.00000001)");
    // Divided by a rate of 0.00000001, 100,000.00 becomes 10,000,000,000,000 units. With six
    // decimals that is 10 to the 19th, more than a signed 64-bit integer holds.
    AddMovement(52, "2026-03-10", 1, 0, 100000);
    JournalRequest request = March(2);
    request.counterparty = 52;
    EXPECT_EQ(Build(request), 0);
    EXPECT_TRUE(Rows().empty());
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].title, "Журнал взаиморасчетов");
    // Only the text before the first blank line is compared, so the details after it may change
    // freely.
    EXPECT_EQ(Boxes()[0].text.substr(0, Boxes()[0].text.find("\n\n")), "Сумма вне диапазона");
}

TEST_F(JournalTest, ScriptProcedureReplacesTheStationsRowsOfType71) {
    // One row is the station's own of type 71 and must go. The others differ from it in type or in
    // station, and must survive each of the runs below.
    Database().Execute(
        "INSERT INTO TempDocS (TDocS_Station, TDocS_TypHdr, TDocS_Rcd) VALUES (3, 71, 999), (3, 70, 998),"
        " (4, 71, 997)");
    // The procedure takes the currency through a char pointer, and the char holds the code 1
    // itself, not the digit '1'.
    const char national = 1;
    EXPECT_EQ(
        Call<test_settlements_journal::f_FillObrAccPltCnt_>(Day(1, 3, 2026), Day(31, 3, 2026), &national, int16_t{0}),
        0);
    EXPECT_EQ(TempRows(), (std::vector<std::string>{
                              "3 70 998", "4 71 997", "3 71 41 К41 Альфа 2400.00 900.00 350.00 1850.00",
                              "3 71 42 К42 Бета 0.00 500.00 0.00 -500.00", "3 71 45 К45 Эпсилон 0.00 0.00 90.00 90.00",
                              "3 71 46 К46 Дзета 0.00 0.00 10.00 10.00", "3 71 47 К47 Эта 0.00 0.00 20.00 20.00"}));
    // Another period replaces the station's rows.
    EXPECT_EQ(
        Call<test_settlements_journal::f_FillObrAccPltCnt_>(Day(1, 2, 2026), Day(28, 2, 2026), &national, int16_t{0}),
        0);
    // For February the shipment of 41 is turnover and no longer an opening balance. The other
    // counterparties have no movement up to the end of that month and get no row.
    EXPECT_EQ(TempRows(),
              (std::vector<std::string>{"3 70 998", "4 71 997", "3 71 41 К41 Альфа 0.00 0.00 2400.00 2400.00"}));
    // A period without movements leaves the station none.
    EXPECT_EQ(
        Call<test_settlements_journal::f_FillObrAccPltCnt_>(Day(1, 1, 2026), Day(31, 1, 2026), &national, int16_t{0}),
        0);
    // An empty result still clears what the February run wrote.
    EXPECT_EQ(TempRows(), (std::vector<std::string>{"3 70 998", "4 71 997"}));
}

TEST_F(JournalTest, StoppedBuildAnswers0AndLeavesNoRows) {
    Database().Execute("DELETE FROM TempDocS");
    // Adds twelve counterparties with a movement in March, so a full run writes 5 + 12 = 17 rows.
    for (int counterparty = 60; counterparty < 72; ++counterparty) {
        Database().Execute("INSERT INTO PtnRk (Ptn_Rcd, Ptn_Cd, Ptn_CdSrt, Ptn_Del) VALUES (" +
                           std::to_string(counterparty) + ", 'К', '" + std::to_string(counterparty) + "', 0)");
        AddMovement(counterparty, "2026-03-05", 1, 0, 1);
    }
    // The module keeps the procedure it resolved first: the stand-in is in place before.
    g_stop = false;
    Host().linker().HostModule("KAVUNE").Replace<decl::kavune::s_CheckUserBreak_>(StopWhenTold);
    const char national = 1;
    // A complete run comes first, so that there are rows for the stopped run to remove.
    Call<test_settlements_journal::f_FillObrAccPltCnt_>(Day(1, 3, 2026), Day(31, 3, 2026), &national, int16_t{0});
    ASSERT_EQ(TempRows().size(), 17u);
    g_stop = true;
    EXPECT_EQ(Build(March()), 0);
    EXPECT_TRUE(Rows().empty());
    // The procedure answers 0 after a full run as well, so the result can't tell a stop from a
    // success. The empty table checked next does.
    EXPECT_EQ(
        Call<test_settlements_journal::f_FillObrAccPltCnt_>(Day(1, 3, 2026), Day(31, 3, 2026), &national, int16_t{0}),
        0);
    EXPECT_TRUE(TempRows().empty());
}

TEST_F(JournalTest, FailedBuildAnswers0AndLeavesNoRows) {
    const char national = 1;
    // Leaves five rows behind, which the failing run below has to clear.
    Call<test_settlements_journal::f_FillObrAccPltCnt_>(Day(1, 3, 2026), Day(31, 3, 2026), &national, int16_t{0});
    ASSERT_EQ(TempRows().size(), 5u);
    // The journal's query reads PtnFilK, so renaming the table makes the statement itself fail.
    Database().Execute("ALTER TABLE PtnFilK RENAME TO PtnFilKGone");
    EXPECT_EQ(Build(March()), 0);
    // The boxes are counted before the script procedure runs a failing build of its own.
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text.substr(0, Boxes()[0].text.find("\n\n")),
              "SQL statement JrnCntSQL failed:\nno such table: PtnFilK");
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ(
        Call<test_settlements_journal::f_FillObrAccPltCnt_>(Day(1, 3, 2026), Day(31, 3, 2026), &national, int16_t{0}),
        0);
    // The rows of the earlier run are gone even though the new build produced nothing to replace
    // them.
    EXPECT_TRUE(TempRows().empty());
}

TEST_F(JournalTest, DictionariesPublishTheJournalsFields) {
    // The expected entry count is repeated in the cases that share a dictionary. "JrnCnt" is a
    // table entry, so its type, length and decimals are placeholders that are not compared.
    const struct {
        int which;
        const char* name;
        size_t entries;
        const char* field;
        uint32_t type;
        uint16_t length;
        uint8_t decimals;
    } cases[] = {
        {0, "_JRN_SQL", 59, "JrnSQL_DateIn", kTypeDate, 0, 0},  {0, "_JRN_SQL", 59, "SQL_ValCur", kTypeSum, 0, 8},
        {1, "_JRN_ACN", 80, "JrnAcn_BalDebt", kTypeSum, 0, 6},  {1, "_JRN_ACN", 80, "JrnAcn_ValCur", kTypeSum, 0, 8},
        {1, "_JRN_ACN", 80, "JrnAcn_CntNm", kTypeText, 50, 0},  {1, "_JRN_ACN", 80, "JrnCnt", 0, 0, 0},
        {2, "_JRN_PAY", 41, "tmJrn_CntBBik", kTypeText, 10, 0}, {2, "_JRN_PAY", 41, "tmJrn_SmOutB", kTypeSum, 0, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        PIC* dictionary = Call<test_settlements_journal::f_JournalDictionary_>(c.which);
        ASSERT_NE(dictionary, nullptr);
        // The dictionary's own name is in slot 1. Its entries start at slot 2 and run up to a null
        // pointer, so the two leading slots are not part of the count.
        EXPECT_STREQ(dictionary[1]->name, c.name);
        size_t entries = 0;
        const FdHead* found = nullptr;
        for (PIC* entry = dictionary + 2; *entry != nullptr; ++entry, ++entries)
            if (std::string((*entry)->name) == c.field) found = *entry;
        EXPECT_EQ(entries, c.entries);
        ASSERT_NE(found, nullptr);
        EXPECT_NE(found->caption, nullptr);
        // A table entry is not a MeroFD, so it has to be left out before the cast below.
        if (found->kind == kFdTable) continue;
        const auto* field = static_cast<const MeroFD*>(found);
        EXPECT_EQ(field->type, c.type);
        EXPECT_EQ(field->length, c.length);
        EXPECT_EQ(field->decimals, c.decimals);
    }
}

}  // namespace
}  // namespace velta::test
