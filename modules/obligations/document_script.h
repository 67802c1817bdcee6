// The document card through which CASPIN's pre-posting script sees a document, and the runs of the
// script. Each module keeps one object per document kind it edits.
#pragma once

#include <cstdint>
#include <span>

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
    // record number the field holds, its entries in the order given.
    void Fill(int32_t* record, std::span<const CardEntry> entries);
    // Runs the script at the stage with the caller's refuse byte and the option; true when the
    // script ran, with `changed` telling whether it reports a change.
    bool Run(ScriptStage stage, uint8_t* refuse, uint8_t option, bool& changed);
    // Releases CASPIN's state of the script, when the card holds one.
    void Release();
    bool ready() const { return ready_; }
    decl::caspin::DocCard& card() { return card_; }

private:
    const int16_t docCode_;
    decl::caspin::DocCard card_{};
    decl::caspin::DocCardEntry entries_[decl::caspin::kDocCardCapacity]{};
    bool ready_ = false;
};

}  // namespace velta::obligations
