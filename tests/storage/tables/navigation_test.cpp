// Cursor moves over the RubFin-shaped table, as one table of cases.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "rubfin_table.h"
#include "temp_catalogue.h"
#include "values/dates.h"

namespace velta::storage::testing {
namespace {

// Runs short strings of cursor moves against a fixed set of six records and compares the record
// numbers they read. Each case names an index, an optional part, key values and the moves; the
// fixture inserts the seeds, and the single test body fills the buffer, selects index and part,
// then plays the moves one letter at a time. The buffer must be filled before the part is set and
// before a key read, since both take their values from it. Expected orders follow from the seeds
// alone, with ties settled by insertion order.
uint16_t Jan(int day) { return values::MakeDate(day, 1, 2024); }

// Record numbers are inserted in the order 3, 4, 1, 6, 2, 5, so bookmarks differ from them.
struct Seed {
    int32_t rcd;
    int32_t recRcd;
    int day;
    const char* number;
};
constexpr Seed kSeeds[] = {{3, 10, 3, "C-3"}, {4, 10, 5, "a-1"}, {1, 10, 5, "A-1"},
                           {6, 20, 4, "D-4"}, {2, 20, 3, "b-2"}, {5, 30, 1, "B-2 "}};

// Key fields set in the record buffer before the part is set and the moves run.
struct Key {
    std::optional<int32_t> rcd;
    std::optional<int32_t> recRcd;
    // Day 0 asks for the empty date and puts 0 in the buffer; an unset day leaves what ClearRecord
    // put there.
    std::optional<int> day;
    const char* number = nullptr;
};

struct NavigationCase {
    const char* name;
    uint32_t index;
    // How many leading key fields of the index confine the scan; with 0, SetPart is not called.
    unsigned part;
    Key key;
    // T top, B bottom, N next, P previous, K get by key, S step back, F step forward,
    // U unposition. N, P and K each read a record: its number, or 0 when none was read.
    const char* moves;
    // Only N, P and K add an entry, so "TNBP" yields two numbers.
    std::vector<int32_t> reads;
};

// For index 4, ordered by commitment then number, the key (10, 2) falls between records 1 and 3: K
// reads nothing, yet a following N reads 3 and a following P reads 1. A missed key therefore still
// leaves a usable place.
const NavigationCase kCases[] = {
    {"index1_forward_to_the_end", 1, 0, {}, "TNNNNNNN", {1, 2, 3, 4, 5, 6, 0}},
    {"index1_backward_to_the_start", 1, 0, {}, "BPPPPPPP", {6, 5, 4, 3, 2, 1, 0}},
    {"no_index_is_bookmark_order", 0, 0, {}, "TNNNNNNN", {3, 4, 1, 6, 2, 5, 0}},
    {"index2_equal_keys_by_bookmark", 2, 0, {}, "TNNNNNNN", {3, 4, 1, 2, 6, 5, 0}},
    {"index3_folds_case_and_trailing_blanks", 3, 0, {}, "TNNNNNNN", {4, 1, 2, 5, 3, 6, 0}},
    {"index4_commitment_then_number", 4, 0, {}, "TNNNNNNN", {1, 3, 4, 2, 6, 5, 0}},
    {"index5_date_commitment_number", 5, 0, {}, "TNNNNNNN", {5, 3, 2, 6, 1, 4, 0}},
    {"index5_backward", 5, 0, {}, "BPPPPPPP", {4, 1, 6, 2, 3, 5, 0}},
    {"part_on_one_field", 2, 1, {.recRcd = 10}, "TNNNN", {3, 4, 1, 0}},
    {"part_on_one_field_backward", 2, 1, {.recRcd = 10}, "BPPPP", {1, 4, 3, 0}},
    {"part_on_two_fields", 2, 2, {.recRcd = 10, .day = 5}, "TNNN", {4, 1, 0}},
    {"part_without_records", 2, 1, {.recRcd = 99}, "TNBP", {0, 0}},
    {"full_key_then_onwards", 1, 0, {.rcd = 4}, "KNN", {4, 5, 6}},
    {"partial_key_empty_date", 2, 0, {.recRcd = 20, .day = 0}, "KNN", {2, 6, 5}},
    {"partial_key_text_other_case", 3, 0, {.number = "B-2"}, "KNN", {2, 5, 3}},
    {"missed_key_then_next", 4, 0, {.rcd = 2, .recRcd = 10}, "KN", {0, 3}},
    {"missed_key_then_previous", 4, 0, {.rcd = 2, .recRcd = 10}, "KP", {0, 1}},
    {"missed_key_past_the_end", 1, 0, {.rcd = 9}, "KNP", {0, 0, 6}},
    {"key_within_part", 4, 1, {.rcd = 6, .recRcd = 20}, "KNP", {6, 0, 6}},
    {"step_back_reads_again", 1, 0, {}, "TNNSN", {1, 2, 2}},
    {"step_forward_reads_again", 1, 0, {}, "BPPFP", {6, 5, 5}},
    {"step_back_after_key", 1, 0, {.rcd = 3}, "KSN", {3, 3}},
    {"turn_around", 1, 0, {}, "TNNNPP", {1, 2, 3, 2, 1}},
    {"unposition_keeps_the_scan", 1, 0, {}, "TNNUNUN", {1, 2, 3, 4}},
    {"next_after_the_end_stays", 1, 0, {}, "BNNP", {0, 0, 6}},
    {"previous_after_the_start_stays", 1, 0, {}, "TPPN", {0, 0, 1}},
};

// GoogleTest finds this overload by argument-dependent lookup and shows the case name in failures
// instead of a dump of the struct's bytes.
void PrintTo(const NavigationCase& c, std::ostream* out) { *out << c.name; }

class NavigationTest : public TempCatalogueTest, public ::testing::WithParamInterface<NavigationCase> {
protected:
    void SetUp() override {
        Table& table = catalogue().Open(rubfin_);
        for (const Seed& seed : kSeeds) {
            rubfin_.Set(seed.rcd, seed.recRcd, Jan(seed.day), seed.number);
            ASSERT_TRUE(table.Insert(rubfin_));
        }
    }

    RubFinTable rubfin_;
};

TEST_P(NavigationTest, ReadsTheExpectedRecords) {
    const NavigationCase& c = GetParam();
    Table& table = *catalogue().Find(rubfin_);
    // SetUp leaves the last seed in the buffer; without clearing, its values would slip into keys
    // the case leaves unset.
    table.ClearRecord(rubfin_);
    if (c.key.rcd) rubfin_.rcd = *c.key.rcd;
    if (c.key.recRcd) rubfin_.recRcd = *c.key.recRcd;
    if (c.key.day) rubfin_.date = *c.key.day ? Jan(*c.key.day) : 0;
    if (c.key.number) rubfin_.SetNumber(c.key.number);
    ASSERT_TRUE(table.SetIndex(c.index));
    if (c.part) {
        // The index has to be chosen first, because the part counts fields of the current index's
        // key.
        ASSERT_TRUE(table.SetPart(rubfin_, c.part));
    }

    std::vector<int32_t> reads;
    for (const char* move = c.moves; *move; ++move) {
        bool read = false;
        switch (*move) {
            case 'T':
                table.Top();
                // Moves that read no record use continue, which skips the recording of a result
                // after the switch.
                continue;
            case 'B':
                table.Bottom();
                continue;
            case 'S':
                table.StepBack();
                continue;
            case 'F':
                table.StepForward();
                continue;
            case 'U':
                table.Unposition();
                continue;
            case 'N':
                read = table.Next(rubfin_);
                break;
            case 'P':
                read = table.Prev(rubfin_);
                break;
            case 'K':
                read = table.GetKey(rubfin_);
                break;
            default:
                FAIL() << "unknown move " << *move;
        }
        // No seed has number 0, so 0 can stand for a failed read without ambiguity.
        reads.push_back(read ? rubfin_.rcd : 0);
        EXPECT_EQ(table.HasRecord(), read) << "after move " << (move - c.moves);
    }
    EXPECT_EQ(reads, c.reads);
}

// The case name becomes part of the test name, so it must be unique and free of blanks and dashes.
INSTANTIATE_TEST_SUITE_P(RubFin, NavigationTest, ::testing::ValuesIn(kCases),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace velta::storage::testing
