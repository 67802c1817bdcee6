// The rows a query gives on a connection, as tests compare them.
#pragma once

#include <cstdio>
#include <string>
#include <variant>
#include <vector>

#include "storage/connection.h"

namespace velta::test {

// Each row's columns joined by "|"; amounts with 2 decimals.
inline std::vector<std::string> QueryRows(storage::Connection& database, const std::string& sql, int columns) {
    std::vector<std::string> rows;
    storage::Statement statement = database.Prepare(sql);
    while (statement.Step()) {
        std::string row;
        for (int column = 0; column < columns; ++column) {
            const storage::SqlValue value = statement.Column(column);
            char amount[32] = "";
            if (auto* real = std::get_if<double>(&value)) std::snprintf(amount, sizeof amount, "%.2f", *real);
            row += (column == 0 ? "" : "|");
            if (auto* integer = std::get_if<int64_t>(&value)) row += std::to_string(*integer);
            if (auto* text = std::get_if<std::string>(&value)) row += *text;
            row += amount;
        }
        rows.push_back(row);
    }
    return rows;
}

}  // namespace velta::test
