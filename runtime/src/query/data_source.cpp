/*
 * Builds the data source string for the current firm and reads the station number, 0 if
 * unavailable, from the host environment.
 */
#include <cstdio>

#include "velta/module.h"
#include "velta/procs/maltorn.h"
#include "velta/query.h"

namespace velta::rt {

namespace {

char g_dataSource[300] = "DSQ=QZSRV:DAT";
uint32_t g_dataSourceFirm = 0;

}  // namespace

const char* GetSqlDataSource() {
    const SystemInfo* info = maltorn::s_GetDornInfo_();
    const uint32_t firm = info != nullptr ? info->firm : 0;
    if (firm == 0) {
        std::snprintf(g_dataSource, sizeof g_dataSource, "DSQ=QZSRV:DAT");
    } else if (firm != g_dataSourceFirm) {
        // Rebuilt only when the firm changes; firm 7 ends in FIRM_007.
        std::snprintf(g_dataSource, sizeof g_dataSource, "DSQ=QZSRV:DAT\\FIRM_%03u", firm);
    }
    g_dataSourceFirm = firm;
    // Points at the shared buffer, which a later call may overwrite.
    return g_dataSource;
}

uint32_t XGetStation() {
    Variant value;
    if (g_meroEnv == nullptr || g_meroEnv->GetVariable(kEnvStation, &value) != 0) return 0;
    return static_cast<uint32_t>(value.value.integer);
}

}  // namespace velta::rt
