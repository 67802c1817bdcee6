// A period of two dates: a period column's or a report column's start and end.
#pragma once

#include "date_rec.h"

namespace velta::budget {

struct TPeriod {
    TPeriod() = default;
    TPeriod(const TDateRec& from, const TDateRec& to) : start(from), end(to) {}

    TDateRec start;
    TDateRec end;
};

}  // namespace velta::budget
