/*
 * Holds the shown values of the current line and of the column totals in one static set of
 * buffers, together with the field descriptors bound to them. ShowLine and ShowTotals round
 * six-decimal sums into the buffers, and the descriptors are handed out by group or by name. The
 * set is built at the first call that needs it, so no setup call is required, and a later fill
 * overwrites the earlier one.
 */
#include "change_columns.h"

#include <array>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "detail_sums.h"

namespace velta::estimates {

namespace {

constexpr int kMonthCount = 12;
constexpr int kLineWidth = kLineGroups * kChangeColumns;
// Sums are kept with 6 decimals and shown with 2.
constexpr int64_t kPerHundredth = 10000;

// ShowLine and ShowTotals read a ChangeLine as one flat array, group * 14 + column, so padding or
// an extra member would shift the sums.
static_assert(sizeof(ChangeLine) == kLineWidth * sizeof(int64_t), "a line is its groups' columns in a row");

// Indexed by group, so both tables must keep the order of ChangeLine's members.
constexpr const char* kPrefixes[kLineGroups] = {"KshTmpD_Sum", "sKshChKsh",   "sKshChKshI", "sKshChKshU",
                                                "sKshChDistr", "sKshChDstrU", "sKshChOtk",  "sKshChOtkU"};
constexpr bool kCumulative[kLineGroups] = {false, false, false, true, false, true, false, true};

std::string Suffix(int column) {
    if (column < kMonthCount) return std::to_string(column + 1);
    return column == kYearColumn ? "Y" : "I";
}

// A month's total puts "Sum" before the month's number (the change group an "s" before the name);
// the year's and the month total's follow their column's name with "Sum".
std::string TotalName(int group, int column) {
    // Column 2 gives sKshTmpD_Sum3 for group 0 and sKshChKshSum3 for group 1; column 12 gives
    // KshTmpD_SumYSum for group 0.
    const std::string prefix = kPrefixes[group];
    if (column >= kMonthCount) return prefix + Suffix(column) + "Sum";
    if (group == 0) return "s" + prefix + Suffix(column);
    return prefix + "Sum" + Suffix(column);
}

int64_t Hundredths(int64_t value) {
    // Division truncates towards zero, so half a hundredth with the value's sign is added first:
    // 1235000 gives 124 and -1235000 gives -124.
    const int64_t half = value < 0 ? -kPerHundredth / 2 : kPerHundredth / 2;
    return (value + half) / kPerHundredth;
}

struct Fields {
    int64_t shown[kLineGroups][kChangeColumns] = {};
    int64_t totals[kLineGroups][kChangeColumns] = {};
    // A deque keeps its elements in place as it grows at the end, so the c_str() pointers given to
    // DataField stay valid.
    std::deque<std::string> names;
    std::array<std::array<MeroFD, kChangeColumns>, kLineGroups> information{};
    std::vector<MeroFD> totalFields;

    Fields() {
        for (int group = 0; group < kLineGroups; ++group)
            for (int column = 0; column < kChangeColumns; ++column) {
                if (group != 0) {
                    const std::string& name = names.emplace_back(kPrefixes[group] + Suffix(column));
                    information[group][column] = DataField(name.c_str(), &shown[group][column], kTypeInt64);
                }
                if (kCumulative[group] && column >= kMonthCount) continue;
                const std::string& total = names.emplace_back(TotalName(group, column));
                totalFields.push_back(DataField(total.c_str(), &totals[group][column], kTypeSum, 0, 2));
            }
    }
};

Fields& TheFields() {
    static Fields fields;
    return fields;
}

}  // namespace

std::span<MeroFD> InformationFields(int group) { return TheFields().information.at(group); }

void ShowLine(const ChangeLine& line) {
    const auto* values = reinterpret_cast<const int64_t*>(&line);
    Fields& fields = TheFields();
    for (int group = 1; group < kLineGroups; ++group)
        for (int column = 0; column < kChangeColumns; ++column)
            fields.shown[group][column] = Hundredths(values[group * kChangeColumns + column]);
}

void ShowTotals(std::span<const ChangeLine> lines, const std::vector<bool>& childKekv) {
    std::vector<TotalledRow> rows;
    for (size_t i = 0; i < lines.size(); ++i)
        rows.push_back({reinterpret_cast<const int64_t*>(&lines[i]), i < childKekv.size() && childKekv[i]});
    const std::vector<int64_t> totals = ColumnTotals(rows, kLineWidth);
    Fields& fields = TheFields();
    auto total = totals.begin();
    // Rounding comes after totalling: three sums of 4000 each show as 0, yet their total of 12000
    // shows as 1 hundredth.
    for (int group = 0; group < kLineGroups; ++group)
        for (int column = 0; column < kChangeColumns; ++column, ++total)
            fields.totals[group][column] = kCumulative[group] && column >= kMonthCount ? 0 : Hundredths(*total);
}

const MeroFD* ChangeColumnField(const char* name) {
    if (name == nullptr) return nullptr;
    Fields& fields = TheFields();
    for (const MeroFD& field : fields.totalFields)
        if (std::strcmp(field.name, name) == 0) return &field;
    for (int group = 1; group < kLineGroups; ++group)
        for (const MeroFD& field : fields.information[group])
            if (std::strcmp(field.name, name) == 0) return &field;
    return nullptr;
}

}  // namespace velta::estimates
