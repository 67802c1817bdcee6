/*
 * Answers the messages of a combo that picks a date by whole period. The caller's date and
 * grouping code are copied out of the block, the code becomes a length in months, and the message
 * is then served from the period that holds the date. Periods are computed on demand and not
 * stored. Shown, offered and typed texts all rest on one formatter, so a typed text counts only
 * when formatting its period gives the same text again. An accepted edit is the one case that
 * writes to the caller's block.
 */
#include "period_combo.h"

#include <cstring>
#include <optional>
#include <string>

#include "core/host.h"
#include "core/linker.h"
#include "values/dates.h"
#include "velta/abi/procs/brisel.h"
#include "velta/abi/procs/kavune.h"
#include "windows/window_system.h"

namespace velta::host {

namespace {

namespace brisel = decl::brisel;
namespace kavune = decl::kavune;

struct Period {
    values::PlatformDate first = 0;
    values::PlatformDate last = 0;
};

// Months a period of the grouping spans; nothing for a code that is no grouping.
std::optional<int> MonthsOf(uint8_t grouping) {
    switch (grouping) {
        case brisel::kMonths:
            return 1;
        case brisel::kQuarters:
            return 3;
        case brisel::kHalfYears:
            return 6;
        case brisel::kYears:
            return 12;
        default:
            return std::nullopt;
    }
}

// Integer division rounds the month down to the start of its period. For August and 3 months, (8 -
// 1) / 3 * 3 + 1 = 7, so the period starts on 1 July; three months on is 1 October, and one day
// back gives 30 September. The lengths used all divide 12, so no period crosses a year's end.
Period PeriodHolding(values::PlatformDate date, int months) {
    const values::CalendarDay day = values::SplitDate(date);
    const values::PlatformDate first = values::MakeDate(1, (day.month - 1) / months * months + 1, day.year);
    return {first, values::AddDays(values::AddMonths(first, months), -1)};
}

std::string TextOf(const Period& period) {
    return values::FormatDate(period.first) + " - " + values::FormatDate(period.last);
}

// The period the text names whole; nothing for any other text.
std::optional<Period> NamedPeriod(const char* text, int months) {
    if (text == nullptr) return std::nullopt;
    const std::string shown = text;
    values::PlatformDate first = 0;
    // Only the part before the first space is parsed; a text without a space is parsed whole and
    // then fails the comparison below.
    if (!values::ParseDate(shown.substr(0, shown.find(' ')), first) || first == 0) return std::nullopt;
    const Period period = PeriodHolding(first, months);
    // This comparison checks the rest of the text. With quarters, "01.07.2024 - 31.08.2024" parses
    // to 1 July, but its period formats with 30.09.2024 as the last day, so the text is refused.
    if (TextOf(period) != shown) return std::nullopt;
    return period;
}

int ExtPerProc(int message, uint32_t codeControl, uint32_t nameControl, brisel::ExtPeriodComboBlock* block) {
    if (block == nullptr || block->date == nullptr || block->grouping == nullptr) return 0;
    // The caller's values may lie at odd addresses of a packed state.
    uint16_t date = 0;
    uint8_t grouping = 0;
    std::memcpy(&date, block->date, sizeof date);
    std::memcpy(&grouping, block->grouping, sizeof grouping);
    const std::optional<int> months = MonthsOf(grouping);
    if (!months || date == 0) return 0;
    WindowSystem& windows = Host::Current()->windows();
    const uint32_t control = nameControl != 0 ? nameControl : codeControl;
    switch (message) {
        case kavune::kComboSelect: {
            const int year = values::SplitDate(date).year;
            // Stepping by the length visits each first month once: 1, 4, 7, 10 for quarters, and
            // just 1 for years.
            for (int month = 1; month <= 12; month += *months) {
                const std::string item = TextOf(PeriodHolding(values::MakeDate(1, month, year), *months));
                if (!windows.AddComboItem(control, item.c_str(), nullptr)) return 0;
            }
            return 1;
        }
        case kavune::kComboEdited: {
            // A text that names no whole period leaves the date; showing it puts the period back.
            Kavune::TObject* object = windows.ControlObject(nullptr, control);
            const std::optional<Period> named = NamedPeriod(object != nullptr ? object->Text() : nullptr, *months);
            if (!named) return 0;
            // Only the first day goes back; the last day is worked out again from the grouping at
            // the next message.
            std::memcpy(block->date, &named->first, sizeof named->first);
            return 1;
        }
        case kavune::kComboShow:
            return windows.ShowControlValue(control, TextOf(PeriodHolding(date, *months))) ? 1 : 0;
        default:
            return 0;
    }
}

}  // namespace

void RegisterPeriodCombo(Host& host) {
    host.linker().HostModule("BRISEL").Add<brisel::f_cmbExtPerProc_, &ExtPerProc>();
}

}  // namespace velta::host
