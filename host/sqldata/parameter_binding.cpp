/*
 * Ties the named parameters of a statement to field descriptors: ParameterRefusal checks a field
 * in advance, FindParameter looks one up by name, and BindParameters hands the values to SQLite
 * before a run. Check and binding read through the same codec call, so they refuse the same
 * values. No value is kept in between, so SQLite gets what the field holds at binding time.
 */
#include "sqldata/parameter_binding.h"

#include <strings.h>

#include "storage/field_codec.h"
#include "storage/statement.h"
#include "storage/storage_error.h"

namespace velta::host {

namespace {

std::string_view WithoutMarker(std::string_view name) {
    if (!name.empty() && (name.front() == ':' || name.front() == '@')) name.remove_prefix(1);
    return name;
}

bool SameName(std::string_view a, const char* b) {
    // The lengths are compared first because strncasecmp over the view's length would also accept
    // a prefix, such as "Id" for "IDENT".
    return b != nullptr && a.size() == std::char_traits<char>::length(b) && strncasecmp(a.data(), b, a.size()) == 0;
}

}  // namespace

const MeroFD* FindParameter(const std::vector<ParameterList>& lists, std::string_view name) {
    name = WithoutMarker(name);
    for (auto list = lists.rbegin(); list != lists.rend(); ++list) {
        if (list->kind == kSqlParamOut) continue;
        for (const MeroFD* field : list->fields)
            if (SameName(name, field->name)) return field;
    }
    return nullptr;
}

std::string ParameterRefusal(const MeroFD& field, int kind) {
    const std::string name = field.name != nullptr ? field.name : "(unnamed)";
    const std::string refused = "parameter " + name + " cannot be bound: ";
    if (storage::KindOf(field) == storage::ColumnKind::kBlob && storage::StorageBytes(field) == 0)
        return refused + "unknown type " + std::to_string(field.type);
    if (kind == kSqlParamOut) return {};
    try {
        // The value is read only to see whether it converts; BindParameters reads it again.
        storage::ReadField(field);
    } catch (const storage::StorageError& e) {
        // The codec names the field itself; the parameter's name is said once.
        std::string_view reason = e.what();
        if (const std::string own = "field " + name + ": "; reason.starts_with(own)) reason.remove_prefix(own.size());
        return refused + std::string(reason);
    }
    return {};
}

void BindParameters(sqlite3_stmt* statement, const std::vector<ParameterList>& lists) {
    const int count = sqlite3_bind_parameter_count(statement);
    for (int index = 1; index <= count; ++index) {
        const char* name = sqlite3_bind_parameter_name(statement, index);
        // A plain "?" has no name and keeps the binding it has.
        if (name == nullptr) continue;
        const MeroFD* field = FindParameter(lists, name);
        if (field != nullptr) storage::BindValue(statement, index, storage::ReadField(*field));
    }
}

}  // namespace velta::host
