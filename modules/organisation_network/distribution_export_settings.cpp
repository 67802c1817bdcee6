/*
 * Runs the export settings form and handles its signature set, which the user picks from a list or
 * clears. The choice lives in g_window as a record number and a name, where 0 and an empty text
 * mean none. Opening the form looks the stored number up again, and the list and clear events then
 * change both values together and redraw the control.
 */
#include "distribution_export_settings.h"

#include <string>
#include <vector>

#include "form_endings.h"
#include "lookups.h"
#include "named_query.h"
#include "statements.h"
#include "velta/abi/procs/kavune.h"
#include "velta/controls.h"
#include "velta/form_frame.h"
#include "velta/forms.h"
#include "velta/module.h"
#include "velta/proxies.h"
#include "velta/site.h"
#include "velta/text.h"
#include "window_values.h"

namespace velta::network {

namespace {

using obligations::NamedQuery;

constexpr uint32_t kSignatureControl = 0x6000001;
constexpr int kOpenList = 317;
constexpr int kClearField = 32;
constexpr size_t kNameChars = 50;

rt::FormFrame<> g_form("KSH\\wKshDstrExNst");

// A set that no longer exists is no longer chosen.
void ShowChosenSet() {
    // Emptied first, so a failed lookup leaves no earlier name on the form.
    g_window.selectionName[0] = '\0';
    NamedQuery query(sql::kSignatureSetName, {WindowField("prmSprSign")}, {WindowField("sKshSprSign")});
    if (!query.Run() || !query.Next()) g_window.selection = 0;
}

struct SignatureSet {
    int32_t record;
    std::string name;
};

// Each row lands in the bound locals and is copied out before the next one is read. A failed
// statement gives an empty list.
std::vector<SignatureSet> SignatureSets() {
    int32_t site = rt::XSite();
    int32_t module = rt::XSystemInfo().editorByte;
    int32_t record = 0;
    char name[TextBytes(kNameChars)] = "";
    MeroFD params[] = {DataField("pCdSte", &site, kTypeInt32), DataField("pBp", &module, kTypeInt32)};
    MeroFD results[] = {DataField("SprSign_Rcd", &record, kTypeInt32),
                        DataField("SprSign_Nm", name, kTypeText, kNameChars)};
    NamedQuery query(sql::kSignatureSets, {&params[0], &params[1]}, {&results[0], &results[1]});
    std::vector<SignatureSet> sets;
    if (query.Run())
        while (query.Next()) sets.push_back({record, rt::XStrTrim(name)});
    return sets;
}

void Redraw() {
    if (rt::g_meroWindow != nullptr) rt::g_meroWindow->RedrawControl(nullptr, kSignatureControl);
}

void ChooseSet() {
    static rt::Proxy<decl::kavune::s_Cmb_CCBox_> s_Cmb_CCBox_;
    const std::vector<SignatureSet> sets = SignatureSets();
    std::vector<const char*> items;
    // The items point into the strings of `sets`, which must stay unchanged while the list is
    // open.
    for (const SignatureSet& set : sets) items.push_back(set.name.c_str());
    const int picked = s_Cmb_CCBox_(kSignatureControl, items.data(), static_cast<int>(items.size()), 0);
    // An index outside the list keeps the earlier choice: with three sets, 0 to 2 are taken, while
    // -1 or 3 changes nothing.
    if (picked < 0 || picked >= static_cast<int>(sets.size())) return;
    g_window.selection = sets[static_cast<size_t>(picked)].record;
    rt::XStrCopy(g_window.selectionName, sets[static_cast<size_t>(picked)].name.c_str(), kNameChars);
    Redraw();
}

void ClearSet() {
    g_window.selection = 0;
    g_window.selectionName[0] = '\0';
    Redraw();
}

}  // namespace

int KshDistrExportSetProc(int event, intptr_t) {
    // The list and clear events count just while the signature control has the focus.
    const bool onSignatures = rt::XFocusCtl() == kSignatureControl;
    if (event == kEventOpened) ShowChosenSet();
    if (event == kOpenList && onSignatures) ChooseSet();
    if (event == kClearField && onSignatures) ClearSet();
    if (event == kEventOk) rt::XEndForm(kEventOk);
    EndOnCancel(event);
    return 0;
}

bool RunDistrExportSettings() {
    const CFormCallback callback(&KshDistrExportSetProc);
    // The form returns the event it was ended with, so any ending other than OK gives false.
    return rt::XRunForm(&g_form, &callback, &rt::g_meroModule) == kEventOk;
}

}  // namespace velta::network
