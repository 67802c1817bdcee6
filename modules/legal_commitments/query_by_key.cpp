/*
 * Reads one row straight into the table's own fields. The same descriptors serve as result columns
 * and, for the key, as parameters, so the key values must stand in the fields before QueryByKey is
 * called, and the row read overwrites them.
 */
#include "query_by_key.h"

#include "key_statement.h"
#include "velta/module.h"
#include "velta/module_base.h"
#include "velta/tables.h"
#include "velta/values.h"

namespace velta::savrel {

namespace {

// The table's row in the kernel's list, with this module's name; nothing when the kernel has none.
void RecordTable(const char* tableName) {
    TableDescr* list = rt::XFindModuleBase("MALTORN", "AllTables");
    if (list == nullptr || list->fields == nullptr || list->fields[0] == nullptr || list->fields[1] == nullptr) return;
    rt::XSetFldText(list->fields[0], tableName);
    const bool found = rt::XGetKeyRaw(list) != 0;
    // Set after the lookup, so that a found row's stored values cannot replace it.
    rt::XSetFldText(list->fields[1], rt::g_meroModule != nullptr ? rt::g_meroModule->GetName() : "");
    if (found) {
        rt::XUpdate(list);
    } else {
        rt::XInsert(list);
    }
}

}  // namespace

int BuildQueryByKey(rt::TElementaryQuery& query, TableDescr& table, uint8_t index) {
    const KeyStatement statement = KeyStatementOf(table, index);
    for (MeroFD* const* field = table.fields; field != nullptr && *field != nullptr; ++field)
        query.Fields().Add(*field);
    for (MeroFD* key : statement.keys) query.Params().Add(key);
    RecordTable(table.name);
    query.Prepare(statement.name.c_str(), statement.text.c_str(), 1);
    return 1;
}

int QueryByKey(TableDescr& table, uint8_t index) {
    // Index 0 passes this check and, having no where clause, reads whichever row comes first.
    if (index != 0 && KeyFields(table, index).empty()) return 0;
    rt::TSimpleQuery query;
    BuildQueryByKey(query, table, index);
    int answer = 0;
    // XTop only goes to the start; XNext brings the row in, and its result is the answer.
    if (query.Execute() != 0 && rt::XTop(query.DataSet()) != 0) answer = rt::XNext(query.DataSet());
    query.Close();
    return answer;
}

}  // namespace velta::savrel
