// The period of a budget card: the span of its period kind that holds the card's date. The choosers
// and the consolidated-budget list look for budgets covering it.
#pragma once

#include <cstdint>

#include "date_rec.h"

namespace velta::budget {

// Month, quarter, half-year and year give the span holding the date. A week kind gives 1 January up to
// the last day of the date's own week. Any other kind has no range: false, the records unchanged.
bool CardPeriodRange(int32_t kind, uint16_t date, TDateRec& start, TDateRec& end);

}  // namespace velta::budget
