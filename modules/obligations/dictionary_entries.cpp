/*
 * Flattens tables and their fields into one entry list, in the order the tables are given.
 */
#include "dictionary_entries.h"

#include <algorithm>

namespace velta::obligations {

std::vector<FdHead*> TablesWithFields(std::initializer_list<TableDescr*> tables) {
    std::vector<FdHead*> entries;
    for (TableDescr* table : tables) {
        entries.push_back(table);
        // Tables A with fields F, G and B with F, H give A, F, G, B, H.
        for (MeroFD* const* field = table->fields; *field != nullptr; ++field)
            if (std::find(entries.begin(), entries.end(), *field) == entries.end()) entries.push_back(*field);
    }
    return entries;
}

}  // namespace velta::obligations
