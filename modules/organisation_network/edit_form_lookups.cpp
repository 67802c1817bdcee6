/*
 * Prepares the look-ups of the organisation edit form and the texts it shows beside them.
 * Attaching reads the level codes from the system dictionary into a list control, then ties the
 * counterparty and KVK look-ups to a pair of controls each. The site's code and name sit in a
 * buffer that the form's bound fields point into, so showing another site means filling that
 * buffer and redrawing the two controls.
 */
#include "edit_form_lookups.h"

#include "named_query.h"
#include "network_tables.h"
#include "obligation_tables.h"
#include "statements.h"
#include "table_definition.h"
#include "velta/abi/procs/dezorav.h"
#include "velta/abi/procs/fencor.h"
#include "velta/abi/procs/kavune.h"
#include "velta/controls.h"
#include "velta/proxies.h"
#include "velta/text.h"

namespace velta::network {

namespace {

namespace kavune = decl::kavune;

constexpr uint32_t Control(uint32_t n) { return 0x6000000 + n; }
constexpr int32_t kLevelDictionary = 1967364;
constexpr int kListKind = 3;
constexpr int kLevelListParameter = 2;
// The KVK dictionary type by the network's organisation flag.
constexpr int16_t kKvkTypeWithoutFlag = 551;
constexpr int16_t kKvkTypeWithFlag = 550;

struct SiteShown {
    char code[TextBytes(10)];
    char name[TextBytes(255)];
};
SiteShown g_site;
char g_counterpartyCode[TextBytes(decl::dezorav::kPartnerCodeChars)];
// Kept at file level because the look-up block carries its address, not its value.
int32_t g_kvkRecord = 0;

MeroFD g_siteCodeField = DataField("sOrgEdt_SteCd", g_site.code, kTypeText, 10);
MeroFD g_siteNameField = DataField("sOrgEdt_SteNm", g_site.name, kTypeText, 255);
MeroFD g_counterpartyCodeField =
    DataField("sOrgPtnCd", g_counterpartyCode, kTypeText, decl::dezorav::kPartnerCodeChars);

// The window library here keeps no system dictionaries: the list offers the dictionary's codes.
void AttachLevelList() {
    static rt::Proxy<kavune::s_Cmb_AddItem_> s_Cmb_AddItem_;
    int32_t dictionary = kLevelDictionary;
    int32_t code = 0;
    MeroFD param = DataField("pSprSpr", &dictionary, kTypeInt32);
    MeroFD codeField = DataField("fCd", &code, kTypeInt32);
    MeroFD* level = obligations::FieldOf(g_kshOrgEdtTable, "OrgEdt_SRK");
    obligations::NamedQuery query(sql::kSystemDictionary, {&param}, {&codeField});
    // When the dictionary can't be read the list gets no items, and the other look-ups are still
    // attached.
    if (!query.Run()) return;
    while (query.Next())
        s_Cmb_AddItem_(0, Control(5), kListKind, std::to_string(code).c_str(), level, kLevelListParameter);
}

int16_t KvkType() {
    int32_t flag = 0;
    MeroFD field = DataField("KshNst_OrgFlg", &flag, kTypeInt32);
    obligations::NamedQuery query(sql::kNetworkSettings, {}, {&field});
    // A failed query, no settings row and a flag of 0 all give 551; a flag of 1 gives 550.
    return query.Run() && query.Next() && flag != 0 ? kKvkTypeWithFlag : kKvkTypeWithoutFlag;
}

}  // namespace

void AttachEditFormLookups() {
    static rt::Proxy<kavune::f_cmbAddUsrCombo_> f_cmbAddUsrCombo_;
    static rt::Proxy<decl::dezorav::b_cmbPtnProc_> b_cmbPtnProc_;
    AttachLevelList();
    const decl::dezorav::PartnerLookupBlock counterparty{&g_kshOrgEdt.org.ptnRcd, g_counterpartyCode};
    f_cmbAddUsrCombo_(Control(14), Control(15), kavune::AsComboProc(b_cmbPtnProc_.Entry()), &counterparty,
                      static_cast<int>(sizeof counterparty));
    static rt::Proxy<decl::fencor::b_SysKpkProc_> b_SysKpkProc_;
    // Cleared on each attach, so the KVK chosen in an earlier opening of the form does not carry
    // over.
    g_kvkRecord = 0;
    const decl::fencor::KvkLookupBlock kvk{KvkType(), &g_kvkRecord};
    f_cmbAddUsrCombo_(Control(16), Control(17), kavune::AsComboProc(b_SysKpkProc_.Entry()), &kvk,
                      static_cast<int>(sizeof kvk));
}

void ShowSite(int32_t site) {
    // Emptied before the query, so site 0, a failed query or an unknown site shows blanks and not
    // the previous site.
    g_site = {};
    MeroFD siteParam = DataField("pCdSte", &site, kTypeInt32);
    MeroFD code = DataField("fSteCd", g_site.code, kTypeText, 10);
    MeroFD name = DataField("fSteNm", g_site.name, kTypeText, 255);
    if (site != 0) {
        obligations::NamedQuery query(sql::kSiteName, {&siteParam}, {&code, &name});
        if (query.Run()) query.Next();
    }
    // Outside the condition, because the emptied buffer has to reach the screen as well.
    rt::XRedrawCtl(nullptr, Control(12));
    rt::XRedrawCtl(nullptr, Control(13));
}

std::vector<FdHead*> EditFormFields() { return {&g_siteCodeField, &g_siteNameField, &g_counterpartyCodeField}; }

}  // namespace velta::network
