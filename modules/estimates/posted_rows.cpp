/*
 * Finds an organisation with rows of a document posted to the ledger. Both entry points pass their
 * document code to one lookup, which picks a statement by the site mode, binds local variables as
 * parameters and reads a single row.
 */
#include "posted_rows.h"

#include "ledger_run.h"
#include "module_fields.h"
#include "named_query.h"
#include "posting_common.h"
#include "posting_statements.h"
#include "velta/procs/maltorn.h"
#include "velta/site.h"

namespace velta::estimates {

namespace {

// Single-site mode decides first. In multi-site mode under central management, top-level code 5
// with own code 7 takes the central statement, while equal codes take the one for sites.
const obligations::Statement& PostedOrgStatement(const SystemInfo& info, int32_t topLevel) {
    if (info.multiSite == 0) return sql::kPostedOrg.site;
    if (obligations::CentralManagement() && topLevel != g_values.myNetCd) return sql::kPostedOrg.central;
    return sql::kPostedOrg.sites;
}

int32_t FindPostedOrg(int16_t docCode, int32_t document, int32_t topLevel) {
    int32_t site = rt::XSite();
    int32_t organisation = 0;
    MeroFD code = DataField("pCdDoc", &docCode, kTypeInt16);
    MeroFD record = DataField("KSHDOC", &document, kTypeInt32);
    MeroFD siteField = DataField("QzICdSte", &site, kTypeInt32);
    MeroFD found = DataField("pProRcd", &organisation, kTypeInt32);
    obligations::NamedQuery query(PostedOrgStatement(rt::XSystemInfo(), topLevel), {&code, &record, &siteField},
                                  {&found});
    // One row is enough to answer the question. No row and a failed run both give 0.
    return query.Run() && query.Next() ? organisation : 0;
}

}  // namespace

int32_t FindPostedEstimateOrg(int32_t estimate, int32_t topLevel) {
    return FindPostedOrg(kEstimatePosting.docCode, estimate, topLevel);
}
int32_t FindPostedChangeOrg(int32_t certificate, int32_t topLevel) {
    return FindPostedOrg(kChangePosting.docCode, certificate, topLevel);
}

}  // namespace velta::estimates
