// The document card through which CASPIN's pre-posting script sees the obligation, and the runs
// of the script.
#pragma once

#include <cstdint>

namespace velta::brasko {

enum ScriptStage : int32_t { kStageSave = 3, kStageDelete = 4 };

// Asks CASPIN for the obligation's script and builds the card for the obligation in the buffer.
void FillRfoDocCard();
// Runs the script at the stage; true when it refused the operation.
bool ScriptRefuses(ScriptStage stage);
// Releases CASPIN's state of the script, when the card holds one.
void DelDocPreTrScript();

}  // namespace velta::brasko
