/*
 * Collects conditions joined by AND, with their values in the order of the "?" markers. AddEquals
 * and AddRowComparison both end in Add, which keeps text and values in step. Bind numbers the
 * values from 1, so no other parameter may stand before the Where() text in the statement.
 */
#include "storage/sql_filter.h"

namespace velta::storage {

namespace {

std::string Join(const std::vector<std::string>& items, std::string_view suffix) {
    std::string joined;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i) joined += ", ";
        joined += items[i];
        joined += suffix;
    }
    return joined;
}

}  // namespace

void SqlFilter::Add(std::string condition, std::vector<SqlValue> values) {
    conditions_.push_back(std::move(condition));
    for (auto& value : values) values_.push_back(std::move(value));
}

void SqlFilter::AddEquals(const std::vector<std::string>& columns, const std::vector<SqlValue>& values) {
    // Fewer values than columns throws std::out_of_range; surplus values are ignored.
    for (size_t i = 0; i < columns.size(); ++i) Add(columns[i] + " = ?", {values.at(i)});
}

void SqlFilter::AddRowComparison(const std::vector<std::string>& columns, std::string_view op,
                                 const std::vector<SqlValue>& values) {
    // One marker per column: columns a and b with ">" give "(a, b) > (?, ?)", so values must hold
    // exactly as many entries as columns.
    const std::vector<std::string> markers(columns.size(), "?");
    // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) on "(" + std::string.
    std::string condition = "(";
    condition.append(Join(columns, "")).append(") ").append(op).append(" (").append(Join(markers, "")).append(")");
    Add(std::move(condition), values);
}

std::string SqlFilter::Where() const {
    std::string where;
    for (size_t i = 0; i < conditions_.size(); ++i) where += (i ? " AND " : " WHERE ") + conditions_[i];
    return where;
}

void SqlFilter::Bind(Statement& statement) const {
    for (size_t i = 0; i < values_.size(); ++i) statement.Bind(static_cast<int>(i + 1), values_[i]);
}

std::string OrderBy(const std::vector<std::string>& columns, bool descending) {
    return " ORDER BY " + Join(columns, descending ? " DESC" : "");
}

}  // namespace velta::storage
