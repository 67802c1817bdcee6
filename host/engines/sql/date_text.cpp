/*
 * Converts ISO date text to numeric parts, writes such parts in the numbered styles of CONVERT,
 * and answers the current moment as text. Parsing reads fixed character positions, the date first
 * and then the optional time, and gives no result when a part fails its check. The current moment
 * comes from a process-wide override when one is set, else from the system clock in local time,
 * and either way it is written in style 121.
 */
#include "sql/date_text.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace velta::sql {
namespace {

// Reads `width` digits at `pos`; false when there are fewer.
bool ReadNumber(std::string_view text, std::size_t pos, std::size_t width, int& value) {
    // Tested before any character is read, so a caller may pass a position at or past the end of
    // the text.
    if (pos + width > text.size()) return false;
    value = 0;
    for (std::size_t i = pos; i < pos + width; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

// Knows month lengths and leap years: 2024-02-29 passes, while 2023-02-29 and a month 13 do not.
bool IsValidDate(int year, int month, int day) {
    return std::chrono::year_month_day{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                                       std::chrono::day{static_cast<unsigned>(day)}}
        .ok();
}

// Each longer form extends the shorter one: 5 characters for HH:MM, 8 with seconds, 12 with
// milliseconds. A partly written field fails, so '12:30:5' and '12:30:05.7' are rejected; absent
// fields keep the zero they start with.
bool ParseTime(std::string_view time, DateTimeParts& parts) {
    if (!ReadNumber(time, 0, 2, parts.hour) || time.size() < 5 || time[2] != ':' ||
        !ReadNumber(time, 3, 2, parts.minute)) {
        return false;
    }
    if (time.size() > 5 && (time[5] != ':' || !ReadNumber(time, 6, 2, parts.second))) {
        return false;
    }
    if (time.size() > 8 && (time[8] != '.' || !ReadNumber(time, 9, 3, parts.millisecond))) {
        return false;
    }
    return time.size() <= 12 && parts.hour < 24 && parts.minute < 60 && parts.second < 60;
}

}  // namespace

std::optional<DateTimeParts> ParseIsoDateTime(std::string_view text) {
    DateTimeParts parts;
    // The length test comes first because the separators are read by index without another bounds
    // check.
    if (text.size() < 10 || !ReadNumber(text, 0, 4, parts.year) || text[4] != '-' ||
        !ReadNumber(text, 5, 2, parts.month) || text[7] != '-' || !ReadNumber(text, 8, 2, parts.day) ||
        !IsValidDate(parts.year, parts.month, parts.day)) {
        return std::nullopt;
    }
    if (text.size() == 10) return parts;
    if ((text[10] != ' ' && text[10] != 'T') || !ParseTime(text.substr(11), parts)) {
        return std::nullopt;
    }
    return parts;
}

namespace {

// Styles 1-5 (two-digit year) and 101-105 (four-digit year): the order of day, month and year
// and the separator between them.
struct PartsStyle {
    std::string_view order;
    char separator;
};
constexpr PartsStyle kPartsStyles[] = {{"mdy", '/'}, {"ymd", '.'}, {"dmy", '/'}, {"dmy", '.'}, {"dmy", '-'}};

std::string Padded(int value, int width) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%0*d", width, value);
    return buffer;
}

}  // namespace

std::optional<std::string> FormatDateStyle(const DateTimeParts& v, int style) {
    const bool fullYear = style > 100;
    // Style 104 has base 4, so 7 March 2024 becomes '07.03.2024', while style 4 gives '07.03.24'.
    // Styles 112, 120 and 121 have bases 12, 20 and 21 and so reach the switch below.
    const int base = fullYear ? style - 100 : style;
    if (base >= 1 && base <= 5) {
        const PartsStyle& parts = kPartsStyles[base - 1];
        std::string text;
        for (char part : parts.order) {
            if (!text.empty()) text += parts.separator;
            if (part == 'y') text += fullYear ? Padded(v.year, 4) : Padded(v.year % 100, 2);
            if (part == 'm') text += Padded(v.month, 2);
            if (part == 'd') text += Padded(v.day, 2);
        }
        return text;
    }
    const std::string date = Padded(v.year, 4) + "-" + Padded(v.month, 2) + "-" + Padded(v.day, 2);
    const std::string time = Padded(v.hour, 2) + ":" + Padded(v.minute, 2) + ":" + Padded(v.second, 2);
    switch (style) {
        case 112:
            return Padded(v.year, 4) + Padded(v.month, 2) + Padded(v.day, 2);
        case 120:
            return date + " " + time;
        case 121:
            return date + " " + time + "." + Padded(v.millisecond, 3);
        default:
            return std::nullopt;
    }
}

namespace {
std::optional<DateTimeParts> g_serverClock;
}  // namespace

void SetServerClock(std::optional<DateTimeParts> moment) { g_serverClock = moment; }

std::string CurrentDateTimeText() {
    // Style 121 has its own case in FormatDateStyle(), so the result can be dereferenced without a
    // test.
    if (g_serverClock) return *FormatDateStyle(*g_serverClock, 121);
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    // std::tm counts years from 1900 and months from 0, hence the two corrections.
    const DateTimeParts parts{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,           local.tm_hour,
                              local.tm_min,         local.tm_sec,     static_cast<int>(millis)};
    return *FormatDateStyle(parts, 121);
}

}  // namespace velta::sql
