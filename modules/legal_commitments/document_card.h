// The commitment's pre-posting script in the editor: its card, and the runs that carry what the
// script changed back into the commitment and tell the form.
#pragma once

#include <cstdint>

#include "document_script.h"

namespace velta::savrel {

// Builds the card of the commitment in the editor for CASPIN's script; answers 1.
int FillUobDocCard();
// Runs the script at the stage with the caller's refuse byte (cleared by the caller) and the
// option. A failing script refuses at a command stage, else it is told and the form gets 1910.
// Unless the stage is the save or the delete, what the script changed is carried back: the
// controls of stages 1, 2 and 7 are announced to the form, and the distribution mark, the
// analytic-card sums, the KEKV totals and the grids follow. Nothing runs while a changed control
// is being announced or another run is under way.
void RunUobPreTrScript(uint8_t* refuse, uint8_t option, obligations::ScriptStage stage);
// A script runs: the form holds back what a running script would disturb.
bool UobScriptRunning();

}  // namespace velta::savrel
