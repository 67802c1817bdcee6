// The document card through which CASPIN's pre-posting script sees a document, and the runs of the
// script. Each module keeps one object per document kind it edits.
#pragma once

#include <cstdint>

#include "velta/abi/procs/caspin.h"

namespace velta::obligations {

enum ScriptStage : int32_t { kStageSave = 3, kStageDelete = 4 };

class DocumentScript {
public:
    explicit DocumentScript(int16_t docCode) : docCode_(docCode) {}
    DocumentScript(const DocumentScript&) = delete;
    DocumentScript& operator=(const DocumentScript&) = delete;

    // Asks CASPIN for the document kind's script and builds the card for the document whose
    // record number the field holds.
    void Fill(int32_t* record);
    // Runs the script at the stage; true when it refused the operation.
    bool Refuses(ScriptStage stage);
    // Releases CASPIN's state of the script, when the card holds one.
    void Release();

private:
    const int16_t docCode_;
    decl::caspin::DocCard card_{};
    bool ready_ = false;
    uint8_t go_ = 0;  // the option byte of a run
};

}  // namespace velta::obligations
