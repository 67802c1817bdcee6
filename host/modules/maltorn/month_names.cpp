#include "month_names.h"

#include <cstring>

#include "core/host.h"
#include "core/linker.h"
#include "velta/abi/procs/maltorn_tables.h"

namespace velta::host {

namespace {

namespace m = decl::maltorn;

constexpr const char* kNominative[] = {"Январь", "Февраль", "Март",     "Апрель",  "Май",    "Июнь",
                                       "Июль",   "Август",  "Сентябрь", "Октябрь", "Ноябрь", "Декабрь"};
constexpr const char* kGenitive[] = {"января", "февраля", "марта",    "апреля",  "мая",    "июня",
                                     "июля",   "августа", "сентября", "октября", "ноября", "декабря"};

int MonthName(int month, int form, char* destination) {
    if (destination == nullptr) return 0;
    destination[0] = '\0';
    if (month < 1 || month > 12 || (form != 0 && form != 1)) return 0;
    const char* name = (form == 0 ? kNominative : kGenitive)[month - 1];
    std::memcpy(destination, name, std::strlen(name) + 1);  // the longest name is far below the buffer
    return 1;
}

}  // namespace

void RegisterMonthNames(Host& host) { host.linker().HostModule("MALTORN").Add<m::f_Month_, &MonthName>(); }

}  // namespace velta::host
