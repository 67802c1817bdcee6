#include "organisation_edit_form.h"

#include "account_forms.h"
#include "dictionary_imports.h"
#include "dictionary_lookups.h"
#include "form_endings.h"
#include "network_tables.h"
#include "organisation_checks.h"
#include "velta/abi/forms.h"
#include "velta/abi/procs/kavune.h"
#include "velta/forms.h"
#include "velta/module.h"
#include "velta/proxies.h"

namespace velta::network {

namespace {

constexpr uint32_t kCounterpartyCode = 0x600000E;
constexpr uint32_t kCounterpartyName = 0x600000F;
constexpr uint32_t kPageControl = 0x1000001;
constexpr uint32_t kMainPage = 0x2000001;
constexpr uint32_t kExecutorsPage = 0x2000002;
constexpr uint32_t kRegionCode = 0x6000007;
constexpr uint32_t kRegionName = 0x6000008;
constexpr uint32_t kTreasuryCode = 0x6000009;
constexpr uint32_t kTreasuryName = 0x600000A;
constexpr int kImportDictionary = 279;
constexpr int kFieldEdited = 60123;
constexpr int kFieldEditedAlt = 10001;

class Frame final : public MeroBFrame {
public:
    Frame() : MeroBFrame("FIN\\wKshOrgEdt", &rt::g_meroModule) {}
};
Frame g_form;

EditOutcome g_end;

void NoteEdit(uint32_t control) {
    if (control == kCounterpartyCode || control == kCounterpartyName) {
        g_end.counterpartyChanged = true;
    } else {
        g_end.dataChanged = true;
    }
}

// The look-ups of region and treasury, the accounts page's handler and the dictionaries the form
// needs filled.
void Opened() {
    static rt::Proxy<decl::kavune::s_Bm_SetUserProc2_> s_Bm_SetUserProc2_;
    AttachRegionLookup(kRegionCode, kRegionName, &g_kshOrgEdt.org.rgn);
    AttachTreasuryLookup(kTreasuryCode, kTreasuryName, &g_kshOrgEdt.org.dku);
    s_Bm_SetUserProc2_(&g_form, kPageControl, KshOrgSchPageProc, kAccountsPage);
    FillTreasuries();
    FillExecutors();
}

// The treasuries are imported from the main page, the executors from theirs.
void ImportDictionary() {
    static rt::Proxy<decl::kavune::s_Bm_GetActiveID_> s_Bm_GetActiveID_;
    const uint32_t page = s_Bm_GetActiveID_(kPageControl, &g_form);
    if (page == kMainPage) ImportTreasuries();
    if (page == kExecutorsPage) ImportExecutors();
}

int KshOrgEdtProc(int event, intptr_t argument) {
    if (EndOnCancel(event)) return 0;
    switch (event) {
        case kEventOpened:
            Opened();
            return 0;
        case kImportDictionary:
            ImportDictionary();
            return 0;
        case kEventClosing:
            CloseAccountsPage();
            return 0;
        case kEventFieldChanged:
        case kFieldEdited:
        case kFieldEditedAlt:
            NoteEdit(static_cast<uint32_t>(argument));
            return 0;
        case kEventOk:
            if (ValidateOrganisation() != 0) return 1;
            g_end.ok = true;
            rt::XEndForm(kEventOk);
            return 0;
        default:
            return 0;
    }
}

}  // namespace

EditOutcome RunOrganisationEditForm(bool) {
    g_end = {};
    const CFormCallback callback(&KshOrgEdtProc);
    rt::XRunForm(&g_form, &callback, &rt::g_meroModule);
    return g_end;
}

}  // namespace velta::network
