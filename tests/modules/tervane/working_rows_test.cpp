// The workstation's working rows: filled from a document's permanent rows by the server procedure,
// emptied per station and record, and an edited row rolled up through every KEKV ancestor.
#include "core/linker.h"
#include "network_tables.h"
#include "organisation_network/exports.h"
#include "sqldata/product_procedures/working_rows_fill.h"
#include "sqldata/sql_data.h"
#include "storage/table_schema.h"
#include "tervane_fixture.h"

namespace velta::test {
namespace {

// Rows of KshDet with this KshDet_KRK belong to the tested network; a row with 64 must not reach
// the working rows.
constexpr int32_t kNetCode = 63;

// Answers the Molvex lookup with the same code for any site and year, so the tests need no site
// data.
int32_t NetCodeOfSite(int32_t, int16_t, uint8_t) { return kNetCode; }

// The fixture runs the real fill but places a recorder in front of it. A test can thus check both
// the arguments the module passed and the rows that resulted.
class WorkingRowsTest : public TervaneTest {
protected:
    void SetUp() override {
        Start();
        State().values->year = 2026;
        // The distribution tables are made from the module's descriptors, because the tests insert
        // into them directly.
        for (const TableDescr* table : {&network::g_kshDistrTable, &network::g_kshDstrDetTable})
            storage::EnsureTable(Database(), "main", storage::SchemaOf(*table));
        Host().linker().HostModule("Molvex").Add<decl::molvex::KshGetNetCdByCdSteAndYear_, &NetCodeOfSite>();
        // Each fill's arguments, then the fill itself.
        Host().sqlData().procedures().Register("spKshTmpDFill",
                                               [this](sqlite3* db, const std::vector<sql::CallValue>& arguments) {
                                                   // Numbers and texts are joined with spaces and the
                                                   // last space is cut off, giving for example "1 7 1
                                                   // 2026-01-01 2026-12-31 0": station, document, type,
                                                   // first and last day, and a final flag.
                                                   std::string call;
                                                   for (const sql::CallValue& argument : arguments) {
                                                       if (const auto* number = std::get_if<int64_t>(&argument))
                                                           call += std::to_string(*number) + " ";
                                                       if (const auto* text = std::get_if<std::string>(&argument))
                                                           call += *text + " ";
                                                   }
                                                   fills_.push_back(call.substr(0, call.size() - 1));
                                                   // The recorded arguments are passed on unchanged, so
                                                   // the working rows come from the actual fill.
                                                   return sql::FillWorkingRows(db, arguments);
                                               });
    }
    // Station, type, document, KEKV, permanent row, annual sum, months' total, changed.
    std::vector<std::string> WorkingRows() {
        // The order by station, type and KEKV makes the result independent of the record numbers
        // the fill gives out. The 8 is the number of selected columns.
        return Rows(
            "SELECT KshTmpD_Station, KshTmpD_TypDoc, KshTmpD_DocRcd, KshTmpD_KEKVRcd, KshTmpD_ParRcd, KshTmpD_SumY,"
            " KshTmpD_SumI, KshTmpD_Mod FROM KshTmpD ORDER BY KshTmpD_Station, KshTmpD_TypDoc, KshTmpD_KEKVRcd",
            8);
    }
    std::vector<std::string> fills_;
};

TEST_F(WorkingRowsTest, FillsOneRowPerPermanentRowOfEachTypeAndClearsOnlyTheStationsRecord) {
    // Document 7 has two estimate rows and one change row, and distribution 9 belongs to estimate
    // 7. Row 103 is of estimate 8 and must not show up anywhere.
    Database().Execute(
        "INSERT INTO Tervane (Tervane_Rcd, Tervane_KDB) VALUES (7, 1);"
        "INSERT INTO KshDet (KshDet_Rcd, KshDet_KRK, KshDet_KshRcd, KshDet_KEKVRcd, KshDet_KPKVRcd, KshDet_OrgRcd,"
        " KshDet_SumY, KshDet_SumI) VALUES (101, 63, 7, 2271, 5, 17, 30.00, 30.00), (102, 63, 7, 2272, 5, 17, 12.5, 0),"
        " (103, 63, 8, 2271, 5, 17, 99.00, 0);"
        "INSERT INTO KshChngDet (ChngDet_Rcd, ChngDet_ChngRcd, ChngDet_KshRcd, ChngDet_KEKVRcd, ChngDet_KPKVRcd,"
        " ChngDet_OrgRcd, ChngDet_SumY, ChngDet_SumI) VALUES (201, 7, 7, 2240, 5, 17, -4.00, -4.00);"
        "INSERT INTO KshDistr (Distr_Rcd, Distr_KshRcd) VALUES (9, 7);"
        "INSERT INTO KshDstrDet (DstrDet_Rcd, DstrDet_DstrRcd, DstrDet_KEKVRcd, DstrDet_KPKVRcd, DstrDet_OrgRcd,"
        " DstrDet_Sum, DstrDet_Cmt, DstrDet_Auto) VALUES (301, 9, 2210, 5, 17, 8.00, 'auto', 1);"
        // Station 2 has the estimate open as well.
        "INSERT INTO KshTmpD (KshTmpD_Rcd, KshTmpD_Station, KshTmpD_ParRcd, KshTmpD_TypDoc, KshTmpD_DocRcd,"
        " KshTmpD_KEKVRcd, KshTmpD_SumY) VALUES (1, 2, 101, 1, 7, 2271, 30.00)");

    // The same fill runs twice, and the expected rows still hold 2271 and 2272 once each: a
    // repeated fill replaces the station's rows and does not add to them.
    Call<routines::f_BuildTmpD_>(7, uint8_t{1}, int16_t{0});
    Call<routines::f_BuildTmpD_>(7, uint8_t{1}, int16_t{0});
    Call<routines::f_BuildTmpD_>(7, uint8_t{2}, int16_t{0});
    State().header->kdb = 0;
    // A year of 2025 gives that year's first and last day, whereas the calls with 0 take 2026 from
    // the module's state.
    Call<routines::f_BuildTmpD_>(9, uint8_t{3}, int16_t{2025});
    EXPECT_EQ(fills_, (std::vector<std::string>{"1 7 1 2026-01-01 2026-12-31 0", "1 7 1 2026-01-01 2026-12-31 0",
                                                "1 7 2 2026-01-01 2026-12-31 0", "1 9 3 2025-01-01 2025-12-31 1"}));
    // The distribution has its saved row and the lines of its estimate 7.
    const std::vector<std::string> distribution = {"1|3|9|2210|301|8.00|0.00|0", "1|3|9|2271|0|0.00|0.00|0",
                                                   "1|3|9|2272|0|0.00|0.00|0"};
    // Type 1 rows come from KshDet and type 2 rows from KshChngDet. ParRcd holds the permanent
    // row's number, such as 101, and the changed mark starts at 0.
    std::vector<std::string> expected = {"1|1|7|2271|101|30.00|30.00|0", "1|1|7|2272|102|12.50|0.00|0",
                                         "1|2|7|2240|201|-4.00|-4.00|0"};
    expected.insert(expected.end(), distribution.begin(), distribution.end());
    // Station 2's row has the same document and KEKV as one of station 1's, yet it survives the
    // fills.
    expected.emplace_back("2|1|7|2271|101|30.00|0.00|0");
    EXPECT_EQ(WorkingRows(), expected);
    EXPECT_EQ(Rows("SELECT KshTmpD_Cmt, KshTmpD_Auto FROM KshTmpD WHERE KshTmpD_TypDoc = 3 AND KshTmpD_ParRcd <> 0", 2),
              std::vector<std::string>{"auto|1"});

    // Clearing record 7 removes station 1's rows of both types 1 and 2. The distribution stays
    // because its document is 9, and station 2 keeps its row.
    Call<routines::f_ClearTmpD_>(7);
    expected = distribution;
    expected.emplace_back("2|1|7|2271|101|30.00|0.00|0");
    EXPECT_EQ(WorkingRows(), expected);
}

// A distribution is edited line by line of its estimate: a line with a saved row carries it, a line
// without one comes empty, a saved row no line has stays, and another distribution's rows stay out.
TEST_F(WorkingRowsTest, ADistributionHasARowForEachLineOfItsEstimate) {
    Database().Execute(
        "INSERT INTO KshDet (KshDet_Rcd, KshDet_KRK, KshDet_KshRcd, KshDet_KEKVRcd, KshDet_KPKVRcd, KshDet_OrgRcd,"
        " KshDet_KDBRcd, KshDet_SumY) VALUES (1, 63, 7, 2211, 5, 17, 0, 100), (2, 63, 7, 2212, 5, 17, 0, 40),"
        " (3, 63, 7, 2250, 5, 17, 0, 500), (4, 64, 7, 2250, 5, 17, 0, 70), (5, 63, 8, 2240, 5, 17, 0, 10);"
        "INSERT INTO KshDistr (Distr_Rcd, Distr_KshRcd) VALUES (9, 7), (10, 7);"
        "INSERT INTO KshDstrDet (DstrDet_Rcd, DstrDet_DstrRcd, DstrDet_KEKVRcd, DstrDet_KPKVRcd, DstrDet_OrgRcd,"
        " DstrDet_KDBRcd, DstrDet_Sum, DstrDet_Cmt, DstrDet_Auto, DstrDet_CdOpr) VALUES"
        " (301, 9, 2212, 5, 17, 0, 8, 'half', 1, 4), (302, 9, 2260, 5, 17, 0, 5, '', 0, 0),"
        " (401, 10, 2211, 5, 17, 0, 99, '', 0, 0)");

    Call<routines::f_BuildTmpD_>(9, uint8_t{3}, int16_t{2026});
    Call<routines::f_BuildTmpD_>(9, uint8_t{3}, int16_t{2026});
    // KEKV, permanent row, sum, operation, note, mark, changed.
    EXPECT_EQ(Rows("SELECT KshTmpD_KEKVRcd, KshTmpD_ParRcd, printf('%.2f', KshTmpD_SumY), KshTmpD_CdOpr, KshTmpD_Cmt,"
                   " KshTmpD_Auto, KshTmpD_Mod FROM KshTmpD WHERE KshTmpD_DocRcd = 9 ORDER BY KshTmpD_Rcd",
                   7),
              (std::vector<std::string>{"2211|0|0.00|0||0|0", "2250|0|0.00|0||0|0", "2212|301|8.00|4|half|1|0",
                                        "2260|302|5.00|0||0|0"}));
}

TEST_F(WorkingRowsTest, AnEditedRowRollsUpThroughEveryKekvAncestor) {
    // 2000 > 2200 > 2270 > {2271, 2272}; 2300 has no parent. The estimate keeps 2200, 2270 and 2271 of
    // this network code; 2000 and 2272 exist only in the grid, and station 2's 2272 is its own.
    Database().Execute(
        "INSERT INTO payek (PayEK_Rcd, payek_cd, PayEK_RcdPar) VALUES (2000, '2000', 0), (2200, '2200', 2000),"
        " (2270, '2270', 2200), (2271, '2271', 2270), (2272, '2272', 2270), (2300, '2300', 0);"
        "INSERT INTO KshDet (KshDet_Rcd, KshDet_KRK, KshDet_KshRcd, KshDet_KEKVRcd, KshDet_KPKVRcd, KshDet_OrgRcd,"
        " KshDet_SumY, KshDet_Sum1, KshDet_SumI) VALUES (501, 63, 7, 2200, 5, 17, 30.00, 30.00, 30.00),"
        " (502, 63, 7, 2270, 5, 17, 30.00, 30.00, 30.00), (503, 63, 7, 2271, 5, 17, 30.00, 30.00, 30.00),"
        " (504, 63, 7, 2300, 5, 17, 1.00, 1.00, 1.00)");
    // The fill comes first and supplies 2200, 2270, 2271 and 2300 with their permanent rows. The
    // rows inserted next have ParRcd 0, as rows not yet saved do.
    Call<routines::f_BuildTmpD_>(7, uint8_t{1}, int16_t{0});
    Database().Execute(
        "INSERT INTO KshTmpD (KshTmpD_Rcd, KshTmpD_Station, KshTmpD_ParRcd, KshTmpD_TypDoc, KshTmpD_DocRcd,"
        " KshTmpD_KEKVRcd, KshTmpD_KPKVRcd, KshTmpD_OrgRcd, KshTmpD_KDBRcd, KshTmpD_SumY, KshTmpD_Sum2, KshTmpD_SumI)"
        " VALUES (10, 1, 0, 1, 7, 2000, 5, 17, 0, 30.00, 0, 30.00), (11, 1, 0, 1, 7, 2272, 5, 17, 0, 18.40, 18.40,"
        " 18.40), (12, 2, 0, 1, 7, 2272, 5, 17, 0, 500.00, 500.00, 500.00)");
    // The fill chooses the record numbers, so they are looked up by KEKV. That works here because
    // 2271 and 2300 occur once each, while 2272 exists for two stations.
    const int32_t edited = std::stoi(Rows("SELECT KshTmpD_Rcd FROM KshTmpD WHERE KshTmpD_KEKVRcd = 2271", 1)[0]);
    const int32_t lone = std::stoi(Rows("SELECT KshTmpD_Rcd FROM KshTmpD WHERE KshTmpD_KEKVRcd = 2300", 1)[0]);

    // January of 2271 from 30.00 to 45.00 beside the unsaved 2272 of 18.40: the months' total follows,
    // and so does every ancestor's.
    EXPECT_EQ(std::string(Call<routines::f_EditWorkingRow_>(7, edited, 1, int64_t{45'000'000})),
              "2200|48.40|63.40; 2270|48.40|63.40; 2271|30.00|45.00; 2300|1.00|1.00; 2000|48.40|63.40; "
              "2272|18.40|18.40");
    // 2270 is the sum of its children: 30.00 + 18.40 = 48.40 for the year and 45.00 + 18.40 =
    // 63.40 for the months. 2200 and 2000 have one child each and take the same sums. The edited
    // row and its three ancestors are marked changed; 2272 and 2300 are not, and station 2's
    // 500.00 enters no sum.
    const std::vector<std::string> rolledUp = {"1|1|7|2000|0|48.40|63.40|1",   "1|1|7|2200|501|48.40|63.40|1",
                                               "1|1|7|2270|502|48.40|63.40|1", "1|1|7|2271|503|30.00|45.00|1",
                                               "1|1|7|2272|0|18.40|18.40|0",   "1|1|7|2300|504|1.00|1.00|0",
                                               "2|1|7|2272|0|500.00|500.00|0"};
    EXPECT_EQ(WorkingRows(), rolledUp);
    // A KEKV without parent: the row is written and nothing else moves.
    EXPECT_EQ(std::string(Call<routines::f_EditWorkingRow_>(7, lone, 13, int64_t{2'000'000})),
              "2200|48.40|63.40; 2270|48.40|63.40; 2271|30.00|45.00; 2300|2.00|1.00; 2000|48.40|63.40; "
              "2272|18.40|18.40");
    // Sorted by KEKV, 2000 comes first with the sum and mark left by the earlier edit. 2300 now
    // has 2.00 and its own mark, although it had no parent to roll up into.
    EXPECT_EQ(Rows("SELECT KshTmpD_SumY, KshTmpD_Mod FROM KshTmpD WHERE KshTmpD_KEKVRcd IN (2300, 2000)"
                   " ORDER BY KshTmpD_KEKVRcd",
                   2),
              (std::vector<std::string>{"48.40|1", "2.00|1"}));
}

}  // namespace
}  // namespace velta::test
