// The obligation's pre-posting script: its card in the module and the runs of the script.
#pragma once

#include "document_script.h"

namespace velta::brasko {

// Asks CASPIN for the obligation's script and builds the card for the obligation in the buffer.
void FillRfoDocCard();
// Runs the script at the stage with the caller's refuse byte, marks the document changed, and
// carries what the script changed back into the obligation.
void RunRfoScript(obligations::ScriptStage stage, uint8_t* refuse);
// Runs the script at the stage; true when it refused the operation.
bool ScriptRefuses(obligations::ScriptStage stage);
// Releases CASPIN's state of the script, when the card holds one.
void DelDocPreTrScript();

}  // namespace velta::brasko
