/*
 * Reads one-byte settings through a single helper, which picks the site's or the firm's statement,
 * and turns three of them into 0 or 1 flags.
 */
#include "settings.h"

#include "named_query.h"
#include "statements.h"
#include "table_definition.h"
#include "velta/procs/maltorn.h"
#include "velta/site.h"

namespace velta::estimates {

namespace {

// The setting's one-byte value; 0 when the table has no row for it.
uint8_t ReadSetting(const sql::SettingStatements& statements, const char* resultName) {
    uint8_t value = 0;
    int32_t site = rt::XSite();
    MeroFD result = DataField(resultName, &value, obligations::kByte);
    MeroFD siteParam = DataField("pCdSte", &site, kTypeInt32);
    if (rt::XMultiSite()) {
        obligations::NamedQuery query(statements.site, {&siteParam}, {&result});
        // Fetching a row fills value through the result field. A failed query gives 0, just like a
        // missing row.
        return query.Run() && query.Next() ? value : 0;
    }
    obligations::NamedQuery query(statements.firm, {}, {&result});
    return query.Run() && query.Next() ? value : 0;
}

}  // namespace

uint8_t ReadDetailKind() { return ReadSetting(sql::kTypeDetail, "pDetail"); }
// Inverted: a missing row reads as 0 and so returns 1. GetCheckStrOnDir is not inverted and
// returns 0 then.
uint8_t GetCheckLim() { return ReadSetting(sql::kCheckLim, "pRet") == 0 ? 1 : 0; }
uint8_t GetCheckSumY() { return ReadSetting(sql::kCheckSumY, "pRet") == 0 ? 1 : 0; }
uint8_t GetCheckStrOnDir() { return ReadSetting(sql::kCheckStrOnDir, "pRet") != 0 ? 1 : 0; }

}  // namespace velta::estimates
