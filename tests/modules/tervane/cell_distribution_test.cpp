// Command 286 of the detail windows: the sum cell's column, and the distribution editor over one
// cell, whose mark is made with the number drawn for it and goes with its last distribution row.
#include "norgai/distribution_editor.h"
#include "tervane_fixture.h"

namespace velta::test {
namespace {

// Turns field names into sum columns, then runs the distribution editor on single cells with
// queued results in place of a user and reads the tables back. A mark row in KshCel or ChngCel
// stands for a line and column, and the FinAnl rows carry that mark's number with code 338 for an
// estimate or 336 for a change. A result has to be queued before Edit(); with none queued the
// editor behaves as if cancelled.
constexpr uint8_t kEstimate = 0;
constexpr uint8_t kChange = 1;

// Estimate line 11 and change line 51, without marked cells yet.
class CellDistributionTest : public TervaneTest {
protected:
    void SetUp() override { Start(); }
    int Edit(uint8_t isChange, int64_t line, int32_t column, uint8_t readOnly = 0) {
        return Call<routines::f_EditCellDistribution_>(isChange, line, column, readOnly);
    }
    // "mark|line|column" of each marked cell; "code|mark|card|sum" of each distribution row.
    std::vector<std::string> Marks(const char* table) {
        // The columns of both mark tables begin with the table's name, so one query text serves
        // KshCel and ChngCel.
        const std::string prefix = table;
        return Rows(
            "SELECT " + prefix + "_Rcd, " + prefix + "_DetRcd, " + prefix + "_Col FROM " + prefix + " ORDER BY 1", 3);
    }
    std::vector<std::string> Distribution() {
        // Sorted by mark and then by card, so that the expected lists do not depend on the order
        // of insertion.
        return Rows("SELECT FinAnl_CdDoc, FinAnl_DocRcd, FinAnl_RcdAnl, FinAnl_Sm FROM FinAnl ORDER BY 2, 3", 4);
    }
};

TEST_F(CellDistributionTest, OnlyTheSumColumnsHaveCells) {
    struct Case {
        const char* field;
        uint8_t isChange;
        // Sum1 gives 1, Sum12 gives 12 and SumY gives 13. A result of 0 means that the field is no
        // sum cell, and the box text then depends on isChange.
        int32_t column;
        std::vector<std::string> boxes;
    } const cases[] = {
        {"KshTmpD_Sum1", kEstimate, 1, {}},
        {"KshTmpD_Sum12", kChange, 12, {}},
        {"KshTmpD_SumY", kEstimate, 13, {}},
        {"KshTmpD_SumI", kEstimate, 0, {"Внимание! | Текущая ячейка не является значением суммы!"}},
        {"sKshChKsh3", kChange, 0, {"Внимание! | Текущая ячейка не является значением изменения суммы!"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        const size_t shown = BoxTexts().size();
        EXPECT_EQ(Call<routines::f_SumCellColumn_>(c.field, c.isChange), c.column);
        EXPECT_EQ(BoxTextsSince(shown), c.boxes);
    }
}

TEST_F(CellDistributionTest, ACellIsMarkedWhileItHasADistribution) {
    struct Case {
        const char* table;
        uint8_t isChange;
        int64_t line;
        const char* code;
    } const cases[] = {{"KshCel", kEstimate, 11, "338"}, {"ChngCel", kChange, 51, "336"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        EXPECT_EQ(Edit(c.isChange, c.line, 3), 0);  // the user cancelled
        EXPECT_EQ(Marks(c.table), std::vector<std::string>{});

        host::QueueDistributionEdit(1, {{7, 40.0}, {8, 2.5}});
        EXPECT_EQ(Edit(c.isChange, c.line, 3), 1);
        const std::vector<std::string> marks = Marks(c.table);
        ASSERT_EQ(marks.size(), 1U);
        // The mark's number is not known beforehand, so it is cut from the text before the first
        // bar and used to build the expected rows.
        const std::string mark = marks[0].substr(0, marks[0].find('|'));
        EXPECT_EQ(marks[0], mark + "|" + std::to_string(c.line) + "|3");
        EXPECT_EQ(Distribution(), (std::vector<std::string>{std::string(c.code) + "|" + mark + "|7|40.00",
                                                            std::string(c.code) + "|" + mark + "|8|2.50"}));

        // An edit is waiting, but the read-only call returns 0 all the same.
        host::QueueDistributionEdit(1, {{7, 1.0}});
        EXPECT_EQ(Edit(c.isChange, c.line, 3, 1), 0);  // a posted line is only shown
        // Saving an empty list removes the cell's distribution rows, and the mark goes with them.
        host::QueueDistributionEdit(1, {});
        EXPECT_EQ(Edit(c.isChange, c.line, 3), 1);
        EXPECT_EQ(Marks(c.table), std::vector<std::string>{});
        EXPECT_EQ(Distribution(), std::vector<std::string>{});
    }
}

TEST_F(CellDistributionTest, ANewMarkIsTheNumberDrawnForItNotTheLargestThere) {
    host::QueueDistributionEdit(1, {{7, 40.0}});
    ASSERT_EQ(Edit(kEstimate, 11, 1), 1);
    const std::string first = Marks("KshCel").at(0);
    // Another station's cell, numbered after the mark this station draws next.
    Database().Execute("INSERT INTO KshCel (KshCel_Rcd, KshCel_DetRcd, KshCel_Col) VALUES (900, 99, 1)");
    host::QueueDistributionEdit(1, {{8, 5.0}});
    ASSERT_EQ(Edit(kEstimate, 11, 2), 1);
    const std::vector<std::string> marks = Marks("KshCel");
    ASSERT_EQ(marks.size(), 3U);
    EXPECT_EQ(marks[0], first);
    const std::string second = marks[1].substr(0, marks[1].find('|'));
    EXPECT_EQ(marks[1], second + "|11|2");
    EXPECT_EQ(marks[2], "900|99|1");
    const std::string firstMark = first.substr(0, first.find('|'));
    EXPECT_EQ(Distribution(), (std::vector<std::string>{"338|" + firstMark + "|7|40.00", "338|" + second + "|8|5.00"}));
}

}  // namespace
}  // namespace velta::test
