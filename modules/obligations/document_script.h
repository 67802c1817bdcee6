// The document card through which CASPIN's pre-posting script sees a document, and the runs of the
// script. Each module keeps one object per document kind it edits.
#pragma once

#include <cstdint>
#include <span>

#include "velta/abi/forms.h"
#include "velta/abi/procs/caspin.h"

namespace velta::obligations {

enum ScriptStage : int32_t {
    kStageOpen = 1,
    kStageFieldChanged = 2,
    kStageSave = 3,
    kStageDelete = 4,
    kStageCommand = 5,
    kStagePrint = 7
};

// One entry of the card: its name, the field of the document's value and the exchange field.
struct CardEntry {
    const char* name;
    MeroFD* value;
    MeroFD* exchange;
};

class DocumentScript {
public:
    explicit DocumentScript(int16_t docCode) : docCode_(docCode) {}
    DocumentScript(const DocumentScript&) = delete;
    DocumentScript& operator=(const DocumentScript&) = delete;

    // Asks CASPIN for the document kind's script and builds the card for the document whose
    // record number the field holds, its entries in the order given. A state CASPIN holds for the
    // previous card is released first, so rebuilding the card never leaks one.
    void Fill(int32_t* record, std::span<const CardEntry> entries);
    // Runs the script at the stage with the caller's refuse byte and the option; true when the
    // script ran, with `changed` telling whether it reports a change. CASPIN calls `before` ahead of
    // the script and `after` once it ran; a document with a data set of its own reads and saves it
    // there, others leave both null.
    bool Run(ScriptStage stage, uint8_t* refuse, uint8_t option, bool& changed,
             decl::caspin::DocPresent before = nullptr, decl::caspin::DocPresent after = nullptr);
    // Runs the script inside the host's resource run of the caller's two flag sets, with the
    // environment linked. A failing script refuses a command stage; at any other stage the user
    // is told (the kernel's message 0x141100) and the form gets command 1910. True when the script
    // reports a change.
    bool RunInHost(ScriptStage stage, uint8_t* refuse, uint8_t option, uint32_t* first, uint32_t* second);
    // The form hears of a control the script changed (60123 with the argument, then 60107 with the
    // control) and is redrawn; a script run its handler would start meanwhile returns at once.
    void Announce(MeroBFrame* form, uint32_t control, int changeArgument);
    // Releases CASPIN's state of the script, when the card holds one.
    void Release();
    // CASPIN holds a script state for the card.
    bool ready() const { return ready_; }
    // A changed control is being announced: no script may run now.
    bool announcing() const { return announcing_; }
    decl::caspin::DocCard& card() { return card_; }

private:
    const int16_t docCode_;
    decl::caspin::DocCard card_{};
    decl::caspin::DocCardEntry entries_[decl::caspin::kDocCardCapacity]{};
    bool ready_ = false;
    bool announcing_ = false;
};

// Whether two fields hold different values: texts under the host's collation, the rest as the
// value stack compares them.
bool FieldsDiffer(const MeroFD* a, const MeroFD* b);

}  // namespace velta::obligations
