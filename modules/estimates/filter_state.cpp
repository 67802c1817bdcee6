#include "filter_state.h"

#include "estimate_tables.h"
#include "module_fields.h"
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
    StateKey(int32_t type, int32_t document) : type_(static_cast<int8_t>(type)), document_(document) {
        const SystemInfo* info = maltorn::s_GetDornInfo_();
        user_ = info != nullptr ? static_cast<int32_t>(info->user) : 0;
    }
    void Bind(rt::TSimpleQuery& query) { query.Params().Add(&userField_).Add(&typeField_).Add(&documentField_); }

private:
    int32_t user_ = 0;
    int8_t type_;
    int32_t document_;
    MeroFD userField_ = DataField("DetStt_CdUsr", &user_, kTypeInt32);
    MeroFD typeField_ = DataField("DetStt_TypDc", &type_, obligations::kInt8);
    MeroFD documentField_ = DataField("DetStt_DocRcd", &document_, kTypeInt32);
};

// Runs a statement on the key with the given parameters before it; a failure is reported by the query.
bool Run(rt::TSimpleQuery& query, StateKey& key, const obligations::Statement& statement, uint8_t rows) {
    key.Bind(query);
    return query.Prepare(statement.name, statement.text, rows) != 0 && query.Execute(rows, rows) != 0;
}

// Reads the state row into the result fields, emptied first; a missing row is inserted with zeros.
void LoadState(StateKey& key, const obligations::Statement& read, const obligations::Statement& insert,
               std::initializer_list<MeroFD*> results) {
    rt::TSimpleQuery query;
    for (MeroFD* result : results) {
        rt::XClearFld(result);
        query.Fields().Add(result);
    }
    if (!Run(query, key, read, 1) || (rt::XTop(query.DataSet()) != 0 && rt::XNext(query.DataSet()) != 0)) return;
    rt::TSimpleQuery insertion;
    Run(insertion, key, insert, 0);
}

void SaveState(StateKey& key, const obligations::Statement& update, std::initializer_list<MeroFD*> values) {
    rt::TSimpleQuery query;
    for (MeroFD* value : values) query.Params().Add(value);
    Run(query, key, update, 0);
}

// The distribution is the organisation-network module's, reached by its field's name.
int32_t CurrentDistribution() {
    int32_t record = 0;
    MeroFD target = DataField("Distr_Rcd", &record, kTypeInt32);
    if (MeroFD* distribution = rt::AsDataField(rt::XEnvFindFD("Distr_Rcd"))) rt::XFldAssign(&target, distribution);
    return record;
}

}  // namespace

int32_t DetSttDocRecord(int32_t type) {
    switch (type) {
        case 1:
        case kOwnQueryType:
            return g_tervane.rcd;
        case 2:
            return g_kshChanges.rcd;
        case 3:
            return CurrentDistribution();
        default:
            return 0;
    }
}

void LoadDetailFilter(int32_t type) {
    StateKey key(type, DetSttDocRecord(type));
    LoadState(key, sql::kGetFilter, sql::kInsertFilter, {&g_prmKshKEKV, &g_prmKshKPKV, &g_prmKshOrg, &g_prmKshKDB});
}

void SaveDetailFilter(int32_t type) {
    StateKey key(type, DetSttDocRecord(type));
    SaveState(key, sql::kSaveFilter, {&g_prmKshKEKV, &g_prmKshKPKV, &g_prmKshOrg, &g_prmKshKDB});
}

void LoadQueryState(int32_t type, MeroFD* queryId, MeroFD* ownQuery) {
    StateKey key(type, 0);
    LoadState(key, type == kOwnQueryType ? sql::kGetOwnQuery : sql::kGetQuery, sql::kInsertQuery, {queryId, ownQuery});
}

void SaveQueryState(int32_t type, MeroFD* queryId, MeroFD* ownQuery) {
    StateKey key(type, 0);
    SaveState(key, type == kOwnQueryType ? sql::kSaveOwnQuery : sql::kSaveQuery, {queryId, ownQuery});
}

}  // namespace velta::estimates
