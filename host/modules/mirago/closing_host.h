// MIRAGO, the host's closing procedure, as far as the closer relies on it: a closing run links the
// closer's arena, calls its entry with the stages 2, 3, 5 and 6 over a closing object that carries
// the date, and unlinks it. The phase procedures note the progress in the transcript; the user's
// break is scripted by a test or a scenario.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "velta/abi/records.h"

namespace velta::host {

class Host;

class ClosingHost {
public:
    // The arena registered with the kernel under a name; null when none is.
    using ArenaLookup = std::function<const ModuleExports*(const std::string& name)>;

    ClosingHost(Host& host, ArenaLookup arenaOf);

    // s_Cls_CheckBreak_ answers 1 from its nth ask of the next run on; 0 never.
    void BreakAt(int ask) { breakAt_ = ask; }

    // Closes the period up to the date (a packed date): the working stage's answer, or 0 with a
    // note when the closer or its arena cannot be had, or an earlier stage refused.
    int Run(uint16_t date);

    // The procedures' state.
    int CheckBreak();

private:
    // `_DornMain` of the closer with the word; false when the module has none.
    bool ArenaWord(const char* word);
    int RunStages(uint16_t date);

    Host& host_;
    ArenaLookup arenaOf_;
    int breakAt_ = 0;
    int asks_ = 0;
};

void RegisterClosingPhases(Host& host);

}  // namespace velta::host
