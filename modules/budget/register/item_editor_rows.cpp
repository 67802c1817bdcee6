/*
 * Defines the temporary table behind the item editor, with its fields bound to one global row
 * buffer. Reading or inserting a record goes through that buffer, so code that moves in the table
 * must save any values it still needs.
 */
#include "item_editor_rows.h"

#include <cstring>

#include "table_definition.h"

namespace velta::budget {

ItemEditorRow g_itemEditorRow;

namespace {

using obligations::kInt16;
using obligations::kInt32;
using obligations::StoredField;
using obligations::TextField;

ItemEditorRow& r = g_itemEditorRow;

// The level comes first because the index below refers to it by position.
MeroFD g_rowFields[] = {
    StoredField("cXAnlCrd_Lvl", nullptr, &r.level, kTypeByteNumber),
    StoredField("cXAnlCrd_RcdRk", nullptr, &r.kind, kInt16),
    StoredField("cXAnlCrd_RcdR", nullptr, &r.item, kInt32),
    TextField("cXAnl_NmRk", nullptr, r.levelName),
    TextField("cXAnlCrd_CdR", nullptr, r.code),
    TextField("cXAnlCrd_NmR", nullptr, r.name),
};
constexpr FieldList g_rowList = FieldsOf(g_rowFields);
// One row per level, in level order.
constexpr uint8_t kRowIndexes[] = {1, 1, Unique(1), 0};

}  // namespace

TableDescr g_itemEditorBase =
    TableDefinition("pBas", "Аналитика по уровням", kTableTemporary, g_rowList, nullptr, kRowIndexes);

// Matches the exact name; an unknown one gives null. The result points into the static array and
// stays valid.
MeroFD* ItemEditorField(const char* name) {
    for (MeroFD& field : g_rowFields)
        if (std::strcmp(field.name, name) == 0) return &field;
    return nullptr;
}

}  // namespace velta::budget
