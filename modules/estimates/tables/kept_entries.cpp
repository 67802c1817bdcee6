/*
 * Gathers dictionary entries into one list, in a fixed order: shared tables, further tables,
 * variables.
 */
#include "kept_entries.h"

#include "dictionary_entries.h"
#include "estimate_tables.h"

namespace velta::estimates {

std::vector<FdHead*> KeptEntries(std::initializer_list<TableDescr*> moreTables,
                                 std::initializer_list<MeroFD*> variables) {
    std::vector<FdHead*> entries =
        obligations::TablesWithFields({&g_tervaneTable, &g_kshDetTable, &g_kshChangesTable, &g_kshChngDetTable,
                                       &g_kshDetSttTable, &g_kshTmpDTable, &g_kshCelTable, &g_chngCelTable});
    // Expanded like the shared tables, so these bring their columns too.
    for (FdHead* entry : obligations::TablesWithFields(moreTables)) entries.push_back(entry);
    // Variables belong to no table and go in unexpanded, each MeroFD pointer converting to
    // FdHead*.
    entries.insert(entries.end(), variables.begin(), variables.end());
    return entries;
}

}  // namespace velta::estimates
