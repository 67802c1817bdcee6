// CASPIN's pre-posting scripts, as far as document modules rely on them: a script runs at a stage
// of a document's life and may refuse it. Tests (and scenarios) say at which stages of which
// document code the script refuses.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <utility>

#include "velta/abi/procs/caspin.h"

namespace velta::decl::caspin {

// How the call log shows a card: its document code and stage.
inline std::string CallArg(DocCard* card) {
    return card ? "card " + std::to_string(card->docCode) + " stage " + std::to_string(card->stage) : "null";
}

}  // namespace velta::decl::caspin

namespace velta::host {

class Host;

class PrePostingScripts {
public:
    explicit PrePostingScripts(Host& host);

    // The script of the document code refuses at the stage from now on.
    void RefuseAt(int16_t docCode, int32_t stage) { refusals_.insert({docCode, stage}); }

    static int PreTransScript(int16_t docCode, uint8_t editorByte, uint32_t* script, int option);
    static int RunPreTrScript(decl::caspin::DocCard* card, decl::caspin::DocPresent present,
                              decl::caspin::DocPresent again);
    static int DelPreTransScript(int16_t docCode, uint8_t editorByte, uint32_t script, int option);

private:
    std::set<std::pair<int16_t, int32_t>> refusals_;
};

}  // namespace velta::host
