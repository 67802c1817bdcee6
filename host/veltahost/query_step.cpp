// The query step: the rows of a statement on the firm's database, one note a row.
#include <cstdio>
#include <string>

#include "platform/platform.h"
#include "scenario.h"
#include "tables/base_service.h"

namespace velta::host {

namespace {

// A column as a scenario's reader compares it: amounts with 2 decimals, NULL as nothing.
std::string ColumnText(const storage::SqlValue& value) {
    if (auto* integer = std::get_if<int64_t>(&value)) return std::to_string(*integer);
    if (auto* text = std::get_if<std::string>(&value)) return *text;
    if (auto* real = std::get_if<double>(&value)) {
        char amount[32];
        std::snprintf(amount, sizeof amount, "%.2f", *real);
        return amount;
    }
    return "";
}

}  // namespace

bool ScenarioRunner::Query(const ScenarioStep& step) {
    if (step.rest.empty()) return Fail("query takes a statement");
    dataInUse_ = true;
    storage::Statement statement = host_.platform().baseService().Catalogue().WorkConnection().Prepare(step.rest);
    int rows = 0;
    while (statement.Step()) {
        std::string row;
        for (int column = 0; column < statement.ColumnCount(); ++column)
            row += (column == 0 ? "" : "|") + ColumnText(statement.Column(column));
        host_.transcript().Note("row: " + row);
        ++rows;
    }
    host_.transcript().Note("rows: " + std::to_string(rows));
    return true;
}

}  // namespace velta::host
