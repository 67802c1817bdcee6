// The caption of a month column: the day in two digits, a blank and the kernel's month name.
#pragma once

#include <string>

#include "date_rec.h"

namespace velta::budget {

struct MonthCol {
    // Sets the record's text to "DD <month>" with the month name of the form and answers it.
    static const std::string& Caption(TDateRec& date, int form);
};

}  // namespace velta::budget
