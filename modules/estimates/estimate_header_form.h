// The estimate header form "KSH\wTervaneFrm" over the header in the Tervane buffer, and the save of
// a header it confirmed.
#pragma once

#include <cstdint>

namespace velta::estimates {

struct HeaderFormParams {
    uint8_t isNew;
    uint8_t readOnly;
    uint8_t listMode;
};

// Runs the form modally; 60417 when the user confirmed the header (nothing is written by the form).
int RunEstimateHeaderForm(const HeaderFormParams& params);

// The window procedure of the running form: 1 refuses the event.
int TervaneFrmProc(int event, intptr_t argument);

// Writes the confirmed header (inserted when new), then deletes the distributions of a card file the
// user replaced. 1 when both succeeded.
int SaveEstimateHeader(bool isNew);

}  // namespace velta::estimates
