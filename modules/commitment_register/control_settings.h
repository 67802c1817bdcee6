// The control settings of legal and financial commitments (the dialog "FIN\wRubPrp" over the
// document settings) and the two repairs of financial commitments the register window runs.
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"

namespace velta::ardelin {

// Loads the settings, runs the dialog and saves them on OK; the save's answer, 0 when cancelled.
int RunControlSettings();
int ControlSettingsProc(int event, intptr_t argument);
// The dependent controls of the automatic note date, enabled by the settings.
void EnableControlSettings();
// The journal's name the dialog shows (`sRubNstJrnNm`), for the settings dictionary.
MeroFD* ControlJournalNameField();

// Counterparty requisites of financial commitments without a counterparty code, from the host's
// counterparty and account tables.
void RefreshRubFinPartners();
// An open note date (none or the platform's minimum) becomes the latest date of the lines.
void RepairRubFinDates();

}  // namespace velta::ardelin
