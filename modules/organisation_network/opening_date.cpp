#include "opening_date.h"

#include <cstdio>

#include "lookups.h"
#include "network_tables.h"
#include "organisation_checks.h"
#include "velta/controls.h"
#include "velta/forms.h"
#include "velta/proxies.h"
#include "velta/site.h"

namespace velta::network {

namespace {

constexpr uint32_t kSuperiorControl = 0x6000006;

void SetSuperior(int32_t code) {
    std::snprintf(g_kshOrgEdt.org.krk, sizeof g_kshOrgEdt.org.krk, "%lu",
                  static_cast<unsigned long>(static_cast<uint32_t>(code)));
    rt::XRedrawCtl(nullptr, kSuperiorControl);
}

}  // namespace

// The settings name the superior: the own organisation on that date ("sUnoOp_Recipie"), its own
// superior ("sUnoOp_Topleve"), or none, for the user to enter ("sUnoOp_Entered").
void OpeningDateChanged() {
    const auto site = rt::XSite();
    const uint16_t date = g_kshOrgEdt.org.dtBeg;
    if (NetworkSetting("sUnoOp_Recipie")) SetSuperior(KshGetNetCdOnDate(site, date, false));
    if (NetworkSetting("sUnoOp_Topleve")) SetSuperior(KshGetNetCdOnDate(site, date, true));
    if (NetworkSetting("sUnoOp_Entered")) {
        SetSuperior(0);
        XEnableCtl(nullptr, kSuperiorControl, 1);
        XShowCtl(nullptr, kSuperiorControl, 1);
    }
    SuggestFirstOrganisationEdrpou();
}

}  // namespace velta::network
