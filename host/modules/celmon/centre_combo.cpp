/*
 * Serves a combo over a map from centre record to code and name. Offering lists the codes, an edit
 * looks the text up and writes the record found to the caller's block, and showing fills both
 * controls from that record. The map is shared by the whole process and emptied by
 * RegisterCentreCombo, so centres must be added after it.
 */
#include "centre_combo.h"

#include <map>

#include "core/host.h"
#include "core/linker.h"
#include "velta/abi/procs/celmon.h"
#include "velta/abi/procs/kavune.h"
#include "windows/window_system.h"

namespace velta::host {

namespace {

struct Centre {
    std::string code;
    std::string name;
};

// The centres of the host that runs; registering the procedure starts with none.
std::map<int16_t, Centre> g_centres;

int Offer(uint32_t control) {
    // The map is ordered by record, so the items come in record order, not by code. The first item
    // the combo refuses ends the list with answer 0.
    for (const auto& [record, centre] : g_centres)
        if (!Host::Current()->windows().AddComboItem(control, centre.code.c_str(), nullptr)) return 0;
    return 1;
}

// The centre whose code the control shows becomes the caller's; other texts change nothing.
int Take(uint32_t control, int16_t* chosen) {
    Kavune::TObject* object = Host::Current()->windows().ControlObject(nullptr, control);
    const std::string text = object != nullptr && object->Text() != nullptr ? object->Text() : "";
    for (const auto& [record, centre] : g_centres) {
        // The whole text must equal the code. If two centres share a code, the one with the lower
        // record is taken.
        if (centre.code != text) continue;
        *chosen = record;
        return 1;
    }
    return 0;
}

int Show(uint32_t codeControl, uint32_t nameControl, int16_t centre) {
    const auto found = g_centres.find(centre);
    // An unknown centre shows as two empty texts, clearing what the controls held, yet the answer
    // is 0.
    const Centre shown = found != g_centres.end() ? found->second : Centre{};
    WindowSystem& windows = Host::Current()->windows();
    // A control of 0 is absent and counts as shown. Both results are taken before they are
    // combined, so a failure on the code does not keep the name from being shown.
    const bool code = codeControl == 0 || windows.ShowControlValue(codeControl, shown.code);
    const bool name = nameControl == 0 || windows.ShowControlValue(nameControl, shown.name);
    return found != g_centres.end() && code && name ? 1 : 0;
}

int CmbDogCOProc(int message, uint32_t codeControl, uint32_t nameControl, decl::celmon::CentreComboBlock* block) {
    namespace kavune = decl::kavune;
    if (block == nullptr || block->centre == nullptr) return 0;
    const uint32_t control = codeControl != 0 ? codeControl : nameControl;
    switch (message) {
        case kavune::kComboSelect:
            return Offer(control);
        case kavune::kComboEdited:
            // The centre taken shows its name at once.
            return Take(control, block->centre) != 0 ? Show(codeControl, nameControl, *block->centre) : 0;
        case kavune::kComboShow:
            return Show(codeControl, nameControl, *block->centre);
        default:
            return 0;
    }
}

}  // namespace

void RegisterCentreCombo(Host& host) {
    g_centres.clear();
    host.linker().HostModule("CELMON").Add<decl::celmon::f_CmbDogCOProc_, &CmbDogCOProc>();
}

void AddContractCentre(int16_t record, std::string code, std::string name) {
    g_centres[record] = {std::move(code), std::move(name)};
}

}  // namespace velta::host
