/*
 * Adds a table's fields to a statement's result fields and builds the matching column list in the
 * same pass, so that both keep the same order.
 */
#include "pic_fields.h"

#include <string>

#include "velta/boxes.h"

namespace velta::budget {

namespace {

// Backs the pointer CopyPicFields returns, so it has to outlive the call.
std::string g_columns;

}  // namespace

const char* CopyPicFields(TableDescr* base, rt::TSimpleQuery& statement) {
    g_columns.clear();
    if (base == nullptr) {
        rt::XMessBoxStr("Ошибка", "Не задана база данных, для копирования полей!", 0, 0);
        return g_columns.c_str();
    }
    for (MeroFD* const* field = base->fields; field != nullptr && *field != nullptr; ++field) {
        statement.Fields().Add(*field);
        if (!g_columns.empty()) g_columns += ", ";
        g_columns += (*field)->name;
    }
    return g_columns.c_str();
}

}  // namespace velta::budget
