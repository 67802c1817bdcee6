/*
 * Works out how SQLite will convert what is stored in a column, and whether a given value passes
 * through unchanged. ColumnAffinities asks the database for the declared types, sends them through
 * AffinityOf and files the results by column index; KeepsAsBound then judges one value against one
 * such entry.
 */
#include "storage/column_affinity.h"

#include "velta/abi/ascii_case.h"

namespace velta::storage {

namespace {

bool Contains(const std::string& upper, std::string_view part) { return upper.find(part) != std::string::npos; }

}  // namespace

Affinity AffinityOf(std::string_view declaredType) {
    const std::string upper = ascii::Upper(declaredType);
    // The first match wins: "FLOATING POINT" becomes kInteger because POINT contains INT, before
    // FLOA is looked for.
    if (Contains(upper, "INT")) return Affinity::kInteger;
    if (Contains(upper, "CHAR") || Contains(upper, "CLOB") || Contains(upper, "TEXT")) return Affinity::kText;
    if (upper.empty() || Contains(upper, "BLOB")) return Affinity::kBlob;
    if (Contains(upper, "REAL") || Contains(upper, "FLOA") || Contains(upper, "DOUB")) return Affinity::kReal;
    return Affinity::kNumeric;
}

bool KeepsAsBound(Affinity affinity, const SqlValue& value) {
    if (std::holds_alternative<std::monostate>(value)) return true;
    switch (affinity) {
        case Affinity::kInteger:
        case Affinity::kNumeric:
            // A double 5.0 would be stored as the integer 5, so a double does not count as kept
            // here.
            return std::holds_alternative<int64_t>(value);
        case Affinity::kReal:
            return std::holds_alternative<double>(value);
        case Affinity::kText:
            return std::holds_alternative<std::string>(value) || std::holds_alternative<Blob>(value);
        case Affinity::kBlob:
            break;
    }
    return true;
}

std::vector<Affinity> ColumnAffinities(Connection& connection, std::string_view schema, const TableSchema& table) {
    // Every column of the schema is in the table (checked when it was opened).
    std::vector<Affinity> affinities(table.columns.size(), Affinity::kNumeric);
    Statement info = connection.Prepare("SELECT name, type FROM pragma_table_info(?1, ?2)");
    info.Bind(1, table.name).Bind(2, std::string(schema));
    while (info.Step()) {
        const auto column = table.ColumnNamed(std::get<std::string>(info.Column(0)));
        // Database columns that the schema does not name are passed over.
        if (column) affinities[*column] = AffinityOf(std::get<std::string>(info.Column(1)));
    }
    return affinities;
}

}  // namespace velta::storage
