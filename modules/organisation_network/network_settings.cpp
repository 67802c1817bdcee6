/*
 * Runs a modal form over two stored settings: a budget kind kept as bit 0 of a flags column, and a
 * budget code kept as text in the firm's settings. The controls are bound to file-level variables,
 * so these must be filled before the form runs. A change of kind replaces the code with that
 * kind's default. Only OK writes both settings back.
 */
#include "network_settings.h"

#include "form_endings.h"
#include "named_query.h"
#include "statements.h"
#include "table_definition.h"
#include "velta/abi/procs/dezorav.h"
#include "velta/abi/procs/kavune.h"
#include "velta/form_frame.h"
#include "velta/forms.h"
#include "velta/module.h"
#include "velta/proxies.h"
#include "velta/text.h"

namespace velta::network {

namespace {

namespace dezorav = decl::dezorav;

rt::FormFrame<> g_form("FIN\\wKshOrgNst");

constexpr uint32_t kKindControl = 0x6000001;
constexpr uint32_t kKindNameControl = 0x6000002;
constexpr uint32_t kCodeControl = 0x6000003;
constexpr int kKindChanged = 10004;
constexpr int kComboKind = 3;
constexpr int32_t kFirmGroup = 30;
constexpr int32_t kCodeCharacters = 11;
constexpr const char* kCodeSetting = "KshBgCode";
constexpr uint8_t kLocalBudget = 2;

uint8_t g_kind;  // sOrgNstBCd: 1 state, 2 local budget
char g_code[TextBytes(kCodeCharacters)];
MeroFD g_kindField = obligations::StoredField("sOrgNstBCd", nullptr, &g_kind, obligations::kByte);
MeroFD g_codeField = obligations::TextField("sKshRstKDBCd", nullptr, g_code);

// A kind other than 2 gets the state budget's code, "9900000000".
const char* DefaultCode(uint8_t kind) { return kind == kLocalBudget ? "8000000000" : "9900000000"; }

int32_t g_flags;
MeroFD g_flagsField = obligations::StoredField("KshNst_OrgFlg", nullptr, &g_flags, obligations::kInt32);

// The first run of the form finds no settings row and makes the zero one.
void ReadSettings() {
    // The flags are zeroed first, so when no row can be read the kind comes out as 1.
    static rt::Proxy<dezorav::f_Crt_GetParmEx_> f_Crt_GetParmEx_;
    g_flags = 0;
    obligations::NamedQuery read(sql::kNetworkSettings, {}, {&g_flagsField});
    if (!read.Run() || !read.Next()) obligations::NamedQuery(sql::kInsertSettings, {}, {}).Run();
    // Only bit 0 counts: flags 5 give kind 2, flags 4 give kind 1. The kind must be settled here,
    // because the default code below depends on it.
    g_kind = (g_flags & 1) != 0 ? kLocalBudget : 1;
    // A zero answer means no stored code was obtained, and the default of the kind just read takes
    // its place.
    if (f_Crt_GetParmEx_(kFirmGroup, 0, kCodeSetting, dezorav::kSettingText, static_cast<int32_t>(sizeof g_code),
                         g_code) == 0)
        rt::XStrCopy(g_code, DefaultCode(g_kind), kCodeCharacters);
}

void AttachKindCombo() {
    static rt::Proxy<decl::kavune::s_Cmb_AddItem_> s_Cmb_AddItem_;
    if (rt::g_meroWindow != nullptr) {
        rt::g_meroWindow->BindControl(&g_form, kKindControl, &g_kindField);
        rt::g_meroWindow->BindControl(&g_form, kCodeControl, &g_codeField);
    }
    for (const char* item : {"1", "2"}) s_Cmb_AddItem_(0, kKindNameControl, kComboKind, item, &g_kindField, 0);
}

void SaveSettings() {
    static rt::Proxy<dezorav::f_Crt_PutParmEx_> f_Crt_PutParmEx_;
    // Only bit 0 is replaced and the other flags keep their stored values: flags 4 become 5 for
    // kind 2, and 4 again for kind 1.
    g_flags = g_kind == kLocalBudget ? (g_flags | 1) : (g_flags & ~1);
    obligations::NamedQuery(sql::kUpdateSettings, {&g_flagsField}, {}).Run();
    f_Crt_PutParmEx_(kFirmGroup, 0, kCodeSetting, dezorav::kSettingText, static_cast<int32_t>(sizeof g_code), g_code);
}

}  // namespace

void RunNetworkSettings() {
    const CFormCallback callback(KshOrgNstProc);
    ReadSettings();  // before the form is displayed
    rt::XRunForm(&g_form, &callback, &rt::g_meroModule);
}

int KshOrgNstProc(int event, intptr_t) {
    if (EndOnCancel(event)) return 0;
    switch (event) {
        case kEventOpened:
            AttachKindCombo();
            return 0;
        case kKindChanged:
            // The default overwrites whatever code the user had typed. The control has to be
            // redrawn, as the variable changed behind it.
            rt::XStrCopy(g_code, DefaultCode(g_kind), kCodeCharacters);
            g_form.RedrawCtl(nullptr, kCodeControl);
            return 0;
        case kEventOk:
            SaveSettings();
            rt::XEndForm(kEventOk);
            return 0;
        default:
            return 0;
    }
}

}  // namespace velta::network
