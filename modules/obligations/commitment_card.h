// The card through which CASPIN's pre-posting script sees a legal commitment, and the script's
// runs on it.
#pragma once

#include "document_script.h"
#include "statement.h"

namespace velta::obligations {

constexpr int16_t kCommitmentDocCode = 35;  // RubRec_CdDoc of every legal commitment

// The register day's organisation for the card: its name, its bank account (sDC_BnkAccOu) and its
// analytic card file (sDC_AnlOU).
void ReadCardOrganisation();
// Asks CASPIN for the commitments' script and builds the card of the commitment in the RubRec
// buffer with the working fields; answers 1.
int FillRubRecDocCard(DocumentScript& script);
// Runs the script at the stage with the commitment reloaded from its record into the working
// fields (`kekvLines` is "RubKEKVSQL"); 1 when there is no script or it ran without refusing.
// Nothing the script changes is carried back.
int RunRubRecPreScript(DocumentScript& script, const Statement& kekvLines, ScriptStage stage);

}  // namespace velta::obligations
