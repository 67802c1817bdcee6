#include "query_by_key.h"

#include <string>
#include <vector>

#include "velta/module.h"
#include "velta/module_base.h"
#include "velta/tables.h"
#include "velta/values.h"

namespace velta::savrel {

namespace {

constexpr uint8_t kIndexCountMask = 0x7F;
constexpr uint8_t kKeyCountMask = 0x1F;
constexpr uint8_t kPositionMask = 0x3F;
constexpr uint8_t kTwoByteEntry = 0x80;

// The key fields of the index, in the order of its definition; empty when the table lacks it. An
// entry with its top bit set takes a second byte, which says nothing the statement needs.
std::vector<MeroFD*> KeyFields(const TableDescr& table, uint8_t index) {
    const uint8_t* cursor = table.indexes;
    if (cursor == nullptr || table.fields == nullptr) return {};
    size_t fieldCount = 0;
    while (table.fields[fieldCount] != nullptr) ++fieldCount;
    const unsigned count = *cursor++ & kIndexCountMask;
    for (unsigned i = 0; i < count; ++i) {
        const uint8_t number = *cursor++;
        const unsigned keys = *cursor++ & kKeyCountMask;
        std::vector<MeroFD*> fields;
        for (unsigned k = 0; k < keys; ++k) {
            const uint8_t entry = *cursor++;
            if ((entry & kTwoByteEntry) != 0) ++cursor;
            if ((entry & kPositionMask) >= fieldCount) return {};
            fields.push_back(table.fields[entry & kPositionMask]);
        }
        if (number == index) return fields;
    }
    return {};
}

// The table's row in the kernel's list, with this module's name; nothing when the kernel has none.
void RecordTable(const char* tableName) {
    TableDescr* list = rt::XFindModuleBase("MALTORN", "AllTables");
    if (list == nullptr || list->fields == nullptr || list->fields[0] == nullptr || list->fields[1] == nullptr) return;
    rt::XSetFldText(list->fields[0], tableName);
    const bool found = rt::XGetKeyRaw(list) != 0;
    rt::XSetFldText(list->fields[1], rt::g_meroModule != nullptr ? rt::g_meroModule->GetName() : "");
    if (found) {
        rt::XUpdate(list);
    } else {
        rt::XInsert(list);
    }
}

}  // namespace

int BuildQueryByKey(rt::TElementaryQuery& query, TableDescr& table, uint8_t index) {
    std::string text = "select ";
    for (MeroFD* const* field = table.fields; field != nullptr && *field != nullptr; ++field) {
        if (field != table.fields) text += ",";
        text += (*field)->name;
        query.Fields().Add(*field);
    }
    text += " from ";
    text += table.name;
    if (index != 0) {
        const std::vector<MeroFD*> keys = KeyFields(table, index);
        for (size_t k = 0; k < keys.size(); ++k) {
            text += k == 0 ? " where " : " and ";
            text += keys[k]->name;
            text += "=:";
            text += keys[k]->name;
            query.Params().Add(keys[k]);
        }
    }
    RecordTable(table.name);
    query.Prepare(("QKey_" + std::string(table.name)).c_str(), text.c_str(), 1);
    return 1;
}

int QueryByKey(TableDescr& table, uint8_t index) {
    if (index != 0 && KeyFields(table, index).empty()) return 0;
    rt::TSimpleQuery query;
    BuildQueryByKey(query, table, index);
    int answer = 0;
    if (query.Execute(1, 1) != 0 && rt::XTop(query.DataSet()) != 0) answer = rt::XNext(query.DataSet());
    query.Close();
    return answer;
}

}  // namespace velta::savrel
