// Dates: platform day numbers (0 is "no date") through the format interface.
#pragma once

#include <cstdint>

#include "velta/abi/system.h"
#include "velta/source_file.h"

namespace velta::rt {

enum DatePart : int { kDatePartDay = 1, kDatePartMonth = 2, kDatePartYear = 3 };

// The day, month or year of a date; 0 after a message for date 0 or an unknown part.
uint16_t x_Date(uint16_t date, int part, const char* sourceFile, unsigned line);

uint16_t XDateMake(int day, int month, int year);
void XDateSplit(uint16_t date, int* day, int* month, int* year);
// The date shifted by a signed number of days; XDateAddMonths by months, XDateAddYears by years.
uint16_t XDateAdd(uint16_t date, int32_t days);
uint16_t XDateAddMonths(uint16_t date, int32_t months);
uint16_t XDateAddYears(uint16_t date, int32_t years);
uint16_t XMonthStart(uint16_t date);
uint16_t XMonthEnd(uint16_t date);
// The first and last day of the date's year; 0 for date 0.
uint16_t XYearBegin(uint16_t date);
uint16_t XYearEnd(uint16_t date);

// The workstation's clock in UTC; all zero without a host.
SystemTime XSystemTimeUtc();

}  // namespace velta::rt

#define XDay(date) ::velta::rt::x_Date(date, ::velta::rt::kDatePartDay, VELTA_SOURCE_FILE, __LINE__)
#define XMonth(date) ::velta::rt::x_Date(date, ::velta::rt::kDatePartMonth, VELTA_SOURCE_FILE, __LINE__)
#define XYear(date) ::velta::rt::x_Date(date, ::velta::rt::kDatePartYear, VELTA_SOURCE_FILE, __LINE__)
