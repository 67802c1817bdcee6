/*
 * Controls two flags of the obligation in ob::g_rubFin that must not both be set.
 * EnableRfoPublicationBan makes the ban control usable by a setting or by looking up the
 * organisation's KVK code, and KeepBanAndMaskingApart clears the flag that was not just set and
 * redraws its control.
 */
#include "publication_ban.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "form.h"
#include "module_settings.h"
#include "named_fields.h"
#include "named_query.h"
#include "obligation_tables.h"
#include "statements.h"
#include "table_definition.h"
#include "velta/controls.h"
#include "velta/procs/maltorn.h"
#include "velta/site.h"

namespace velta::brasko {
namespace {

namespace ob = obligations;

// Compared as whole text by a linear search, so the order of the codes does not matter.
constexpr std::array<std::string_view, 11> kBanKvkCodes = {"100", "210", "330", "360", "596", "632",
                                                           "638", "652", "662", "664", "350"};

// The KVK code of the register day's organisation; empty when it has none.
std::string_view EstimateKvk() {
    static int32_t site;
    // Static because the returned view points into it; the next call overwrites the text.
    static char kvk[TextBytes(50)];
    static MeroFD siteField = ob::StoredField("tCrtFrm_Rcd", nullptr, &site, ob::kInt32);
    static MeroFD kvkField = ob::TextField("tCrtSch_CdKVK", nullptr, kvk);
    site = rt::XSiteKey();
    // Emptied first, so a failed query or one without rows gives "", which matches no code in the
    // list.
    kvk[0] = '\0';
    ob::NamedQuery query(sql::kEstimateKvk, {NamedField("RubDOuRcd"), &siteField}, {&kvkField});
    if (query.Run()) query.Next();
    return kvk;
}

}  // namespace

void EnableRfoPublicationBan() {
    // The setting is tested first; when it is on, the KVK query is not run.
    const bool allowed =
        g_cargo.showUnpublished != 0 || std::ranges::find(kBanKvkCodes, EstimateKvk()) != kBanKvkCodes.end();
    XEnableCtlFlag(nullptr, kBanControl, allowed);
}

// The control just changed wins: setting masking while the ban is 1 makes the ban 0. Clearing a
// flag leaves the other alone.
void KeepBanAndMaskingApart(uint32_t control) {
    ob::RubFinRecord& f = ob::g_rubFin;
    if (control == kBanControl && f.zprPbk != 0) {
        f.mskPrsD = 0;
        rt::XRedrawCtl(nullptr, kMaskingControl);
    } else if (control == kMaskingControl && f.mskPrsD != 0) {
        f.zprPbk = 0;
        rt::XRedrawCtl(nullptr, kBanControl);
    }
}

}  // namespace velta::brasko
