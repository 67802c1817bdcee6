// The analytic cards of a distribution row's sum (command 286 of the row grid): NORGAI's editor over
// the row's cell, whose mark in DstrDetCel stays while a breakdown refers to it.
#pragma once

#include <cstdint>

#include "distribution_rows.h"

namespace velta::network {

// The editor over the cell of the grid's focused column of the row of the header in g_distr, with
// the estimate's card file. Only the sum has cards; a row never saved has no cell to hang them on,
// so the editor does not open. 1 when a breakdown was stored.
int KshDistrDetCards(const DistrWorkingRow& row, const char* focusedColumn, int16_t cardFile);

}  // namespace velta::network
