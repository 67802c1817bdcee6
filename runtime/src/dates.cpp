// Dates through the format interface.
#include "velta/dates.h"

#include "velta/error.h"
#include "velta/module.h"
#include "velta/system_access.h"

namespace velta::rt {

namespace {

// Indexed by part - 1, like the parts array in x_Date, so the part codes must run from 1 in the
// order day, month, year.
const char* const kPartNames[] = {"XDay", "XMonth", "XYear"};

}  // namespace

// Returns one part of the date, or 0 after a report for an empty date or an unknown part. When
// both are wrong, it returns 0 without a report.
uint16_t x_Date(uint16_t date, int part, const char* sourceFile, unsigned line) {
    const bool knownPart = part >= kDatePartDay && part <= kDatePartYear;
    if (date == 0) {
        if (knownPart) VELTA_REPORT("x_Date", kReportAlways)
        ("Error", "%s\npDt == 0\nВызов в %s, стр. %u", kPartNames[part - 1], sourceFile, line);
        return 0;
    }
    if (!knownPart) {
        VELTA_REPORT("x_Date", kReportAlways)
        ("Error", "x_Date\nInvalid pMode: %u\nВызов в %s, стр. %u", static_cast<unsigned>(part), sourceFile, line);
        return 0;
    }
    // The zeros are the answer when no format interface is bound, because XDateSplit then writes
    // nothing.
    int parts[3] = {};
    XDateSplit(date, &parts[0], &parts[1], &parts[2]);
    return static_cast<uint16_t>(parts[part - 1]);
}

// Like the other wrappers here that return a date, gives 0, the empty date, while the format
// interface is not bound.
uint16_t XDateMake(int day, int month, int year) { return g_meroFormat ? g_meroFormat->DateMake(day, month, year) : 0; }

void XDateSplit(uint16_t date, int* day, int* month, int* year) {
    if (g_meroFormat != nullptr) g_meroFormat->DateSplit(date, day, month, year);
}

uint16_t XDateAdd(uint16_t date, int32_t days) { return g_meroFormat ? g_meroFormat->DateAdd(date, days) : 0; }
uint16_t XDateAddMonths(uint16_t date, int32_t months) {
    return g_meroFormat ? g_meroFormat->DateAddMonths(date, months) : 0;
}
uint16_t XDateAddYears(uint16_t date, int32_t years) {
    return g_meroFormat ? g_meroFormat->DateAddYears(date, years) : 0;
}
uint16_t XMonthStart(uint16_t date) { return g_meroFormat ? g_meroFormat->MonthStart(date) : 0; }
uint16_t XMonthEnd(uint16_t date) { return g_meroFormat ? g_meroFormat->MonthEnd(date) : 0; }
// Built from a split and a make: 15 March 2020 gives 1 January 2020. The empty date stays empty
// instead of being split.
uint16_t XYearBegin(uint16_t date) {
    if (date == 0) return 0;
    int day = 0, month = 0, year = 0;
    XDateSplit(date, &day, &month, &year);
    return XDateMake(1, 1, year);
}

uint16_t XYearEnd(uint16_t date) { return g_meroFormat ? g_meroFormat->YearEnd(date) : 0; }

SystemTime XSystemTimeUtc() {
    // The caller gets this initial value when the system interface or its GetSystemTime is absent.
    SystemTime moment;
    if (const SystemApi* sys = Sys(); sys != nullptr && sys->GetSystemTime != nullptr) sys->GetSystemTime(&moment);
    return moment;
}

}  // namespace velta::rt
