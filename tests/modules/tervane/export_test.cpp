// The DBF export of estimates (command 1400): the file read back with shapelib row by row, the
// treasury code split, the derived and negated sums, the folder cancelled, the parameter form
// declined, a file that cannot be created or written, and the export date stamped. The change export
// (command 1600) of the certificates marked in the parameter form, and each way it stops.
#include <shapefil.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/linker.h"
#include "import_fixture.h"
#include "quentar/file_service.h"

namespace velta::test {
namespace {

// The columns a test reads back, joined by "|".
const std::vector<std::string> kColumns = {"UDK",  "VDK",   "SRK",   "KVK",   "KPOL",   "KPK",
                                           "KFK",  "KEKV",  "SK",    "SUTVG", "SUTVSG", "SUTVS",
                                           "S101", "SUTVD", "SUTVI", "SUTVR", "SUTV1",  "SUTV12"};

// A file that cannot be opened comes back as one row of text, while a file without records comes
// back as an empty vector. Tests that expect no rows therefore still prove that the export created
// the file.
std::vector<std::string> ReadDbf(const std::filesystem::path& path,
                                 const std::vector<std::string>& columns = kColumns) {
    std::vector<std::string> rows;
    DBFHandle file = DBFOpen(path.c_str(), "rb");
    if (file == nullptr) return {"cannot be opened"};
    for (int record = 0; record < DBFGetRecordCount(file); ++record) {
        std::string row;
        for (const std::string& column : columns) {
            const int field = DBFGetFieldIndex(file, column.c_str());
            // Shapelib answers -1 for a column the file lacks, which shows as "?" in the row
            // instead of stopping the read. The text is copied into a string at once, because
            // shapelib keeps ownership of the buffer it returns and reuses it.
            std::string value = field < 0 ? "?" : DBFReadStringAttribute(file, record, field);
            // Strips the padding on the left of right-aligned numbers. For a value of blanks only,
            // the search gives npos and the erase empties the whole string.
            value.erase(0, value.find_first_not_of(' '));
            row += (row.empty() ? "" : "|") + value;
        }
        rows.push_back(row);
    }
    DBFClose(file);
    return rows;
}

// Both exports start from this data. Estimates 100 and 101 are annual, of the general and the
// special fund, 200 is monthly, and 300 belongs to 2025. The two sums of 999 are decoys: one was
// entered by unit 120, the other sits in the other year's estimate, so either would visibly swell
// a total if its filter were lost. Change row 1 adds 10 to estimate 100.
class EstimateExportTest : public ImportTest {
protected:
    const char* Module() const override { return "TestTervaneRoutines"; }
    void SetUp() override {
        // Has to run first: the UPDATE statements below change organisations 1 and 7 and budget
        // code 11, which must already exist. An UPDATE that meets no row succeeds silently, and
        // the fault would show only in the exported values.
        ImportTest::SetUp();
        State().values->year = 2026;
        // The site's organisation has net code 315; organisation 7 is served by treasury 2608.
        Execute(
            "UPDATE KshOrg SET KshOrg_KPOL = 315 WHERE KshOrg_Rcd = 1;"
            "UPDATE KshOrg SET KshOrg_DKU = 5 WHERE KshOrg_Rcd = 7;"
            "INSERT INTO KshDKU (KshDKU_Rcd, KshDKU_Num) VALUES (5, '2608');"
            "UPDATE SysKbk SET SysKbk_BCd = 1, SysKbk_KB = '0100000000', SysKbk_KCd = '101' WHERE SysKbk_Rcd = 11;"
            "INSERT INTO TUVELO (Tuvelo_Rcd, Tuvelo_Cd) VALUES (42, '25010100');"
            "INSERT INTO Tervane (Tervane_Rcd, Tervane_Nm, Tervane_Year, Tervane_Detail, Tervane_View, Tervane_Fond,"
            " Tervane_Bjt, Tervane_Stt, Tervane_GlPlan, Tervane_OrPlan, Tervane_LstExp) VALUES"
            " (100, 'annual general', 2026, 1, 0, 0, 1, 1, 1, 0, '1876-12-31'),"
            " (101, 'annual special', 2026, 1, 0, 1, 1, 1, 1, 0, '1876-12-31'),"
            " (200, 'monthly general', 2026, 0, 0, 0, 1, 1, 1, 0, '1876-12-31'),"
            " (300, 'other year', 2025, 1, 0, 0, 1, 1, 1, 0, '1876-12-31');"
            "INSERT INTO KshDet (KshDet_Rcd, KshDet_KshRcd, KshDet_KRK, KshDet_KEKVRcd, KshDet_KPKVRcd, KshDet_OrgRcd,"
            " KshDet_KDBRcd, KshDet_Sum1, KshDet_Sum12, KshDet_SumY, KshDet_SumI) VALUES"
            " (1, 100, 315, 21, 11, 7, 0, 0, 0, 1200, 0),"
            " (2, 101, 315, 21, 11, 7, 42, 0, 0, 300, 0),"
            " (3, 101, 315, 21, 11, 7, 0, 0, 0, 50, 0),"
            " (4, 200, 315, 21, 11, 7, 0, 100, 100, 1200, 1200),"
            " (5, 100, 120, 21, 11, 7, 0, 0, 0, 999, 0),"  // entered by another unit
            " (6, 300, 315, 21, 11, 7, 0, 0, 0, 999, 0);"
            "INSERT INTO KshChngDet (ChngDet_Rcd, ChngDet_ChngRcd, ChngDet_KshRcd, ChngDet_KRK, ChngDet_KEKVRcd,"
            " ChngDet_KPKVRcd, ChngDet_OrgRcd, ChngDet_KDBRcd, ChngDet_SumY) VALUES (1, 1, 100, 315, 21, 11, 7, 0, "
            "10)");
        // The routine hands out a pointer to the parameters the export itself reads, so writing
        // through it here or in a test steers the next call. Everything is zeroed before the
        // defaults are set.
        parameters_ = Call<routines::f_ExportParameters_>();
        *parameters_ = {};
        // Plan type 1 and budget 1 fit the estimates inserted above (Tervane_GlPlan 1, Tervane_Bjt
        // 1). With 2 in either field the export still succeeds but writes no rows, as the
        // parameter test shows.
        parameters_->planType = 1;
        parameters_->budget = 1;
        folder_ = Host().config().dataRoot / "out";
        // The folder must exist before an export, which does not create it: a choice of a missing
        // folder ends in the "could not create" box.
        std::filesystem::create_directories(folder_);
    }
    // Queues the folder before the call, since the routine asks for it while running. A test that
    // wants the folder question cancelled calls the routine directly with nothing queued.
    int Export(int formAnswer = kEventOk) {
        host::QueueFileChoice(folder_.string());
        return Call<routines::f_ExportEstimates_>(formAnswer);
    }
    // Gives one "id|date" string per estimate in order of id, so tests can index the result: 0 is
    // estimate 100 and 3 is estimate 300.
    std::vector<std::string> Stamps() {
        return Rows("SELECT Tervane_Rcd, Tervane_LstExp FROM Tervane ORDER BY Tervane_Rcd", 2);
    }
    // Has to stay in step with the estimates SetUp inserts: 1876-12-31 is the export date each of
    // them starts with.
    std::vector<std::string> Unstamped() {
        return {"100|1876-12-31", "101|1876-12-31", "200|1876-12-31", "300|1876-12-31"};
    }

    // Points into the module's own data, so the fixture must not free it.
    estimates::ExportParameters* parameters_ = nullptr;
    std::filesystem::path folder_;
};

// Treasury 2608 splits into 26 and 8. In the row of kind 10, 1210 is the 1200 of estimate 100 plus
// its change of 10, and 350 is 300 plus 50, the two lines of estimate 101, of which only the 300
// has an income code. The row of kind 11 holds monthly estimate 200: 1200 for the year and 100
// each for the first and twelfth months.
TEST_F(EstimateExportTest, TheFileHoldsOneRowPerKindWithTheTreasurySplitAndTheDerivedSums) {
    EXPECT_EQ(Export(), 1);
    EXPECT_EQ(ReadDbf(folder_ / "ZVDB_00315.DBF"),
              (std::vector<std::string>{
                  "26|8|3|101|42|1011010|0|2111|10|1210.00|350.00|300.00|300.00|0.00|50.00|0.00|0.00|0.00",
                  "26|8|3|101|42|1011010|0|2111|11|0.00|0.00|0.00|0.00|0.00|0.00|1200.00|100.00|100.00",
              }));
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Сообщение | Экспорт завершен!"});
    // The year's main estimates carry the server date; another year's keeps none.
    const std::vector<std::string> stamps = Stamps();
    // Asserted, not merely expected, because the lines below index up to element 3.
    ASSERT_EQ(stamps.size(), 4u);
    EXPECT_NE(stamps[0], "100|1876-12-31");
    // Cutting three characters drops the estimate's id and leaves "|date", so the dates can be
    // compared with each other without knowing the server's date.
    EXPECT_EQ(stamps[1].substr(3), stamps[0].substr(3));
    EXPECT_EQ(stamps[2].substr(3), stamps[0].substr(3));
    EXPECT_EQ(stamps[3], "300|1876-12-31");
}

// The total of 300 and 50 must come out as -350.00, its sign turned exactly once like that of its
// parts. Zero sums must still read 0.00, without a minus sign.
TEST_F(EstimateExportTest, NegationComesAfterTheDerivedSums) {
    parameters_->negate = 1;
    EXPECT_EQ(Export(), 1);
    EXPECT_EQ(ReadDbf(folder_ / "ZVDB_00315.DBF")[0],
              "26|8|3|101|42|1011010|0|2111|10|-1210.00|-350.00|-300.00|-300.00|0.00|-50.00|0.00|0.00|0.00");
}

// The annual total becomes 2410: 1200 from estimate 100, its change of 10, and the 1200 year sum
// of monthly estimate 200. That last 1200 also stays in the row of kind 11, so it appears in both
// rows.
TEST_F(EstimateExportTest, WithoutTheDetailSettingYearSumsAndMonthlyPlansAreWrittenApart) {
    AllowAnnual(false);
    Execute("UPDATE payek SET PayEK_CdF = '2111' WHERE PayEK_Rcd = 21");
    EXPECT_EQ(Export(), 1);

    EXPECT_EQ(ReadDbf(folder_ / "ZVDB_00315.DBF"),
              (std::vector<std::string>{
                  // every estimate's year sum by the annual kinds, the monthly one's among them
                  "26|8|3|101|42|1011010|0|2111|10|2410.00|350.00|300.00|300.00|0.00|50.00|0.00|0.00|0.00",
                  "26|8|3|101|42|1011010|0|2111|11|0.00|0.00|0.00|0.00|0.00|0.00|1200.00|100.00|100.00",
              }));
}

// Each way the export stops or ends early: its answer, its boxes, and that nothing is stamped.
TEST_F(EstimateExportTest, StoppedExportsWriteAndStampNothing) {
    struct Case {
        const char* what;
        std::function<int()> run;
        int answer;
        std::vector<std::string> boxes;
    };
    // The cases share one database and run in order. The last one spoils budget code 11 for good,
    // so a case that needs a writable row has to go before it. A cancelled folder still answers 1
    // and shows the closing message, while a declined form answers 0 and shows nothing.
    const std::vector<Case> cases = {
        {"folder cancelled",
         [this] { return Call<routines::f_ExportEstimates_>(kEventOk); },
         1,
         {"Сообщение | Экспорт завершен!"}},
        {"form declined", [this] { return Export(kEventCancel); }, 0, {}},
        {"file not creatable",
         [this] {
             host::QueueFileChoice((folder_ / "missing").string());
             return Call<routines::f_ExportEstimates_>(kEventOk);
         },
         0,
         {"Ошибка! | Не удалось создать файл ZVDB.DBF"}},
        {"write failed",
         [this] {
             // The second row's budget code has no place in code page 866: the record is refused.
             Execute("UPDATE SysKbk SET SysKbk_KB = '€' WHERE SysKbk_Rcd = 11");
             return Export();
         },
         0,
         {"Ошибка! | Не удалось создать файл ZVDB.DBF"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Boxes pile up over the whole test, so each case remembers how many there were and
        // compares only those shown after that.
        const size_t shown = Boxes().size();
        EXPECT_EQ(c.run(), c.answer);
        EXPECT_EQ(BoxTextsSince(shown), c.boxes);
        // After the refused record this also demands that no half-written file is left under the
        // final name.
        EXPECT_FALSE(std::filesystem::exists(folder_ / "ZVDB_00315.DBF"));
        EXPECT_EQ(Stamps(), Unstamped());
    }
}

// The parameters choose the rows: the kind of funds by the KEKV's bits (credits go to a ZKDB file),
// the plan, the budget, the KPKV and approved estimates only.
TEST_F(EstimateExportTest, TheParametersChooseTheRows) {
    // PayEK_TypPar 16 is bit 4 and 32 is bit 5, so the two new lines of estimate 100 fall under
    // credits and must stay out of the allocations file. Estimate 200 loses its approval: its row
    // of kind 11 then vanishes only in the case that sets last to 2.
    Execute(
        "INSERT INTO payek (PayEK_Rcd, payek_cd, PayEK_TypPar) VALUES (24, '2410', 16), (25, '2420', 32);"
        "INSERT INTO KshDet (KshDet_Rcd, KshDet_KshRcd, KshDet_KRK, KshDet_KEKVRcd, KshDet_KPKVRcd, KshDet_OrgRcd,"
        " KshDet_KDBRcd, KshDet_SumY) VALUES (7, 100, 315, 24, 11, 7, 0, 1), (8, 100, 315, 25, 11, 7, 0, 2);"
        "UPDATE Tervane SET Tervane_Stt = 0 WHERE Tervane_Rcd = 200");
    struct Case {
        const char* what;
        std::function<void(estimates::ExportParameters&, estimates::ModuleValues&)> set;
        const char* file;
        std::vector<std::string> rows;  // KEKV|SK
    };
    // An empty row list means a file that exists without records, not a missing one. Even then the
    // export answers 1.
    const std::vector<Case> cases = {
        {"allocations", [](auto&, auto&) {}, "ZVDB_00315.DBF", {"2111|10", "2111|11"}},
        {"credits", [](auto& p, auto&) { p.fundKind = 1; }, "ZKDB_00315.DBF", {"2410|20", "2420|21"}},
        {"KEKV bit 4", [](auto& p, auto&) { p.fundKind = 2; }, "ZKDB_00315.DBF", {"2410|20"}},
        {"KEKV bit 5", [](auto& p, auto&) { p.fundKind = 3; }, "ZKDB_00315.DBF", {"2420|21"}},
        {"initial plans", [](auto& p, auto&) { p.planType = 2; }, "ZVDB_00315.DBF", {}},
        {"local budget", [](auto& p, auto&) { p.budget = 2; }, "ZVDB_00315.DBF", {}},
        {"another KPKV", [](auto&, auto& v) { v.kpkv = 12; }, "ZVDB_00315.DBF", {}},
        {"its KPKV", [](auto&, auto& v) { v.kpkv = 11; }, "ZVDB_00315.DBF", {"2111|10", "2111|11"}},
        {"approved only", [](auto&, auto& v) { v.last = 2; }, "ZVDB_00315.DBF", {"2111|10"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        *parameters_ = {};
        parameters_->planType = 1;
        parameters_->budget = 1;
        // These two values live in the module's state, not in the parameters, so zeroing the
        // parameters does not clear what an earlier case set.
        State().values->kpkv = 0;
        State().values->last = 0;
        c.set(*parameters_, *State().values);
        // Without this, a file left by an earlier case could be read as the result of this one.
        // The folder is made again because the export needs it to exist.
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        EXPECT_EQ(Export(), 1);
        EXPECT_EQ(ReadDbf(folder_ / c.file, {"KEKV", "SK"}), c.rows);
    }
}

// Certificates 1 (of the annual estimate) and 2 (of the monthly one, December only) are marked;
// certificate 3 is not.
class ChangeExportTest : public EstimateExportTest {
protected:
    // Certificate 1 needs no detail line here, as the base class has already inserted its 10.
    // Certificate 3 carries 500, which would show up in the file if an unmarked certificate were
    // exported.
    void SetUp() override {
        EstimateExportTest::SetUp();
        Execute(
            "INSERT INTO KshChanges (KshChng_Rcd, KshChng_KshRcd, KshChng_SprType, KshChng_NumRst, KshChng_Portion,"
            " KshChng_Dt, KshChng_LstExp) VALUES (1, 100, 1, '7', 'A-1', '2026-03-01', '1876-12-31'),"
            " (2, 200, 1, '8', 'B-2', '2026-04-01', '1876-12-31'), (3, 200, 1, '9', 'C-3', '2026-05-01', '1876-12-31');"
            "INSERT INTO KshChngDet (ChngDet_Rcd, ChngDet_ChngRcd, ChngDet_KshRcd, ChngDet_KRK, ChngDet_KEKVRcd,"
            " ChngDet_KPKVRcd, ChngDet_OrgRcd, ChngDet_KDBRcd, ChngDet_Sum12, ChngDet_SumY) VALUES"
            " (2, 2, 200, 315, 21, 11, 7, 0, 40, 0), (3, 3, 200, 315, 21, 11, 7, 0, 0, 500)");
        parameters_->sprType = 1;
    }
    // The first and last numbers choose the certificates to be marked: 1 and 2 leave certificate 3
    // out, and 0 and 0 mark none.
    int ExportChanges(int first = 1, int last = 2, int formAnswer = kEventOk) {
        host::QueueFileChoice(folder_.string());
        return Call<routines::f_ExportChanges_>(formAnswer, first, last);
    }
    std::vector<std::string> ChangeStamps() {
        return Rows("SELECT KshChng_Rcd, KshChng_LstExp FROM KshChanges ORDER BY KshChng_Rcd", 2);
    }
    std::vector<std::string> ServerMarks() { return Rows("SELECT Mark_Rcd FROM SrvMarks WHERE Mark_Set = 2977", 1); }
};

// Only the changes are written, not the estimates' own sums: 10 for the year from certificate 1 as
// kind 10, and 40 for December from certificate 2 as kind 11. Each row ends with its certificate's
// register number, number and date, the date in the DBF form, so 2026-03-01 reads 20260301.
TEST_F(ChangeExportTest, TheMarkedCertificatesAreWrittenStampedAndUnmarked) {
    EXPECT_EQ(ExportChanges(), 1);
    std::vector<std::string> columns = kColumns;
    columns.insert(columns.end(), {"NR", "NOM", "DAT"});
    EXPECT_EQ(ReadDbf(folder_ / "ZMGLV_00315.DBF", columns),
              (std::vector<std::string>{
                  "26|8|3|101|42|1011010|0|2111|10|10.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|7|A-1|20260301",
                  "26|8|3|101|42|1011010|0|2111|11|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|40.00|8|B-2|20260401",
              }));
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Сообщение | Экспорт завершен"});
    const std::vector<std::string> stamps = ChangeStamps();
    ASSERT_EQ(stamps.size(), 3u);
    EXPECT_NE(stamps[0], "1|1876-12-31");
    // No marks may remain in the server's set, or a later export could pick these certificates up
    // again.
    EXPECT_EQ(ServerMarks(), std::vector<std::string>{});
}

// The user's register number, certificate number and date replace the certificates'; a type other
// than 0, 1 and 2 names a ZMGLK file.
TEST_F(ChangeExportTest, TheUsersCertificateReplacesTheMarkedOnes) {
    // Both certificates are stored with type 1 and are still exported, so this value picks the
    // file's name and does not filter the rows.
    parameters_->sprType = 3;
    parameters_->newRegister = 12;
    std::snprintf(parameters_->newNumber, sizeof parameters_->newNumber, "%s", "N-5");
    EXPECT_EQ(ExportChanges(), 1);
    // No new date was set, so each row keeps the date of its own certificate while the register
    // and certificate numbers are the user's.
    EXPECT_EQ(ReadDbf(folder_ / "ZMGLK_00315.DBF", {"SK", "NR", "NOM", "DAT"}),
              (std::vector<std::string>{"10|12|N-5|20260301", "11|12|N-5|20260401"}));
}

// Narrowed to the site's own organisation (net code 315, EDRPOU 11111111), the change export leaves
// out organisation 7's lines, in the one-query export and in the annual and monthly ones; a system
// without a site code takes the organisation of any site.
TEST_F(ChangeExportTest, TheSitesOwnOrganisationNarrowsTheRows) {
    Execute(
        "UPDATE payek SET PayEK_CdF = '2111' WHERE PayEK_Rcd = 21;"
        "UPDATE KshChngDet SET ChngDet_SumI = ChngDet_SumY WHERE ChngDet_Rcd = 1;"
        "INSERT INTO KshChngDet (ChngDet_Rcd, ChngDet_ChngRcd, ChngDet_KshRcd, ChngDet_KRK, ChngDet_KEKVRcd,"
        " ChngDet_KPKVRcd, ChngDet_OrgRcd, ChngDet_KDBRcd, ChngDet_Sum12, ChngDet_SumY, ChngDet_SumI) VALUES"
        " (4, 1, 100, 315, 21, 11, 1, 0, 0, 20, 20), (5, 2, 200, 315, 21, 11, 1, 0, 5, 0, 0);"
        "INSERT INTO CrtFrm1 (CrtFrm_Rcd, CrtFrm_OKPO) VALUES (1, '11111111')");
    const std::vector<std::string> everyone = {"42|10", "315|10", "42|11", "315|11"};
    const std::vector<std::string> own = {"315|10", "315|11"};
    struct Case {
        const char* what;
        bool detail;    // the one-query export
        bool siteOnly;  // DetStt_IsUserTop
        bool multiSite;
        std::vector<std::string> rows;  // KPOL|SK
    };
    const std::vector<Case> cases = {
        {"one query, every organisation", true, false, true, everyone},
        {"one query, the site's own", true, true, true, own},
        {"annual and monthly, every organisation", false, false, true, everyone},
        {"annual and monthly, the site's own", false, true, true, own},
        {"no site code, every organisation", false, false, false, everyone},
        {"no site code, any site's own", false, true, false, own},
    };
    // Every setting is assigned in each case because all of them outlast the call. Each export
    // marks certificates 1 and 2 afresh, and the stamps left by the previous case do not keep them
    // from being written again.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AllowAnnual(c.detail);
        Host().systemInfo().multiSite = c.multiSite ? 1 : 0;
        Host().systemInfo().site = c.multiSite ? 3 : 0;
        parameters_->siteOnly = c.siteOnly ? 1 : 0;
        // The file name is the same in all cases, so the old file must go before its successor is
        // read.
        std::filesystem::remove(folder_ / "ZMGLV_00315.DBF");
        EXPECT_EQ(ExportChanges(), 1);
        EXPECT_EQ(ReadDbf(folder_ / "ZMGLV_00315.DBF", {"KPOL", "SK"}), c.rows);
    }
}

TEST_F(ChangeExportTest, StoppedExportsWriteAndStampNothing) {
    struct Case {
        const char* what;
        std::function<int()> run;
        int answer;
        std::vector<std::string> boxes;
    };
    // Unlike the estimates' export, a cancelled folder ends here without any box, though the
    // answer is 1 as well. With nothing marked the user is told so and the answer is 0.
    const std::vector<Case> cases = {
        {"folder cancelled", [this] { return Call<routines::f_ExportChanges_>(kEventOk, 1, 2); }, 1, {}},
        {"form declined", [this] { return ExportChanges(1, 2, kEventCancel); }, 0, {}},
        {"nothing marked",
         [this] { return ExportChanges(0, 0); },
         0,
         {"Сообщение | Не отмечено ни одной справки об изменениях"}},
        {"file not creatable",
         [this] {
             host::QueueFileChoice((folder_ / "missing").string());
             return Call<routines::f_ExportChanges_>(kEventOk, 1, 2);
         },
         0,
         {"Ошибка | Не удалось создать файл ZMINV.DBF"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t shown = Boxes().size();
        EXPECT_EQ(c.run(), c.answer);
        EXPECT_EQ(BoxTextsSince(shown), c.boxes);
        EXPECT_FALSE(std::filesystem::exists(folder_ / "ZMGLV_00315.DBF"));
        // Checked after each case against the dates from SetUp, so a stamp is caught in the case
        // that set it.
        EXPECT_EQ(ChangeStamps(), (std::vector<std::string>{"1|1876-12-31", "2|1876-12-31", "3|1876-12-31"}));
    }
}

}  // namespace
}  // namespace velta::test
