#include "script_bindings/tables.h"

#include <deque>

namespace velta::brasko::bindings {

std::vector<FdHead*> DictionaryEntries(std::span<const Row> rows, const std::vector<FdHead*>& fields) {
    static std::deque<MeroFD> descriptors;  // a deque keeps every descriptor where it was made
    std::vector<FdHead*> entries;
    for (const Row& row : rows)
        entries.push_back(&descriptors.emplace_back(obligations::ProcedureDescriptor(row.entry)));
    entries.insert(entries.end(), fields.begin(), fields.end());
    return entries;
}

}  // namespace velta::brasko::bindings
