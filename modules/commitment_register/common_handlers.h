// What every page of the register offers each event to first: the site and rights handling and
// the commands that all pages handle alike.
#pragma once

#include <cstdint>

#include "grid_records.h"

namespace velta::ardelin {

constexpr int kChangeOfSite = 994;
constexpr int kDeleteLostPaymentGroups = 4;
constexpr int kDeleteLostObligationLines = 911;
constexpr int kControlSettings = 1903;

// 994 (change of site), 30100 (menu states) and 60101 (opening); always 0, so the page goes on.
int RubCommonEvent(int event, intptr_t argument, GridRecord* grid, uint8_t flag, uint8_t* canInsert, uint8_t* canEdit,
                   uint8_t* canDelete);
// Commands 4, 376 to 379, 911, 1903 and 30100; always 0, so the page goes on with the event.
int RubCommonCommand(int event, intptr_t argument);
// A page with a grid of its own: the common handlers, then the grid's list procedure once its data set
// is built; true when the grid took the event.
bool OfferToPageGrid(int event, intptr_t argument, GridRecord& grid);

}  // namespace velta::ardelin
