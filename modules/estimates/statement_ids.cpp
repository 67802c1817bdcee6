/*
 * Runs a one-parameter statement and collects its id column into a vector.
 */
#include "statement_ids.h"

#include "named_query.h"

namespace velta::estimates {

std::vector<int64_t> Ids(const obligations::Statement& statement, MeroFD* param, const char* column, bool* ok) {
    int64_t id = 0;
    MeroFD result = DataField(column, &id, kTypeInt64);
    obligations::NamedQuery query(statement, {param}, {&result});
    std::vector<int64_t> ids;
    const bool ran = query.Run();
    // Tells a failure from a result without rows, since both return an empty vector.
    if (ok != nullptr) *ok = ran;
    if (!ran) return ids;
    while (query.Next()) ids.push_back(id);
    return ids;
}

}  // namespace velta::estimates
