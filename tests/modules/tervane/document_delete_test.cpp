// Deleting a document's data: the analytics and marks of its cells, its rows and its header, all or
// none.
#include "tervane_fixture.h"

namespace velta::test {
namespace {

using Rowset = std::vector<std::string>;

class DocumentDeleteTest : public TervaneTest {
protected:
    // Estimates 1 and 2 (code 338) and certificates 5 and 6 (code 336), each with a row whose cell
    // carries an analytics row; estimate 1 and certificate 5 have two. FinAnl is the host's table,
    // as a firm has it where no obligation module ever ran.
    void SetUp() override {
        Start();
        // These codes match the FinAnl_CdDoc values that the seed writes for the estimates' and
        // the certificates' cells.
        State().header->cdDoc = 338;
        State().certificate->cdDoc = 336;
    }
    // Clears the tables first, so each call gives the same start whatever ran before. Record
    // numbers show their parent: cell 101 belongs to row 11, which belongs to estimate 1.
    // FinAnl_DocRcd holds a cell's record, not the document's.
    void Seed() {
        Database().Execute(
            "DELETE FROM Tervane; DELETE FROM KshDet; DELETE FROM KshCel; DELETE FROM KshChanges;"
            "DELETE FROM KshChngDet; DELETE FROM ChngCel; DELETE FROM FinAnl;"
            "INSERT INTO Tervane (Tervane_Rcd, Tervane_CdDoc) VALUES (1, 338), (2, 338);"
            "INSERT INTO KshDet (KshDet_Rcd, KshDet_KshRcd, KshDet_KEKVRcd) VALUES (11, 1, 1), (12, 1, 2), (21, 2, 1);"
            "INSERT INTO KshCel (KshCel_Rcd, KshCel_DetRcd, KshCel_Col) VALUES (101, 11, 3), (102, 12, 13), (201, 21, "
            "1);"
            "INSERT INTO KshChanges (KshChng_Rcd, KshChng_KshRcd, KshChng_CdDoc) VALUES (5, 1, 336), (6, 2, 336);"
            "INSERT INTO KshChngDet (ChngDet_Rcd, ChngDet_ChngRcd, ChngDet_KEKVRcd) VALUES (51, 5, 1), (52, 5, 2), "
            "(61, 6, 1);"
            "INSERT INTO ChngCel (ChngCel_Rcd, ChngCel_DetRcd, ChngCel_Col) VALUES (501, 51, 2), (502, 52, 4), (601, "
            "61, 1);"
            "INSERT INTO FinAnl (FinAnl_CdDoc, FinAnl_DocRcd) VALUES (338, 101), (338, 102), (338, 201), (336, 501),"
            " (336, 502), (336, 601)");
    }
    // Gives one line for each table with its remaining records. The inner queries sort them so
    // that the text is stable; FinAnl pairs sort as text. group_concat over no rows is NULL and
    // would take the table's label with it, so the expected lists rely on every table keeping a
    // row.
    Rowset Left() {
        Rowset rows;
        for (const char* sql :
             {"SELECT 'Tervane ' || group_concat(Tervane_Rcd) FROM (SELECT Tervane_Rcd FROM Tervane ORDER BY 1)",
              "SELECT 'KshDet ' || group_concat(KshDet_Rcd) FROM (SELECT KshDet_Rcd FROM KshDet ORDER BY 1)",
              "SELECT 'KshCel ' || group_concat(KshCel_Rcd) FROM (SELECT KshCel_Rcd FROM KshCel ORDER BY 1)",
              "SELECT 'KshChanges ' || group_concat(KshChng_Rcd) FROM (SELECT KshChng_Rcd FROM KshChanges ORDER BY 1)",
              "SELECT 'KshChngDet ' || group_concat(ChngDet_Rcd) FROM (SELECT ChngDet_Rcd FROM KshChngDet ORDER BY 1)",
              "SELECT 'ChngCel ' || group_concat(ChngCel_Rcd) FROM (SELECT ChngCel_Rcd FROM ChngCel ORDER BY 1)",
              // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one statement over two lines
              "SELECT 'FinAnl ' || group_concat(a) FROM (SELECT FinAnl_CdDoc || ':' || FinAnl_DocRcd a FROM FinAnl "
              "ORDER BY 1)"})
            for (const std::string& row : Rows(sql, 1)) rows.push_back(row);
        return rows;
    }
};

// The lines stand in the order of the statements in Left, since the comparison is by position.
const Rowset kEverything = {"Tervane 1,2",
                            "KshDet 11,12,21",
                            "KshCel 101,102,201",
                            "KshChanges 5,6",
                            "KshChngDet 51,52,61",
                            "ChngCel 501,502,601",
                            "FinAnl 336:501,336:502,336:601,338:101,338:102,338:201"};

// With isChange 0 the header is an estimate's record, with 1 a certificate's; left is what Left
// must then answer.
struct DeleteCase {
    uint8_t isChange;
    int32_t header;
    Rowset left;
};

TEST_F(DocumentDeleteTest, TheDocumentGoesWithItsRowsCellsAndAnalyticsOnly) {
    // Deleting estimate 1 takes rows 11 and 12, cells 101 and 102 and their two analytics.
    // Certificate 5 stays although its KshChng_KshRcd points to that estimate. Deleting
    // certificate 5 likewise leaves estimate 1 whole.
    const DeleteCase cases[] = {
        {0,
         1,
         {"Tervane 2", "KshDet 21", "KshCel 201", "KshChanges 5,6", "KshChngDet 51,52,61", "ChngCel 501,502,601",
          "FinAnl 336:501,336:502,336:601,338:201"}},
        {1,
         5,
         {"Tervane 1,2", "KshDet 11,12,21", "KshCel 101,102,201", "KshChanges 6", "KshChngDet 61", "ChngCel 601",
          "FinAnl 336:601,338:101,338:102,338:201"}},
    };
    for (const DeleteCase& c : cases) {
        SCOPED_TRACE(int{c.isChange});
        Seed();
        // Confirms the seed first, so that a record missing afterwards can only be the deletion's
        // doing.
        ASSERT_EQ(Left(), kEverything);
        EXPECT_EQ(Call<routines::f_DeleteDocumentData_>(c.isChange, c.header), 1);
        EXPECT_EQ(Left(), c.left);
    }
}

// The header's delete fails: the cells, their analytics and the rows deleted before it come back.
TEST_F(DocumentDeleteTest, AFailingStepTakesTheEarlierOnesBack) {
    // Seeding has to come before the triggers, because its own deletes from Tervane and KshChanges
    // would be aborted by them.
    Seed();
    // RAISE(ABORT) undoes only the statement that fired the trigger. The rows and cells deleted by
    // earlier statements come back only if the routine rolls its whole transaction back.
    Database().Execute(
        "CREATE TEMP TRIGGER keep_estimate BEFORE DELETE ON Tervane BEGIN SELECT RAISE(ABORT, 'kept'); END;"
        "CREATE TEMP TRIGGER keep_certificate BEFORE DELETE ON KshChanges BEGIN SELECT RAISE(ABORT, 'kept'); END");
    // There is no new seed between the two cases: the second starts from what the first rollback
    // restored.
    for (const auto& [isChange, header] : {std::pair<uint8_t, int32_t>{0, 1}, {1, 5}}) {
        SCOPED_TRACE(int{isChange});
        // A failed deletion answers 0, where a complete one answers 1.
        EXPECT_EQ(Call<routines::f_DeleteDocumentData_>(isChange, header), 0);
        EXPECT_EQ(Left(), kEverything);
    }
}

}  // namespace
}  // namespace velta::test
