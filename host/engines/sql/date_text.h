// Dates as SQLite stores them: ISO text 'YYYY-MM-DD', optionally followed by a time.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velta::sql {

struct DateTimeParts {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

// 'YYYY-MM-DD' with an optional ' HH:MM[:SS[.mmm]]' (or 'T' before the time); nullopt otherwise.
std::optional<DateTimeParts> ParseIsoDateTime(std::string_view text);

// The text of a date style of CONVERT (1-5, 101-105, 112, 120, 121); nullopt for another style.
std::optional<std::string> FormatDateStyle(const DateTimeParts& value, int style);

// The current local date and time as 'YYYY-MM-DD HH:MM:SS.mmm': the server's clock a test set, else
// the system's.
std::string CurrentDateTimeText();

// Sets the server's clock for the process (nullopt: the system's again), so that runs that set it
// read the same dates.
void SetServerClock(std::optional<DateTimeParts> moment);

}  // namespace velta::sql
