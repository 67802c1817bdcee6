// The base cursor options and the month dates under the names the budget windows and the report
// rows use, each over the run time's wrapper of the same operation.
#pragma once

#include <cstdint>

#include "velta/dates.h"
#include "velta/tables.h"

namespace velta::budget {

// Operations 16 and 27 of the table service, set before a grid base is read.
inline int IMeroBase_Op16(TableDescr* base, int value) { return rt::IMeroBase_Op16(base, value); }
inline int IMeroBase_Op27(TableDescr* base, int value) { return rt::IMeroBase_Op27(base, value); }
// Date operations 30 and 31: the first and the last day of the date's month.
inline uint16_t IMeroFmt_DateOp30(uint16_t date) { return rt::XMonthStart(date); }
inline uint16_t IMeroFmt_DateOp31(uint16_t date) { return rt::XMonthEnd(date); }

}  // namespace velta::budget
