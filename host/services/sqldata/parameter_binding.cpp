/*
 * Connects the named parameters of an SQLite statement to field descriptors and explains why a
 * value cannot be bound. Resolve stores pairs of parameter index and descriptor, and Bind later
 * reads the fields' current values through them. The descriptors are borrowed pointers, so they
 * must outlive the resolved set, and Bind must get the statement that Resolve saw. Conversion
 * failures from the storage codec are reworded by ParameterRefusal and thrown again as
 * StorageError.
 */
#include "sqldata/parameter_binding.h"

#include "storage/field_codec.h"
#include "storage/statement.h"
#include "storage/storage_error.h"
#include "velta/abi/ascii_case.h"

namespace velta::host {

namespace {

// One marker at most is removed: ":Id" and "@Id" both become "Id", while "::Id" becomes ":Id". The
// empty check must come first, because front() of an empty view is undefined.
std::string_view WithoutMarker(std::string_view name) {
    if (!name.empty() && (name.front() == ':' || name.front() == '@')) name.remove_prefix(1);
    return name;
}

}  // namespace

const MeroFD* FindParameter(const std::vector<ParameterList>& lists, std::string_view name) {
    name = WithoutMarker(name);
    // Lists are searched from the last to the first, but the fields of one list from the front, so
    // of two equal names in the same list the first one wins.
    for (auto list = lists.rbegin(); list != lists.rend(); ++list) {
        if (list->kind == kSqlParamOut) continue;
        for (const MeroFD* field : list->fields)
            if (field->name != nullptr && ascii::SameName(name, field->name)) return field;
    }
    return nullptr;
}

namespace {

std::string_view NameOf(const MeroFD& field) { return field.name != nullptr ? field.name : "(unnamed)"; }

std::string Refused(const MeroFD& field, std::string_view reason) {
    return "parameter " + std::string(NameOf(field)) + " cannot be bound: " + std::string(reason);
}

}  // namespace

std::string TypeRefusal(const MeroFD& field) {
    // Both conditions are needed: a blob field with a storage size is accepted, and only one with
    // no size counts as an unknown type.
    if (storage::KindOf(field) == storage::ColumnKind::kBlob && storage::StorageBytes(field) == 0)
        return Refused(field, "unknown type " + std::to_string(field.type));
    return {};
}

std::string ParameterRefusal(const MeroFD& field, int kind) {
    // An output-only parameter stops here, since its current content is never read as input.
    if (std::string refusal = TypeRefusal(field); !refusal.empty() || kind == kSqlParamOut) return refusal;
    try {
        // The value is dropped; the read only shows whether the conversion throws.
        storage::ReadField(field);
    } catch (const storage::StorageError& e) {
        // The codec names the field itself; the parameter's name is said once.
        std::string_view reason = e.what();
        // "field Sum: bad digit" is cut to "bad digit" and ends as "parameter Sum cannot be bound:
        // bad digit". A message without exactly this prefix is kept whole.
        if (const std::string own = "field " + std::string(NameOf(field)) + ": "; reason.starts_with(own))
            reason.remove_prefix(own.size());
        return Refused(field, reason);
    }
    return {};
}

storage::SqlValue ParameterValue(const MeroFD& field) {
    try {
        return storage::ReadField(field);
    } catch (const storage::StorageError&) {
        throw storage::StorageError(ParameterRefusal(field, kSqlParamIn));
    }
}

void ResolvedParameters::Resolve(sqlite3_stmt* statement, const std::vector<ParameterList>& lists) {
    // Resetting a statement keeps its bindings, so they are cleared here; otherwise a parameter
    // without a descriptor would keep an earlier value instead of NULL.
    sqlite3_clear_bindings(statement);
    bound_.clear();
    const int count = sqlite3_bind_parameter_count(statement);
    // SQLite counts parameters from 1, and a name used several times in the text shares one index,
    // so it is bound once.
    for (int index = 1; index <= count; ++index) {
        const char* name = sqlite3_bind_parameter_name(statement, index);
        if (name == nullptr) continue;
        if (const MeroFD* field = FindParameter(lists, name)) bound_.emplace_back(index, field);
    }
}

void ResolvedParameters::Bind(sqlite3_stmt* statement) const {
    for (const auto& [index, field] : bound_) {
        try {
            storage::BindField(statement, index, *field);
        } catch (const storage::StorageError&) {
            // A value that does not convert is told as the parameter's refusal; SQLite's own as it stands.
            if (std::string refusal = ParameterRefusal(*field, kSqlParamIn); !refusal.empty())
                throw storage::StorageError(refusal);
            // An empty refusal means the value itself converts, so the failure came from the
            // binding and the original exception goes on unchanged.
            throw;
        }
    }
}

void BindParameters(sqlite3_stmt* statement, const std::vector<ParameterList>& lists) {
    ResolvedParameters parameters;
    parameters.Resolve(statement, lists);
    parameters.Bind(statement);
}

}  // namespace velta::host
