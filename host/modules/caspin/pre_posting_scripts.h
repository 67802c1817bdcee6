// CASPIN's pre-posting scripts, as far as document modules rely on them: a script runs at a stage
// of a document's life over the document's card. Before it runs, each exchange field of the card
// holds the document's value; the script may change exchange values, set the changed or the
// refuse byte, or fail. The document's own data set is read before the script and saved after a run
// that neither failed nor refused (the caller's two hooks). Tests (and scenarios) write the script of a document code,
// or say at which stages it refuses. Each card asked for holds a script state until it is released.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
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

// A written script: false when it fails.
using PrePostingScript = std::function<bool(decl::caspin::DocCard& card)>;

class PrePostingScripts {
public:
    explicit PrePostingScripts(Host& host);

    // The script of the document code refuses at the stage from now on.
    void RefuseAt(int16_t docCode, int32_t stage) { refusals_.insert({docCode, stage}); }
    // The document code has no script from now on: asking hands out handle 0.
    void Remove(int16_t docCode) { withoutScript_.insert(docCode); }
    // The script of the document code from now on.
    void Write(int16_t docCode, PrePostingScript script) {
        withoutScript_.erase(docCode);
        scripts_[docCode] = std::move(script);
    }

    // Script states handed out for cards and not released yet, over every document code.
    int HeldStates() const;

    // The card's entry of that name, or null.
    static decl::caspin::DocCardEntry* Entry(decl::caspin::DocCard& card, const std::string& name);

    static int PreTransScript(int16_t docCode, uint8_t editorByte, uint32_t* script, int option);
    static int RunPreTrScript(decl::caspin::DocCard* card, decl::caspin::DocPresent before,
                              decl::caspin::DocPresent after);
    static int DelPreTransScript(int16_t docCode, uint8_t editorByte, uint32_t script, int option);

private:
    std::set<std::pair<int16_t, int32_t>> refusals_;
    std::set<int16_t> withoutScript_;
    std::map<int16_t, PrePostingScript> scripts_;
    std::map<int16_t, int> held_;  // script states per document code
};

}  // namespace velta::host
