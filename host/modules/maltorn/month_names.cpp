/*
 * Answers a month's name in Russian or Ukrainian, following the language in the current host's
 * system information at each call. The names sit in constant tables by grammatical case, and the
 * chosen one is copied into the caller's buffer.
 */
#include "month_names.h"

#include <cstring>

#include "core/host.h"
#include "core/linker.h"
#include "velta/abi/procs/maltorn_tables.h"
#include "velta/abi/records.h"

namespace velta::host {

namespace {

namespace maltorn = decl::maltorn;

// Both arrays run from January at index 0, so month numbers are shifted by one.
struct MonthNames {
    const char* nominative[12];
    const char* genitive[12];
};

constexpr MonthNames kRussian = {
    {"Январь", "Февраль", "Март", "Апрель", "Май", "Июнь", "Июль", "Август", "Сентябрь", "Октябрь", "Ноябрь",
     "Декабрь"},
    {"января", "февраля", "марта", "апреля", "мая", "июня", "июля", "августа", "сентября", "октября", "ноября",
     "декабря"},
};
constexpr MonthNames kUkrainian = {
    {"Січень", "Лютий", "Березень", "Квітень", "Травень", "Червень", "Липень", "Серпень", "Вересень", "Жовтень",
     "Листопад", "Грудень"},
    {"січня", "лютого", "березня", "квітня", "травня", "червня", "липня", "серпня", "вересня", "жовтня", "листопада",
     "грудня"},
};

// The names are in the language the user works in.
int MonthName(int month, int form, char* destination) {
    if (destination == nullptr) return 0;
    // Emptied before the checks, so a refused month or form leaves an empty string and not the
    // buffer's old content.
    destination[0] = '\0';
    if (month < 1 || month > 12 || (form != 0 && form != 1)) return 0;
    const MonthNames& names = Host::Current()->systemInfo().language == kLanguageUkrainian ? kUkrainian : kRussian;
    // Form 0 is the nominative and form 1 the genitive: month 3 with form 1 reads index 2 of the
    // second array, "марта" in Russian.
    const char* name = (form == 0 ? names.nominative : names.genitive)[month - 1];
    std::memcpy(destination, name, std::strlen(name) + 1);  // the longest name is far below the buffer
    return 1;
}

}  // namespace

void RegisterMonthNames(Host& host) { host.linker().HostModule("MALTORN").Add<maltorn::f_Month_, &MonthName>(); }

}  // namespace velta::host
