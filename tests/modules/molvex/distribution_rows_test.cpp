// The rows of a distribution in the workstation's working rows: a typed sub-code row rolled up
// into its parent, the edit checks, the distribution methods, the header's total and the save.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/linker.h"
#include "distribution_header.h"
#include "estimates/exports.h"
#include "molvex_fixture.h"
#include "norgai/distribution_editor.h"
#include "routines_exports.h"
#include "velta/abi/procs/kavune.h"
#include "velta/abi/procs/maltorn_tables.h"
#include "velta/abi/procs/peldor.h"

namespace velta::test {
namespace {

namespace routines = decl::test_molvex_routines;

// Sums are whole numbers of millionths: 45.50 is 45500000.
constexpr int64_t kUnit = 1000000;
constexpr int32_t kHeader = 10;

// Makes row 102 the only posted one, whatever document or record is asked for.
int PostedRow102(int16_t, int32_t, int, int, int32_t row) { return row == 102 ? 1 : 0; }
// Marks organisation 8 as belonging to another site. The seeded rows all use 7, so just the rows
// built with 8 meet this refusal.
uint8_t ForeignOrganisation8(int32_t organisation) { return organisation == 8 ? 1 : 0; }

// The value lists the window's choice controls were given: control, list, parameter, field.
std::vector<std::string> g_valueLists;
// Takes the place of KAVUNE's call that adds an item to a choice control. It answers 1 for each
// item, so the window goes on building itself, and notes only items of kind 3.
int AddValueList(int, uint32_t control, int kind, const char* item, MeroFD* field, int) {
    if (kind != 3) return 1;
    // For kind 3 the text pointer really points to a ValueListItem. Reading it this way for any
    // other kind would misread plain text, hence the check before it.
    const auto* list = reinterpret_cast<const network::ValueListItem*>(item);
    // The base 0x6000000 is taken off the control number, so 0x600000C is noted as 12.
    g_valueLists.push_back(std::to_string(control - 0x6000000) + " " + std::to_string(list->list) + " " +
                           std::to_string(list->parameter) + " " + field->name);
    return 1;
}

// parRcd is the number of the saved row behind the working row, with 0 for one never saved, and
// not the row of the parent KEKV. The value-initialised struct leaves the note as an empty string
// and the remaining fields at 0.
network::DistrWorkingRow Working(int32_t rcd, int64_t parRcd, int32_t kekv, int64_t sum, int32_t org = 7) {
    network::DistrWorkingRow row{};
    row.rcd = rcd;
    row.parRcd = parRcd;
    row.kekv = kekv;
    row.kpkv = 5;
    row.org = org;
    row.sum = sum;
    return row;
}

// KEKV 2210 (40) with the sub-codes 2211 (41) and 2212 (42); 2250 (50) and 2260 (51) stand alone.
// Distribution 10 of the firm's organisation 7 (net code 12345) has saved rows 100 (2210, 20.00),
// 101 (2211, 20.00), 102 (2250, 300.00, paid by flow 700 and posted); its working rows on station
// 1 are 1 to 4 over them and 5 for 2260, not saved yet; station 2 has a row of its own.
class DistributionRowsTest : public RoutinesTest {
protected:
    // PELDOR and Tervane are replaced before the rows are seeded, so each test sees row 102 as
    // posted and organisation 8 as foreign from its first call.
    void SetUp() override {
        RoutinesTest::SetUp();
        Host().linker().HostModule("PELDOR").Replace<decl::peldor::f_Entry_GetDocSttEx_>(PostedRow102);
        Host().linker().HostModule("Tervane").Replace<decl::tervane::AccCompare_>(ForeignOrganisation8);
        // The stored total 340.00 is 20 + 20 + 300 and counts sub-code 2211 on top of its parent
        // 2210. The routines leave sub-codes out and get 320.00, so a total that was recomputed
        // can be told from one left as it was.
        Execute(
            "INSERT INTO payek (PayEK_Rcd, PayEK_RcdSCRK, PayEK_RcdPar, payek_cd) VALUES (40, 0, 0, '2210'),"
            " (41, 40, 40, '2211'), (42, 40, 40, '2212'), (50, 0, 0, '2250'), (51, 0, 0, '2260');"
            "INSERT INTO CrtFrm1 (CrtFrm_Rcd, CrtFrm_OKPO) VALUES (1, '111');"
            "INSERT INTO KshOrg (KshOrg_Rcd, KshOrg_KPOL, KshOrg_EDRPOU, KshOrg_DtBeg, KshOrg_DtEnd) VALUES"
            " (7, 12345, '111', '2020-01-01', '1876-12-31');"
            "INSERT INTO KshDistr (Distr_Rcd, Distr_Num, Distr_Dt, Distr_Sum, Distr_KRK) VALUES"
            " (10, '1', '2026-03-15', 340, 12345);"
            "INSERT INTO KshDstrDet (DstrDet_Rcd, DstrDet_DstrRcd, DstrDet_KEKVRcd, DstrDet_KPKVRcd, DstrDet_OrgRcd,"
            " DstrDet_KDBRcd, DstrDet_Sum, DstrDet_Cmt, DstrDet_Auto, DstrDet_KRK) VALUES"
            " (100, 10, 40, 5, 7, 0, 20, '', 0, 12345), (101, 10, 41, 5, 7, 0, 20, '', 0, 12345),"
            " (102, 10, 50, 5, 7, 0, 300, '', 0, 12345);"
            "INSERT INTO KshDistrInFlow (FlwDstr_Rcd, FlwDstr_DstrDetRcd, FlwDstr_FlowRcd) VALUES (1, 102, 700)");
        SeedWorkingRows();
    }
    // The working rows as the distribution's window finds them when it opens.
    void SeedWorkingRows() {
        // Row 6 of station 2 is marked as modified and points to the same saved row 101 with
        // 999.00. If a save did not keep to its own station, that sum would turn up in the saved
        // rows.
        Execute(
            "DELETE FROM KshTmpD;"
            "INSERT INTO KshTmpD (KshTmpD_Rcd, KshTmpD_Station, KshTmpD_TypDoc, KshTmpD_DocRcd, KshTmpD_ParRcd,"
            " KshTmpD_KEKVRcd, KshTmpD_KPKVRcd, KshTmpD_OrgRcd, KshTmpD_KDBRcd, KshTmpD_SumY, KshTmpD_Cmt,"
            " KshTmpD_Mod, KshTmpD_Mod2, KshTmpD_Auto) VALUES (1, 1, 3, 10, 100, 40, 5, 7, 0, 20, '', 0, 0, 0),"
            " (2, 1, 3, 10, 101, 41, 5, 7, 0, 20, '', 0, 0, 0), (3, 1, 3, 10, 0, 42, 5, 7, 0, 0, '', 0, 0, 0),"
            " (4, 1, 3, 10, 102, 50, 5, 7, 0, 300, '', 0, 0, 0), (5, 1, 3, 10, 0, 51, 5, 7, 0, 0, '', 0, 0, 0),"
            " (6, 2, 3, 10, 101, 41, 5, 7, 0, 999, '', 1, 0, 0)");
    }
    // Record, saved row, sum, modified, recomputed, automatic.
    std::vector<std::string> WorkingRows() {
        return Rows(
            "SELECT KshTmpD_Rcd, KshTmpD_ParRcd, printf('%.2f', KshTmpD_SumY), KshTmpD_Mod, KshTmpD_Mod2,"
            " KshTmpD_Auto FROM KshTmpD WHERE KshTmpD_Station = 1 ORDER BY 1",
            6);
    }
    std::vector<std::string> SavedRows() {
        // The row numbers are left out, since a new row gets its number during the save. The rows
        // of all headers are read, so this suits tests with header 10 alone.
        return Rows(
            "SELECT DstrDet_KEKVRcd, printf('%.2f', DstrDet_Sum), DstrDet_Auto, DstrDet_KRK, DstrDet_Cmt FROM"
            " KshDstrDet ORDER BY DstrDet_KEKVRcd",
            5);
    }
    std::string HeaderSum() { return Rows("SELECT printf('%.2f', Distr_Sum) FROM KshDistr", 1).at(0); }
    // The row is a copy because the routine takes a pointer to it, which lets callers pass a
    // temporary.
    void Write(network::DistrWorkingRow row) { Call<routines::f_DistrWriteRow_>(kHeader, &row); }
};

// A typed sub-code row is stored as modified, and its parent becomes the sum of its sub-codes:
// 30.00 + 0 after the first write, 30.00 + 45.50 = 75.50 after the second. The parent also gets
// the recomputed mark, which the typed rows do not. The total then takes the parent and the
// ordinary row, 75.50 + 300.00 = 375.50.
TEST_F(DistributionRowsTest, SubCodeRowsRollUpIntoTheirParentAndTheTotalLeavesThemOut) {
    EXPECT_EQ(Call<routines::f_DistrTotal_>(kHeader), 320 * kUnit) << "the saved sums of 2210 and 2250";
    Write(Working(2, 101, 41, 30 * kUnit));
    network::DistrWorkingRow typed = Working(3, 0, 42, 45500000);
    std::strcpy(typed.cmt, "note");
    Write(typed);
    EXPECT_EQ(WorkingRows(), (std::vector<std::string>{"1|100|75.50|1|1|0", "2|101|30.00|1|0|0", "3|0|45.50|1|0|0",
                                                       "4|102|300.00|0|0|0", "5|0|0.00|0|0|0"}));
    EXPECT_EQ(Call<routines::f_DistrTotal_>(kHeader), 375500000);
}

// Rows 100 and 101 are updated in place and row 5 is inserted with its note. Row 3, neither typed
// nor changed, is not stored at all.
TEST_F(DistributionRowsTest, SavingMergesTheModifiedRowsAndTheTotalTogether) {
    Write(Working(2, 101, 41, 30 * kUnit));
    network::DistrWorkingRow added = Working(5, 0, 51, 12 * kUnit);
    std::strcpy(added.cmt, "new");
    Write(added);
    ASSERT_TRUE(Call<routines::f_DistrSave_>(kHeader));
    EXPECT_EQ(SavedRows(), (std::vector<std::string>{"40|30.00|0|12345|", "41|30.00|0|12345|", "50|300.00|0|12345|",
                                                     "51|12.00|0|12345|new"}));
    // 30.00 + 300.00 + 12.00. Adding the changes to the stored 340.00 would give a different
    // figure, so the total is worked out anew.
    EXPECT_EQ(HeaderSum(), "342.00");
    const std::vector<std::string> numbers = Rows("SELECT DstrDet_Rcd FROM KshDstrDet WHERE DstrDet_KEKVRcd = 51", 1);
    ASSERT_EQ(numbers.size(), 1u);
    EXPECT_GT(std::stoll(numbers[0]), 0) << "the new row has the number the numbering gave it";
}

// Both rows arrive with saved number 0, so a number shared by the two would not leave two separate
// rows. The parent 2210 is saved as well, but under its old number 100, which the condition on
// numbers above 102 keeps out of the result.
TEST_F(DistributionRowsTest, RowsNeverSavedEachGetANumberOfTheirOwn) {
    Write(Working(3, 0, 42, 5 * kUnit));
    Write(Working(5, 0, 51, 12 * kUnit));
    ASSERT_TRUE(Call<routines::f_DistrSave_>(kHeader));
    EXPECT_EQ(Rows("SELECT DstrDet_KEKVRcd, printf('%.2f', DstrDet_Sum) FROM KshDstrDet WHERE DstrDet_Rcd > 102"
                   " ORDER BY DstrDet_Rcd",
                   2),
              (std::vector<std::string>{"42|5.00", "51|12.00"}));
}

TEST_F(DistributionRowsTest, ASaveThatFailsStoresNothing) {
    Write(Working(2, 101, 41, 30 * kUnit));
    // The header's total can no longer be written once its column has another name. The changed
    // rows belong to the same save, so they must go back to 20.00 along with it.
    Execute("ALTER TABLE KshDistr RENAME COLUMN Distr_Sum TO Distr_Sum_Gone");
    EXPECT_FALSE(Call<routines::f_DistrSave_>(kHeader));
    EXPECT_EQ(SavedRows(), (std::vector<std::string>{"40|20.00|0|12345|", "41|20.00|0|12345|", "50|300.00|0|12345|"}));
}

// Checks which refusal wins and what the user is told. An organisation of another site is refused
// without a word; a parent KEKV, a flow document and a posted row each have a message of their
// own. Language 1 gives the Russian texts and 2 the Ukrainian ones.
TEST_F(DistributionRowsTest, RowsThatMayNotBeEditedAreRefusedWithTheirMessage) {
    struct Case {
        const char* what;
        uint8_t language;
        network::DistrWorkingRow row;
        bool refused;
        std::vector<std::string> boxes;
    };
    const Case cases[] = {
        {"an ordinary row", 1, Working(2, 101, 41, 0), false, {}},
        {"another site's organisation", 1, Working(2, 101, 41, 0, 8), true, {}},
        {"a parent KEKV",
         1,
         Working(1, 100, 40, 0),
         true,
         {"Внимание! | КЕКВ имеет подчиненные записи. Данные должны вводиться по ним."}},
        {"a parent KEKV, Ukrainian",
         2,
         Working(1, 100, 40, 0),
         true,
         {"Увага! | КЕКВ мае підлеглі записи, Дані повинні вводитися по ним"}},
        {"a row with a flow document",
         1,
         Working(4, 102, 50, 0),
         true,
         {"Внимание! | Для данной строки создана банковская выписка!\r\nИзменение запрещено."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Host().systemInfo().language = c.language;
        // Boxes from the earlier cases stay in the list, so the comparison starts at this count.
        const size_t shown = BoxTexts().size();
        EXPECT_EQ(Call<routines::f_DistrEditRefused_>(kHeader, &c.row), c.refused);
        const std::vector<std::string> boxes = BoxTexts();
        EXPECT_EQ(std::vector<std::string>(boxes.begin() + static_cast<long>(shown), boxes.end()), c.boxes);
    }
    // Row 102 is both paid and posted, and while its flow link exists the flow document's message
    // is the one shown. With the link gone the posting alone must still refuse the row.
    Execute("DELETE FROM KshDistrInFlow");
    const network::DistrWorkingRow posted = Working(4, 102, 50, 0);
    EXPECT_TRUE(Call<routines::f_DistrEditRefused_>(kHeader, &posted));
    EXPECT_EQ(BoxTexts().back(), "Внимание! | Строка проведена в главную книгу.\r\nИзменение запрещено.");
    Host().systemInfo().language = 2;
    EXPECT_TRUE(Call<routines::f_DistrEditRefused_>(kHeader, &posted));
    EXPECT_EQ(BoxTexts().back(), "Увага! | Рядок проведена в головну книгу.\r\nРедагувати заборонено.");
}

TEST_F(DistributionRowsTest, AMethodSetsTheChangedRowsAndLeavesRefusedOnesAlone) {
    // After the row come the year's sum, what was distributed before, and the sum method 2 uses.
    // Method 1 at 50 percent gives (800 - 200) / 2 = 300.00.
    network::DistrMethodRow rows[] = {
        {Working(3, 0, 42, 0), 800 * kUnit, 200 * kUnit, 0},            // becomes 300.00
        {Working(4, 102, 50, 300 * kUnit), 1000 * kUnit, 0, 0},         // posted and paid: stays
        {Working(5, 0, 51, 300 * kUnit), 800 * kUnit, 200 * kUnit, 0},  // already 300.00
    };
    // The third row is compared by the sum passed in, 300.00, and not by the 0.00 in the table, so
    // it counts as unchanged and is not written. The parent follows row 3, 20.00 + 300.00 =
    // 320.00, and takes over the automatic mark.
    EXPECT_EQ(Call<routines::f_DistrApplyMethod_>(kHeader, 1, int64_t{50}, rows, 3u), 1);
    EXPECT_EQ(WorkingRows(), (std::vector<std::string>{"1|100|320.00|1|1|1", "2|101|20.00|0|0|0", "3|0|300.00|1|0|1",
                                                       "4|102|300.00|0|0|0", "5|0|0.00|0|0|0"}));
    // Method 2 works from the last field: 50 percent of 90.00 is 45.00. KEKV 2260 has no parent,
    // so nothing else changes.
    network::DistrMethodRow monthly[] = {{Working(5, 0, 51, 0), 0, 0, 90 * kUnit}};
    EXPECT_EQ(Call<routines::f_DistrApplyMethod_>(kHeader, 2, int64_t{50}, monthly, 1u), 1);
    EXPECT_EQ(WorkingRows().back(), "5|0|45.00|1|0|1");
    // Method 3 answers 0 for the same row that method 2 has just set.
    EXPECT_EQ(Call<routines::f_DistrApplyMethod_>(kHeader, 3, int64_t{50}, monthly, 1u), 0);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{}) << "the refused row is passed over silently";
}

// Only the sub-code row 2 gets its sum back, from saved row 101. The parent row 1 stays at 0.00,
// neither read from row 100 nor rolled up, and no row is marked as modified, so showing the grid
// alone gives a save nothing to do.
TEST_F(DistributionRowsTest, TheShownGridTakesTheSavedSumsOfSubCodes) {
    Execute("UPDATE KshTmpD SET KshTmpD_SumY = 0 WHERE KshTmpD_Rcd IN (1, 2)");
    Call<routines::f_DistrSubCodeSums_>(kHeader);
    EXPECT_EQ(WorkingRows(), (std::vector<std::string>{"1|100|0.00|0|0|0", "2|101|20.00|0|0|0", "3|0|0.00|0|0|0",
                                                       "4|102|300.00|0|0|0", "5|0|0.00|0|0|0"}));
}

// Another station draws the next cell number right after this one's and inserts its cell.
decl::maltorn::s_InsertRecordPrm_::Signature* g_numbering;
// The numbering hook is a plain function without access to the fixture, so it reaches the database
// through this pointer, set in SetUp.
storage::Connection* g_database;
// Draws the number through the original routine, then stores a foreign cell under the next one, as
// if another station had been quicker. The routine must therefore go on with the number it was
// given, for the largest number in the table is now not its own.
int NumberThenAnotherStation(TableDescr* table, const char* file, int line) {
    const int number = g_numbering(table, file, line);
    // Numbers drawn for other tables pass through untouched, and so does a failed draw, which is
    // not above 0.
    if (number > 0 && std::strcmp(table->name, "DstrDetCel") == 0)
        g_database->Execute("INSERT INTO DstrDetCel (DstrDetCel_Rcd, DstrDetCel_DetRcd, DstrDetCel_Col) VALUES (" +
                            std::to_string(number + 1) + ", 999, 13)");
    return number;
}

// The flag at the front of a row marks a sub-code. The two sub-codes add up to the parent in all
// five columns, such as 40 + 60 = 100, so counting them beside it would double the parent's share.
TEST_F(DistributionRowsTest, TheFooterLeavesSubCodesOutUnlessEveryRowIsOne) {
    const network::DistrFooterRow parent = {false, {100, 10, 1, 75, 15}};
    const network::DistrFooterRow first = {true, {40, 4, 0, 30, 6}};
    const network::DistrFooterRow second = {true, {60, 6, 1, 45, 9}};
    const network::DistrFooterRow other = {false, {8, 0, 0, 2, 6}};
    struct Case {
        const char* what;
        std::vector<network::DistrFooterRow> rows;
        std::vector<int64_t> totals;
    };
    // In the first case only the parent and the ordinary row count: 100 + 8, 10 + 0, 1 + 0, 75 + 2
    // and 15 + 6. In the second there is nothing but sub-codes, so leaving them out would show
    // zeros, and they are summed instead. No rows give zeros in all columns.
    const Case cases[] = {
        {"parents and ordinary rows", {parent, first, second, other}, {108, 10, 1, 77, 21}},
        {"sub-codes only", {first, second}, {100, 10, 1, 75, 15}},
        {"no rows", {}, {0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        std::vector<int64_t> totals(5);
        Call<routines::f_DistrTotals_>(c.rows.data(), static_cast<uint32_t>(c.rows.size()), totals.data());
        EXPECT_EQ(totals, c.totals) << c.what;
    }
}

// Adds the numbering hook to the seeded rows, and readers for the cells and their breakdowns. A
// cell ties a saved row and a column to a number, and the breakdown rows are filed under that
// number.
class DistributionCardsTest : public DistributionRowsTest {
protected:
    void SetUp() override {
        DistributionRowsTest::SetUp();
        // The original routine has to be looked up before the replacement below. Afterwards the
        // lookup could return the hook itself, which would then call itself without end.
        g_numbering = reinterpret_cast<decl::maltorn::s_InsertRecordPrm_::Signature*>(
            Host().linker().Find("MALTORN", "s_InsertRecordPrm_"));
        g_database = &Database();
        Host().linker().HostModule("MALTORN").Replace<decl::maltorn::s_InsertRecordPrm_>(NumberThenAnotherStation);
    }
    // The sum column is the default because it is the only one that has cards; a test of the
    // refusal names another.
    int Cards(const network::DistrWorkingRow& row, const char* column = "KshTmpD_SumY") {
        return Call<routines::f_DistrCards_>(kHeader, &row, column, int16_t{4});
    }
    // "cell|row|column" of each cell; "code|cell|card|sum" of each breakdown row.
    std::vector<std::string> Cells() {
        return Rows("SELECT DstrDetCel_Rcd, DstrDetCel_DetRcd, DstrDetCel_Col FROM DstrDetCel ORDER BY 1", 3);
    }
    std::vector<std::string> Breakdown() {
        // FinAnl_DocRcd holds the number of the cell and not of the distribution or its row.
        return Rows("SELECT FinAnl_CdDoc, FinAnl_DocRcd, FinAnl_RcdAnl, FinAnl_Sm FROM FinAnl ORDER BY 2, 3", 4);
    }
};

// Three calls that must end before the editor: a column other than the sum, a row with saved
// number 0, and an organisation of another site.
TEST_F(DistributionCardsTest, OnlyTheSumOfASavedRowHasCards) {
    // An edit is queued although none should be used. If one of the calls did open the editor,
    // this breakdown would be stored and the last check would find its cell.
    host::QueueDistributionEdit(1, {{7, 5.0}});
    EXPECT_EQ(Cards(Working(1, 100, 40, 0), "KshTmpD_Cmt"), 0);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Ошибка! | Текущая ячейка не является значением изменения суммы!"});
    EXPECT_EQ(Cards(Working(5, 0, 51, 0)), 0) << "a row never saved opens no editor";
    EXPECT_EQ(Cards(Working(2, 101, 41, 0, 8)), 0) << "another site's organisation";
    EXPECT_EQ(Cells(), std::vector<std::string>{});
}

// The first edit creates a cell for row 101 and files both cards under it. The second comes back
// empty, which removes the cell together with its breakdown.
TEST_F(DistributionCardsTest, ABreakdownIsStoredUnderTheCellItsNumberGaveAndEmptyingItDeletesTheCell) {
    // The two cards make up the row's sum, 12.50 + 7.50 = 20.00.
    host::QueueDistributionEdit(1, {{7, 12.5}, {8, 7.5}});
    EXPECT_EQ(Cards(Working(2, 101, 41, 20 * kUnit)), 1);
    const std::vector<std::string> cells = Cells();
    ASSERT_EQ(cells.size(), 2u);
    // The cell's number comes from the numbering and is not known beforehand, so it is cut from
    // the first result, up to the separator, and used to build the expected texts.
    const std::string cell = cells[0].substr(0, cells[0].find('|'));
    EXPECT_EQ(cells, (std::vector<std::string>{cell + "|101|13", std::to_string(std::stoi(cell) + 1) + "|999|13"}))
        << "the other station's cell has the largest number";
    EXPECT_EQ(Breakdown(), (std::vector<std::string>{"335|" + cell + "|7|12.50", "335|" + cell + "|8|7.50"}));

    host::QueueDistributionEdit(1, {});
    EXPECT_EQ(Cards(Working(2, 101, 41, 20 * kUnit)), 1);
    // The foreign cell on row 999 stays, so the deletion goes by the cell's own number and not by
    // the column, which is 13 for both.
    EXPECT_EQ(Cells(), std::vector<std::string>{cells[1]});
    EXPECT_EQ(Breakdown(), std::vector<std::string>{});
}

// The row window over the same rows and estimate 1 of 2026: 2210 (140.00 a year) with 2211 (100.00)
// and 2212 (40.00), 2250 (1000.00), 2260 (50.00, of which 20.00 went in an earlier header 9).
class DistributionRowsWindowTest : public DistributionRowsTest {
protected:
    void SetUp() override {
        DistributionRowsTest::SetUp();
        // KshDet_Sum1 of 2212 is 100.00 against 40.00 for the year, and that of the parent 2210 is
        // 0. Header 9 is dated before header 10 and belongs to the same estimate, so its 20.00
        // counts as distributed before on 2260.
        Execute(
            "INSERT INTO Tervane (Tervane_Rcd, Tervane_Year, Tervane_AnlKrt, Tervane_KDB) VALUES (1, 2026, 0, 0);"
            "INSERT INTO KshDet (KshDet_Rcd, KshDet_KshRcd, KshDet_KEKVRcd, KshDet_KPKVRcd, KshDet_OrgRcd,"
            " KshDet_KDBRcd, KshDet_KRK, KshDet_Sum1, KshDet_SumY) VALUES (1, 1, 40, 5, 7, 0, 12345, 0, 140),"
            " (2, 1, 41, 5, 7, 0, 12345, 100, 100), (3, 1, 42, 5, 7, 0, 12345, 100, 40),"
            " (4, 1, 50, 5, 7, 0, 12345, 1000, 1000), (5, 1, 51, 5, 7, 0, 12345, 50, 50);"
            "UPDATE KshDistr SET Distr_KshRcd = 1;"
            "INSERT INTO KshDistr (Distr_Rcd, Distr_Num, Distr_Dt, Distr_Sum, Distr_KshRcd, Distr_KRK) VALUES"
            " (9, '0', '2026-02-01', 20, 1, 12345);"
            "INSERT INTO KshDstrDet (DstrDet_Rcd, DstrDet_DstrRcd, DstrDet_KEKVRcd, DstrDet_KPKVRcd, DstrDet_OrgRcd,"
            " DstrDet_KDBRcd, DstrDet_Sum, DstrDet_Cmt, DstrDet_Auto, DstrDet_KRK) VALUES"
            " (90, 9, 51, 5, 7, 0, 20, '', 0, 12345)");
    }
    // The routine fills five totals through a bare pointer, so the vector must have its full
    // length before the call. Setting it to zeros also drops the figures of an earlier run.
    int Run(std::vector<int64_t>& totals) {
        totals.assign(5, 0);
        return Call<routines::f_DistrRunRows_>(kHeader, int32_t{1}, totals.data());
    }
    // The user saves, answering yes, and closes the window.
    void SaveAndClose() {
        // The answer is scripted ahead of the button that raises the question, as the question
        // comes up while that press is being handled. The save comes before the close, so closing
        // finds nothing left to ask about.
        Script().Answer(kEventOk).Press(316).Press(60445);
        std::vector<int64_t> totals;
        EXPECT_EQ(Run(totals), kEventOk);
        EXPECT_FALSE(Host().windows().TakeScriptFailure());
    }
    std::vector<std::string> HeaderRows() {
        // Limited to header 10, or the row of 2260 saved in header 9 would appear among the
        // results.
        return Rows(
            "SELECT DstrDet_KEKVRcd, printf('%.2f', DstrDet_Sum) FROM KshDstrDet WHERE DstrDet_DstrRcd = 10 ORDER BY 1",
            2);
    }
    std::vector<std::string> BoxesSince(size_t shown) {
        const std::vector<std::string> boxes = BoxTexts();
        return {boxes.begin() + static_cast<long>(shown), boxes.end()};
    }
};

TEST_F(DistributionRowsWindowTest, TypedSubCodesRollUpAreCheckedAndSavedWithTheTotal) {
    Script()
        .Edit("rows", 2, "KshTmpD_SumY", "30")
        .Edit("rows", 3, "KshTmpD_SumY", "45.50")
        .Edit("rows", 1, "KshTmpD_SumY", "1")
        .Answer(kEventOk)
        .Press(316)
        .Press(60445);
    std::vector<int64_t> totals;
    EXPECT_EQ(Run(totals), kEventOk);
    EXPECT_FALSE(Host().windows().TakeScriptFailure());
    // 2212 has 40.00 for the year, so 45.50 leaves -5.50, which the message shows as -5. The
    // warning does not reject the sum, as the saved rows below include 45.50.
    EXPECT_EQ(BoxTexts(),
              (std::vector<std::string>{"Ошибка | Превышена сумма по КЭКРу годовой сметы на -5 грн.",
                                        "Внимание! | КЕКВ имеет подчиненные записи. Данные должны вводиться по ним.",
                                        "Внимание! | Сохранить внесенные изменения?"}));
    EXPECT_EQ(HeaderRows(), (std::vector<std::string>{"40|75.50", "41|30.00", "42|45.50", "50|300.00"}));
    EXPECT_EQ(HeaderSum(), "375.50") << "the parent and the ordinary rows";
    // Estimate, distributed before, month rest by the register, distributed, rest: 2210, 2250 and 2260.
    EXPECT_EQ(totals, (std::vector<int64_t>{1190 * kUnit, 20 * kUnit, 1030 * kUnit, 375500000, 794500000}));
}

// A typed sum is taken in the currency's cents before the limits are checked and the row is stored.
TEST_F(DistributionRowsWindowTest, ATypedSumIsRoundedToTheCurrencysCents) {
    // The third decimal and what follows round the sum up to 12.35. That stays below the 30.00
    // still open on 2260, 50.00 less the 20.00 of header 9, so no limit message gets in the way of
    // the script.
    Script().Edit("rows", 5, "KshTmpD_SumY", "12.345678");
    SaveAndClose();
    // Six decimals are read, as many as a working sum can hold, so an unrounded remainder could
    // not hide behind the format.
    EXPECT_EQ(Rows("SELECT printf('%.6f', DstrDet_Sum) FROM KshDstrDet WHERE DstrDet_DstrRcd = 10 AND"
                   " DstrDet_KEKVRcd = 51",
                   1),
              std::vector<std::string>{"12.350000"});
    // The header adds the rounded row: 20.00 + 300.00 + 12.35.
    EXPECT_EQ(Rows("SELECT printf('%.6f', Distr_Sum) FROM KshDistr WHERE Distr_Rcd = 10", 1),
              std::vector<std::string>{"332.350000"});
}

TEST_F(DistributionRowsWindowTest, ClosingAsksToSaveAndANoKeepsTheStoredRows) {
    struct Case {
        const char* what;
        int answer;
        std::vector<std::string> rows;
        std::string sum;
    };
    // The refusal comes first because it leaves the saved rows alone, so the second case starts
    // from the same stored state. After a yes the total is 30.00 + 300.00 = 330.00; after a no
    // even the old 340.00 stays.
    const Case cases[] = {
        {"no", kEventNo, {"40|20.00", "41|20.00", "50|300.00"}, "340.00"},
        {"yes", kEventOk, {"40|30.00", "41|30.00", "50|300.00"}, "330.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first case leaves its typed 30.00 in the working rows even though it was not saved.
        // They are set up again so that the second case makes its own change.
        Execute(
            "DELETE FROM KshTmpD WHERE KshTmpD_Station = 1;"
            "INSERT INTO KshTmpD (KshTmpD_Rcd, KshTmpD_Station, KshTmpD_TypDoc, KshTmpD_DocRcd, KshTmpD_ParRcd,"
            " KshTmpD_KEKVRcd, KshTmpD_KPKVRcd, KshTmpD_OrgRcd, KshTmpD_KDBRcd, KshTmpD_SumY, KshTmpD_Cmt,"
            " KshTmpD_Mod, KshTmpD_Mod2, KshTmpD_Auto) VALUES (1, 1, 3, 10, 100, 40, 5, 7, 0, 20, '', 0, 0, 0),"
            " (2, 1, 3, 10, 101, 41, 5, 7, 0, 20, '', 0, 0, 0), (4, 1, 3, 10, 102, 50, 5, 7, 0, 300, '', 0, 0, 0)");
        const size_t shown = BoxTexts().size();
        // The save button is not pressed here, so the one question expected below is raised by the
        // close button.
        Script().Edit("rows", 2, "KshTmpD_SumY", "30").Answer(c.answer).Press(60445);
        std::vector<int64_t> totals;
        EXPECT_EQ(Run(totals), kEventOk);
        EXPECT_FALSE(Host().windows().TakeScriptFailure());
        EXPECT_EQ(BoxesSince(shown), std::vector<std::string>{"Внимание! | Сохранить внесенные изменения?"});
        EXPECT_EQ(HeaderRows(), c.rows);
        EXPECT_EQ(HeaderSum(), c.sum);
    }
}

TEST_F(DistributionRowsWindowTest, TheFilterComesBackPerUserAndDocument) {
    // Three stored filters: this user's for document 10 on KEKV 2210, user 999's for the same
    // document, and this user's for document 9. The latter two name 2250, so taking either of them
    // would change the totals.
    Execute(
        "INSERT INTO KshDetStt (DetStt_CdUsr, DetStt_TypDc, DetStt_DocRcd, DetStt_KEKVRcd, DetStt_KPKVRcd,"
        " DetStt_OrgRcd, DetStt_KDBRcd, DetStt_QueryID, DetStt_IsUser) VALUES (" +
        std::to_string(Host().systemInfo().user) + ", 3, 10, 40, 0, 0, 0, 6, 1), (999, 3, 10, 50, 0, 0, 0, 0, 0), (" +
        std::to_string(Host().systemInfo().user) + ", 3, 9, 50, 0, 0, 0, 0, 0)");
    Script().Close();
    std::vector<int64_t> totals;
    EXPECT_EQ(Run(totals), kEventOk) << "the close request ends the window with OK when nothing waits";
    // Only the parent 2210 counts although its sub-codes are shown with it: 140.00 for the year,
    // nothing before, a month sum of 0, 20.00 distributed and 120.00 left.
    EXPECT_EQ(totals, (std::vector<int64_t>{140 * kUnit, 0, 0, 20 * kUnit, 120 * kUnit}))
        << "the rows of 2210 and its sub-codes, the parent counted";
    // The first column is a comparison and not the user's number, so the expected texts do not
    // depend on which user the host runs as. Still having three rows shows that closing neither
    // adds a second filter for this document nor touches the other two.
    EXPECT_EQ(Rows("SELECT DetStt_CdUsr = " + std::to_string(Host().systemInfo().user) +
                       ", DetStt_DocRcd, DetStt_KEKVRcd, DetStt_QueryID, DetStt_IsUser FROM KshDetStt"
                       " WHERE DetStt_TypDc = 3 ORDER BY 1 DESC, 2",
                   5),
              (std::vector<std::string>{"1|9|50|0|0", "1|10|40|6|1", "0|10|50|0|0"}));
}

TEST_F(DistributionRowsWindowTest, AFailedSaveKeepsTheWindowOpenAndAsksAgain) {
    Execute("ALTER TABLE KshDistr RENAME COLUMN Distr_Sum TO Distr_Sum_Gone");
    // The first close is answered yes and the save fails, so the window has to stay open. The
    // second is answered no, which lets it close without saving.
    Script().Edit("rows", 2, "KshTmpD_SumY", "30").Answer(kEventOk).Press(60445).Answer(kEventNo).Press(60445);
    std::vector<int64_t> totals;
    EXPECT_EQ(Run(totals), kEventOk);
    EXPECT_FALSE(Host().windows().TakeScriptFailure()) << "the second close request was heard";
    const std::vector<std::string> boxes = BoxTexts();
    // The question is counted instead of comparing the whole list, which leaves room for other
    // boxes between the two closes.
    EXPECT_EQ(std::count(boxes.begin(), boxes.end(), "Внимание! | Сохранить внесенные изменения?"), 2);
    EXPECT_EQ(HeaderRows(), (std::vector<std::string>{"40|20.00", "41|20.00", "50|300.00"}));
}

TEST_F(DistributionRowsWindowTest, AMethodChosenInTheWindowSetsTheRowsItMayChange) {
    // No percentage is typed, so the halves in the result come from what the window starts with.
    Script().Type("method", "1").Close();
    std::vector<int64_t> totals;
    EXPECT_EQ(Run(totals), kEventOk) << "the close request ends the window with OK when nothing waits";
    EXPECT_FALSE(Host().windows().TakeScriptFailure());
    // Half of (year less before) on 2211, 2212 and 2260; 2210 is their sum, 2250 is posted and paid.
    EXPECT_EQ(WorkingRows(), (std::vector<std::string>{"1|100|70.00|1|1|1", "2|101|50.00|1|0|1", "3|0|20.00|1|0|1",
                                                       "4|102|300.00|0|0|0", "5|0|15.00|1|0|1"}));
    EXPECT_EQ(HeaderRows(), (std::vector<std::string>{"40|20.00", "41|20.00", "50|300.00"})) << "nothing saved";
}

TEST_F(DistributionRowsWindowTest, TheMethodIsChosenFromTheHostsList) {
    // The list is a namespace variable, so entries noted before this run have to go first.
    g_valueLists.clear();
    Host().linker().HostModule("KAVUNE").Replace<decl::kavune::s_Cmb_AddItem_>(AddValueList);
    Script().Close();
    std::vector<int64_t> totals;
    EXPECT_EQ(Run(totals), kEventOk) << "the close request ends the window with OK when nothing waits";
    // One entry means that the window adds a single item of kind 3: control 12, filled from the
    // host's value list with parameter 2 and bound to the field sKshDstrMthdCd.
    EXPECT_EQ(g_valueLists, std::vector<std::string>{"12 1967373 2 sKshDstrMthdCd"});
}

TEST_F(DistributionRowsWindowTest, EnterInTheSumColumnGoesOnToTheNextRow) {
    struct Case {
        const char* what;
        const char* column;
        const char* value;
        std::vector<std::string> rows;
        // The recorded calls that set the focus; none are expected when Enter is pressed outside
        // the sum column.
        std::vector<std::string> focus;
    };
    // The clear key after Enter empties the sum of the row the grid then stands on.
    const Case cases[] = {
        {"the note column", "KshTmpD_Cmt", "paid", {"40|20.00", "41|20.00", "50|300.00"}, {}},
        {"the sum column",
         "KshTmpD_SumY",
         "30",
         {"40|30.00", "41|30.00", "42|0.00", "50|300.00"},
         {"window.SetFocus(0x9000001)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has to start with unmodified working rows, since whatever the one before typed
        // would be saved again.
        SeedWorkingRows();
        Host().transcript().Clear();
        Script().Edit("rows", 2, c.column, c.value).KeyIn("rows", kEventEnter).KeyIn("rows", 32);
        SaveAndClose();
        EXPECT_EQ(HeaderRows(), c.rows);
        EXPECT_EQ(CallsOf("window.SetFocus"), c.focus);
    }
}

// Each reason adds a style of its own, in a fixed order: 17 for the automatic mark, 64 for a flow
// document, 516 in the posting mode. Row 102 is posted in both cases that use it, yet 516 comes
// only with mode 1. A row with saved number 0 gets none.
TEST_F(DistributionRowsTest, TheWindowShowsAutomaticPaidRowsAndThePostingMode) {
    struct Case {
        const char* what;
        int64_t parRcd;
        int8_t autoMark;
        int32_t mode;
        std::vector<int> styles;
    };
    const Case cases[] = {
        {"a typed row", 101, 0, 0, {}},
        {"a row set by a method", 101, 1, 0, {17}},
        {"a row paid by a flow document", 102, 0, 0, {64}},
        {"a row never saved", 0, 0, 0, {}},
        {"in the posting mode, by a method and paid", 102, 1, 1, {17, 64, 516}},
    };
    for (const Case& c : cases) {
        // Each case compares the complete list of style calls, so those of the case before must
        // not remain.
        Host().transcript().Clear();
        Call<routines::f_DistrRowStyle_>(int32_t{1}, c.parRcd, c.autoMark, c.mode);
        // 150994945 is 0x9000001, the same control that receives the focus after Enter in the sum
        // column.
        std::vector<std::string> expected;
        for (int style : c.styles)
            expected.push_back("KAVUNE.s_SetRecordStyle_(0, 150994945, " + std::to_string(style) + ")");
        EXPECT_EQ(CallsOf("KAVUNE.s_SetRecordStyle_"), expected) << c.what;
    }
}

}  // namespace
}  // namespace velta::test
