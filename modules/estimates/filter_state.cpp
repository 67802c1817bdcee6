/*
 * Binds the remembered filters and list queries of the detail windows to this module's own fields.
 * The state type picks which current document's record a filter belongs to, and the shared load
 * and save helpers then work on that record with the same four filter fields.
 */
#include "filter_state.h"

#include "estimates/detail_state.h"

#include "estimate_tables.h"
#include "module_fields.h"
#include "table_definition.h"
#include "velta/fields.h"
#include "velta/values.h"

namespace velta::estimates {

namespace {

constexpr int32_t kOwnQueryType = 4;

// The distribution is the organisation-network module's, reached by its field's name.
int32_t CurrentDistribution() {
    int32_t record = 0;
    MeroFD target = DataField("Distr_Rcd", &record, kTypeInt32);
    // The local field wraps `record`, so the assignment writes straight into it. When the
    // environment has no such field it stays 0, the same answer an unknown state type gets.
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
    LoadFilterOf(type, DetSttDocRecord(type), {&g_prmKshKEKV, &g_prmKshKPKV, &g_prmKshOrg, &g_prmKshKDB});
}

void SaveDetailFilter(int32_t type) {
    SaveFilterOf(type, DetSttDocRecord(type), {&g_prmKshKEKV, &g_prmKshKPKV, &g_prmKshOrg, &g_prmKshKDB});
}

void LoadQueryState(int32_t type, MeroFD* queryId, MeroFD* ownQuery) { LoadQueryOf(type, 0, queryId, ownQuery); }

void SaveQueryState(int32_t type, MeroFD* queryId, MeroFD* ownQuery) { SaveQueryOf(type, 0, queryId, ownQuery); }

}  // namespace velta::estimates
