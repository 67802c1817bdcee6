// WHERE and ORDER BY clauses of the cursor's queries, with their parameter values kept beside the
// text so the two cannot drift apart.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "storage/sql_value.h"
#include "storage/statement.h"

namespace velta::storage {

class SqlFilter {
public:
    // `condition` holds one "?" per value.
    void Add(std::string condition, std::vector<SqlValue> values);
    // Every column equal to its value.
    void AddEquals(const std::vector<std::string>& columns, const std::vector<SqlValue>& values);
    // (columns...) <op> (values...), a row-value comparison; each column compares by its own
    // collation.
    void AddRowComparison(const std::vector<std::string>& columns, std::string_view op,
                          const std::vector<SqlValue>& values);

    // "" or " WHERE a AND b".
    std::string Where() const;
    // Binds the values from parameter 1 on.
    void Bind(Statement& statement) const;

private:
    std::vector<std::string> conditions_;
    std::vector<SqlValue> values_;
};

// " ORDER BY a, b" or " ORDER BY a DESC, b DESC".
std::string OrderBy(const std::vector<std::string>& columns, bool descending);

}  // namespace velta::storage
