// Table access through the run time and the table service: moves as one table of cases, then
// counts, bookmarks, ranges and the guarded routines' messages.
#include <optional>

#include "tables_fixture.h"

namespace velta::test {
namespace {

// Key fields set in the record buffer before the part is set and the moves run.
struct Key {
    // An unset field reaches the buffer as 0, the same as a field set to 0. Writing `.date = 0` in
    // a case therefore only spells out that the date is empty.
    std::optional<int32_t> rcd;
    std::optional<int32_t> recRcd;
    std::optional<uint16_t> date;
    // Null is replaced by an empty string before SetRecord, whose snprintf needs a real string for
    // %s.
    const char* number = nullptr;
};

// One row of the parameter table: choose the index, fill the key fields, set the part, play the
// moves and compare the reads.
struct MoveCase {
    const char* name;
    // A value of 0 would skip XSetIndex and play the moves without an index.
    uint32_t index;
    // How many leading fields of the index the scan is held to, with their values taken from the
    // key; 0 sets no part. With index 2 and recRcd 10, a part of 1 leaves records 3, 4 and 1, and
    // a part of 2 with date 1005 leaves only 4 and 1.
    unsigned part;
    Key key;
    // T top, B bottom, N next, P previous, K get by key, S step back, F step forward,
    // U unposition. N, P and K each read a record: its number, or 0 when none was read.
    const char* moves;
    // Holds one entry for each N, P or K in the moves, in their order, and nothing for the other
    // letters: "TNNSN" has three entries.
    std::vector<int32_t> reads;
};

// The expected reads follow from kSeeds. Index 2 sorts by recRcd and then date; records 4 and 1
// share 10 and 1005, so they come in the order of insertion. In missed_key_then_next no record has
// recRcd 10 with rcd 2, so K reads nothing, but the following N gives 3, the first key above the
// missing one.
const MoveCase kMoves[] = {
    {"index1_forward", 1, 0, {}, "TNNNNNNN", {1, 2, 3, 4, 5, 6, 0}},
    {"index1_backward", 1, 0, {}, "BPPPPPPP", {6, 5, 4, 3, 2, 1, 0}},
    {"index2_equal_keys_by_bookmark", 2, 0, {}, "TNNNNNNN", {3, 4, 1, 2, 6, 5, 0}},
    {"index3_folds_case_and_trailing_blanks", 3, 0, {}, "TNNNNNNN", {4, 1, 2, 5, 3, 6, 0}},
    {"index4_commitment_then_number", 4, 0, {}, "TNNNNNNN", {1, 3, 4, 2, 6, 5, 0}},
    {"index5_backward", 5, 0, {}, "BPPPPPPP", {4, 1, 6, 2, 3, 5, 0}},
    {"part_on_one_field", 2, 1, {.recRcd = 10}, "TNNNN", {3, 4, 1, 0}},
    {"part_on_two_fields_backward", 2, 2, {.recRcd = 10, .date = 1005}, "BPPP", {1, 4, 0}},
    {"part_without_records", 2, 1, {.recRcd = 99}, "TNBP", {0, 0}},
    {"full_key_then_onwards", 1, 0, {.rcd = 4}, "KNN", {4, 5, 6}},
    {"partial_key_empty_date", 2, 0, {.recRcd = 20, .date = 0}, "KNN", {2, 6, 5}},
    {"partial_key_text_other_case", 3, 0, {.number = "B-2"}, "KNN", {2, 5, 3}},
    {"missed_key_then_next", 4, 0, {.rcd = 2, .recRcd = 10}, "KN", {0, 3}},
    {"key_within_part", 4, 1, {.rcd = 6, .recRcd = 20}, "KNP", {6, 0, 6}},
    {"step_back_reads_again", 1, 0, {}, "TNNSN", {1, 2, 2}},
    {"step_forward_reads_again", 1, 0, {}, "BPPFP", {6, 5, 5}},
    {"unposition_keeps_the_scan", 1, 0, {}, "TNNUNUN", {1, 2, 3, 4}},
};

// GoogleTest finds this overload by the argument's namespace and prints the case name in its
// messages instead of the raw bytes of the struct.
void PrintTo(const MoveCase& c, std::ostream* out) { *out << c.name; }

class TableMoves : public TablesTest, public ::testing::WithParamInterface<MoveCase> {};

// Plays the moves as a small script and compares the whole list of reads at the end, so a failure
// shows the wrong read among its neighbours.
TEST_P(TableMoves, ReadTheExpectedRecords) {
    const MoveCase& c = GetParam();
    Start();
    Seed();
    if (c.index != 0) {
        ASSERT_EQ(Call<test_tables::XSetIndex>(rubFin_, c.index, "test.cpp", 1u), 1);
    }
    // Has to come after Seed(), which writes its own records into the same buffer, and before
    // XPart and XGetKey, which take the key values from there.
    SetRecord(c.key.rcd.value_or(0), c.key.recRcd.value_or(0), c.key.date.value_or(0),
              c.key.number ? c.key.number : "");
    if (c.part != 0) {
        ASSERT_EQ(Call<test_tables::XPart>(rubFin_, c.part, "test.cpp", 2u), 1);
    }
    std::vector<int32_t> reads;
    // Records 0 for a failed read, whatever the buffer holds at that moment. No seeded record has
    // number 0, so the two cannot be confused.
    auto read = [&](int found) { reads.push_back(found ? record_->rcd : 0); };
    for (const char* move = c.moves; *move != '\0'; ++move) {
        switch (*move) {
            case 'T':
                Call<test_tables::XTop>(rubFin_);
                break;
            case 'B':
                Call<test_tables::XBottom>(rubFin_);
                break;
            case 'N':
                read(Call<test_tables::XNext>(rubFin_));
                break;
            case 'P':
                read(Call<test_tables::XPrev>(rubFin_));
                break;
            case 'K':
                read(Call<test_tables::XGetKey>(rubFin_, "test.cpp", 3u));
                break;
            case 'S':
                Call<test_tables::XStepBack>(rubFin_);
                break;
            case 'F':
                Call<test_tables::XStepForward>(rubFin_);
                break;
            case 'U':
                Call<test_tables::XUnposition>(rubFin_);
                break;
        }
    }
    EXPECT_EQ(reads, c.reads);
    EXPECT_TRUE(Boxes().empty());
}

// The case names become part of the test names, so they must be unique and consist of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(RubFin, TableMoves, ::testing::ValuesIn(kMoves),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(TablesTest, CountsStayWithinThePartAndLeavePositionAndFieldsAlone) {
    Start();
    // Asked before Seed(), so these three calls show the answers for an empty table.
    EXPECT_EQ(Call<test_tables::YRecCountLimit>(rubFin_, 0), 0);
    EXPECT_EQ(Call<test_tables::YSize>(rubFin_), 0);
    EXPECT_EQ(Call<test_tables::XNotEmpty>(rubFin_), 0);
    Seed();
    EXPECT_EQ(Call<test_tables::YRecCountLimit>(rubFin_, 0), 6);
    // The second argument caps the count, and 0 means no cap: six records give 6 above and 4 here.
    EXPECT_EQ(Call<test_tables::YRecCountLimit>(rubFin_, 4), 4);
    EXPECT_EQ(Call<test_tables::XNotEmpty>(rubFin_), 6);  // the service's count, which callers take as one

    Call<test_tables::XSetIndex>(rubFin_, 2u, "test.cpp", 1u);
    // Records 2 and 6 have recRcd 20, so the part set below holds two records.
    SetRecord(0, 20);
    Call<test_tables::XPart>(rubFin_, 1u, "test.cpp", 2u);
    Call<test_tables::XTop>(rubFin_);
    Call<test_tables::XNext>(rubFin_);
    ASSERT_EQ(record_->rcd, 2);
    // Changes the buffer only, not the stored record. A count that read records into the buffer
    // would overwrite the 777.
    record_->sum = 777;
    EXPECT_EQ(Call<test_tables::YRecCountLimit>(rubFin_, 0), 2);
    EXPECT_EQ(Call<test_tables::XNotEmpty>(rubFin_), 2);
    EXPECT_EQ(record_->rcd, 2);
    EXPECT_EQ(record_->sum, 777);
    // The scan still stands after record 2 despite the counts in between, so the next record of
    // the part is 6.
    ASSERT_EQ(Call<test_tables::XNext>(rubFin_), 1);
    EXPECT_EQ(record_->rcd, 6);
}

TEST_F(TablesTest, SizeSeesRecordsOnlyBeforeThePositionAndKeepsIt) {
    Start();
    Seed();
    Call<test_tables::XSetIndex>(rubFin_, 1u, "test.cpp", 1u);
    Call<test_tables::XBottom>(rubFin_);
    Call<test_tables::XPrev>(rubFin_);
    Call<test_tables::XNext>(rubFin_);  // past the last record: nothing ahead
    record_->sum = 5;
    // Nothing lies ahead of the position, yet the result is 1, because the records before it count
    // as well.
    EXPECT_EQ(Call<test_tables::YSize>(rubFin_), 1);
    EXPECT_EQ(record_->sum, 5);
    // Reads the last record again, which shows that YSize left the position past the end.
    ASSERT_EQ(Call<test_tables::XPrev>(rubFin_), 1);
    EXPECT_EQ(record_->rcd, 6);
}

TEST_F(TablesTest, BookmarkFindsTheRecordAgainAndTheScanGoesOn) {
    Start();
    Seed();
    Call<test_tables::XSetIndex>(rubFin_, 1u, "test.cpp", 1u);
    Call<test_tables::XTop>(rubFin_);
    Call<test_tables::XNext>(rubFin_);
    Call<test_tables::XNext>(rubFin_);
    const int64_t bookmark = Call<test_tables::XBookmark>(rubFin_);
    ASSERT_NE(bookmark, 0);
    // Moves away to record 6 first, so that the jump to the bookmark really has to bring record 2
    // back.
    Call<test_tables::XBottom>(rubFin_);
    Call<test_tables::XPrev>(rubFin_);
    ASSERT_EQ(Call<test_tables::XGotoBookmark>(rubFin_, bookmark), 1);
    EXPECT_EQ(record_->rcd, 2);
    ASSERT_EQ(Call<test_tables::XNext>(rubFin_), 1);
    EXPECT_EQ(record_->rcd, 3);
}

TEST_F(TablesTest, RangeRestrictsLikeAPartAndIsLifted) {
    Start();
    Seed();
    Call<test_tables::XSetIndex>(rubFin_, 4u, "test.cpp", 1u);
    // Only record 5 has recRcd 30, so the range over one field of index 4 counts 1. The later call
    // with 0 fields lifts it, and all 6 count again.
    SetRecord(0, 30);
    ASSERT_NE(Call<test_tables::XRange>(rubFin_, 1u, "test.cpp", 2u), 0);
    EXPECT_EQ(Call<test_tables::YRecCountLimit>(rubFin_, 0), 1);
    Call<test_tables::XRange>(rubFin_, 0u, "test.cpp", 3u);
    EXPECT_EQ(Call<test_tables::YRecCountLimit>(rubFin_, 0), 6);
}

TEST_F(TablesTest, KeyCommandsWithoutAnIndexAreReportedAndDoNothing) {
    Start();
    Seed();
    // Fills only rcd and leaves recRcd at 0. Record 4 is stored with recRcd 10, so a 0 after the
    // failed XGetKey shows that nothing was read into the buffer.
    SetRecord(4);
    EXPECT_EQ(Call<test_tables::XGetKey>(rubFin_, "caller.cpp", 41u), 0);
    EXPECT_EQ(record_->recRcd, 0);
    EXPECT_EQ(Call<test_tables::XPart>(rubFin_, 0u, "caller.cpp", 42u), 1);
    EXPECT_EQ(Call<test_tables::XPart>(rubFin_, 1u, "caller.cpp", 43u), 0);
    // A null table is reported too, with "pBase == NULL" in the place of the table name.
    EXPECT_EQ(Call<test_tables::XGetKey>(nullptr, "caller.cpp", 44u), 0);
    EXPECT_EQ(BoxTexts(),
              (std::vector<std::string>{
                  "Ошибка | GetKey\nКоманда выдана для базы RubFin\nбез установленного индекса \ncaller.cpp строка 41",
                  "Ошибка | Part\nКоманда выдана для базы RubFin\nбез установленного индекса \ncaller.cpp строка 43",
                  "Ошибка | GetKey\nКоманда выдана для базы pBase == NULL\nбез установленного индекса база не "
                  "открыта\ncaller.cpp строка 44",
              }));
}

TEST_F(TablesTest, IndexOnAClosedTableAndASecondOpenAreReported) {
    Start();
    TableDescr* kekv = Call<test_tables::f_Table_>("RubKEKV");
    EXPECT_EQ(Call<test_tables::XSetIndex>(kekv, 1u, "caller.cpp", 7u), 0);
    // RubFin is already open after the load. The second open still returns 1, so only the box
    // tells the caller about it.
    EXPECT_EQ(Call<test_tables::XOpen>(rubFin_, 2u), 1);
    EXPECT_EQ(
        BoxTexts(),
        (std::vector<std::string>{
            "Ошибка | SetIndex\nНе удалось установить индекс 1\nдля базы RubKEKV\nбаза не открыта\ncaller.cpp строка 7",
            "Ошибка | Open( RubFin ) вызван на базу,\nуже открытую в этом модуле!\nВызов в TestTables TST",
        }));
}

}  // namespace
}  // namespace velta::test
