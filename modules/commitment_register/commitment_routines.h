// The commitment routines the register runs on the code it shares with the legal-commitment
// editor: deleting, the pre-posting script and the KEKV exchange with the register's statements.
#pragma once

#include <cstdint>

#include "document_script.h"

namespace velta::ardelin {

// The register's card of a commitment for CASPIN's pre-posting script.
extern obligations::DocumentScript g_script;

// Deletes the commitment after its checks (and the question 2 of group 0x90303 unless
// `withoutQuestion`); 1 deleted, 0 refused.
int DeleteRubRec(int32_t record, uint8_t withoutQuestion);
// Runs the commitment's script for the action: 1 go on (also without a script), 0 refused.
int RunRubRecPreScript(int32_t action);
// The KEKV breakdown and header of the commitment between its tables and the working fields.
void RubKEKVExchange(int mode, int direction);

}  // namespace velta::ardelin
