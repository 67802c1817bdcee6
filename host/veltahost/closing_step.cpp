// The closing step: MIRAGO's closing run up to a date, with the user's break scripted.
#include <charconv>

#include "mirago/closing_host.h"
#include "scenario.h"
#include "values/dates.h"

namespace velta::host {

// Two words are the step and its date, four add break N; without a break, breakAt stays 0.
bool ScenarioRunner::Closing(const std::vector<std::string>& words) {
    if (words.size() != 2 && words.size() != 4) return Fail("closing takes a date and may take break N");
    values::PlatformDate date = 0;
    if (!values::ParseDate(words[1], date) || date == 0) return Fail("not a date: " + words[1]);
    int breakAt = 0;
    if (words.size() == 4) {
        const std::string& count = words[3];
        const auto [end, code] = std::from_chars(count.data(), count.data() + count.size(), breakAt);
        if (words[2] != "break" || code != std::errc() || end != count.data() + count.size() || breakAt < 1)
            return Fail("closing takes break N with N from 1");
    }
    // Set before the run, so that new-database is refused from here on.
    dataInUse_ = true;
    ClosingHost& closing = host_.closingHost();
    closing.BreakAt(breakAt);
    closing.Run(date);
    // The closing host outlives this step, so the break is cleared here to keep N from reaching a
    // run started elsewhere.
    closing.BreakAt(0);
    return true;
}

}  // namespace velta::host
