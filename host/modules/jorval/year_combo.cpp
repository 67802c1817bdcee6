#include "year_combo.h"

#include <charconv>
#include <cstring>
#include <string>

#include "core/host.h"
#include "core/linker.h"
#include "values/dates.h"
#include "velta/abi/procs/jorval.h"
#include "velta/abi/procs/kavune.h"
#include "windows/window_system.h"

namespace velta::host {

namespace {

namespace kavune = decl::kavune;

// The year the control shows, typed or picked; 0 when it shows no number.
int ShownYear(WindowSystem& windows, uint32_t control) {
    Kavune::TObject* object = windows.ControlObject(nullptr, control);
    const char* text = object != nullptr ? object->Text() : nullptr;
    if (text == nullptr) return 0;
    int year = 0;
    const char* end = text + std::strlen(text);
    const auto [stop, error] = std::from_chars(text, end, year);
    return error == std::errc() && stop == end ? year : 0;
}

int ProcCmbYear(int message, uint32_t codeControl, uint32_t, decl::jorval::YearComboBlock* block) {
    if (block == nullptr || block->year == nullptr) return 0;
    WindowSystem& windows = Host::Current()->windows();
    const int first = values::SplitDate(block->first).year;
    const int last = values::SplitDate(block->last).year;
    // The caller's year may lie at an odd address of a packed state.
    int16_t year = 0;
    std::memcpy(&year, block->year, sizeof year);
    switch (message) {
        case kavune::kComboSelect:
            for (int offered = first; offered <= last; ++offered)
                if (!windows.AddComboItem(codeControl, std::to_string(offered).c_str(), nullptr)) return 0;
            return 1;
        case kavune::kComboEdited: {
            // A year outside the list leaves the caller's as it was; showing it puts it back.
            const int shown = ShownYear(windows, codeControl);
            if (shown < first || shown > last) return 0;
            year = static_cast<int16_t>(shown);
            std::memcpy(block->year, &year, sizeof year);
            return 1;
        }
        case kavune::kComboShow:
            windows.ShowControlText(codeControl, std::to_string(year));
            return year >= first && year <= last ? 1 : 0;
        default:
            return 0;
    }
}

}  // namespace

void RegisterYearCombo(Host& host) {
    host.linker().HostModule("JORVAL").Add<decl::jorval::f_ProcCmbYear_, &ProcCmbYear>();
}

}  // namespace velta::host
