/*
 * Stores and restores what a user last chose for a document: the filter fields and the query
 * choice. Each entry function builds a StateKey and passes it, with the matching statements, to
 * LoadState or SaveState, which bind the parameters and run the query. Saving runs an update with
 * no insert behind it, so the row is expected from an earlier load of the same key.
 */
#include "estimates/detail_state.h"

#include "statements.h"
#include "table_definition.h"
#include "velta/fields.h"
#include "velta/procs/maltorn.h"
#include "velta/query.h"
#include "velta/tables.h"
#include "velta/values.h"

namespace velta::estimates {

namespace {

constexpr int32_t kOwnQueryType = 4;

// The key of a state row: the user, the type and the document record.
class StateKey {
public:
    // The type is narrowed to one byte because its field is bound as kInt8, so it has to lie
    // within -128..127. Without system information the user is 0.
    StateKey(int32_t type, int32_t document) : type_(static_cast<int8_t>(type)), document_(document) {
        const SystemInfo* info = maltorn::s_GetDornInfo_();
        user_ = info != nullptr ? static_cast<int32_t>(info->user) : 0;
    }
    void Bind(rt::TSimpleQuery& query) { query.Params().Add(&userField_).Add(&typeField_).Add(&documentField_); }

private:
    // The fields below point at these three values, so the key has to outlive the query it is
    // bound to, and a copied key would still bind the original's values.
    int32_t user_ = 0;
    int8_t type_;
    int32_t document_;
    MeroFD userField_ = DataField("DetStt_CdUsr", &user_, kTypeInt32);
    MeroFD typeField_ = DataField("DetStt_TypDc", &type_, obligations::kInt8);
    MeroFD documentField_ = DataField("DetStt_DocRcd", &document_, kTypeInt32);
};

// Runs a statement on the key with the given parameters before it; a failure is reported by the query.
bool Run(rt::TSimpleQuery& query, StateKey& key, const obligations::Statement& statement, rt::StatementUse use) {
    key.Bind(query);
    return query.Prepare(statement.name, statement.text, static_cast<uint8_t>(use)) != 0 && query.Execute(use) != 0;
}

// Reads the state row into the result fields, emptied first; a missing row is inserted with zeros.
template <typename Fields>
void LoadState(StateKey& key, const obligations::Statement& read, const obligations::Statement& insert,
               const Fields& results) {
    rt::TSimpleQuery query;
    for (MeroFD* result : results) {
        rt::XClearFld(result);
        query.Fields().Add(result);
    }
    // Ends here when the read failed or when a row was found. The insert is reached only after a
    // read that worked but gave no row, so a failing read never adds one.
    if (!Run(query, key, read, rt::StatementUse::kReadsRows) ||
        (rt::XTop(query.DataSet()) != 0 && rt::XNext(query.DataSet()) != 0))
        return;
    rt::TSimpleQuery insertion;
    Run(insertion, key, insert, rt::StatementUse::kChangesRows);
}

template <typename Fields>
void SaveState(StateKey& key, const obligations::Statement& update, const Fields& values) {
    rt::TSimpleQuery query;
    // The values go in before Run binds the key, which gives the parameter order values, user,
    // type, document.
    for (MeroFD* value : values) query.Params().Add(value);
    Run(query, key, update, rt::StatementUse::kChangesRows);
}

}  // namespace

void LoadFilterOf(int32_t type, int32_t document, const FilterFields& fields) {
    StateKey key(type, document);
    LoadState(key, sql::kGetFilter, sql::kInsertFilter, fields);
}

void SaveFilterOf(int32_t type, int32_t document, const FilterFields& fields) {
    StateKey key(type, document);
    SaveState(key, sql::kSaveFilter, fields);
}

void LoadQueryOf(int32_t type, int32_t document, MeroFD* queryId, MeroFD* ownQuery) {
    StateKey key(type, document);
    // Type 4 has its own read statement, but a missing row is inserted with the shared one.
    LoadState(key, type == kOwnQueryType ? sql::kGetOwnQuery : sql::kGetQuery, sql::kInsertQuery,
              std::array<MeroFD*, 2>{queryId, ownQuery});
}

void SaveQueryOf(int32_t type, int32_t document, MeroFD* queryId, MeroFD* ownQuery) {
    StateKey key(type, document);
    SaveState(key, type == kOwnQueryType ? sql::kSaveOwnQuery : sql::kSaveQuery,
              std::array<MeroFD*, 2>{queryId, ownQuery});
}

}  // namespace velta::estimates
