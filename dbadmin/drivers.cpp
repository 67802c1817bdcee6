/*
 * Filters the installed ODBC drivers into one "#"-separated text for a choice, and opens a
 * driver's own data source dialog through the installer.
 */
#include "drivers.h"

#include <algorithm>
#include <array>
#include <vector>

#include "installer.h"
#include "text_case.h"
#include "velta/abi/utf8_cut.h"

namespace velta::penrook {

namespace {

constexpr size_t kMaxDrivers = 100;
constexpr int kAddSystemDataSource = 4;

bool ContainsNoCase(std::string_view text, std::string_view part) {
    return FindNoCase(text, part) != std::string_view::npos;
}

bool Excluded(std::string_view name) {
    // Each word is looked for anywhere in the name, without case.
    constexpr std::array<std::string_view, 3> kExcluded = {"Engine", "Microsoft", "SQL Server Native Client"};
    return std::any_of(kExcluded.begin(), kExcluded.end(),
                       [&](std::string_view word) { return ContainsNoCase(name, word); });
}

}  // namespace

std::string DriverList(std::string_view substring) {
    std::vector<std::string> names;
    if (!InstalledDrivers(names, kDriverListBytes)) return {};
    // The limit applies before the filter, so drivers that are later left out use up places among
    // the 100.
    if (names.size() > kMaxDrivers) names.resize(kMaxDrivers);
    std::string list;
    for (const std::string& name : names) {
        if (ContainsNoCase(name, substring) && !Excluded(name)) list += name + "#";
    }
    // One byte of the 4096 is kept free for a terminating zero.
    list.resize(Utf8FitBytes(list, kDriverListBytes - 1));
    return list;
}

bool ShowDsnDialog(void* owner, const std::string& driver, const char* attributes) {
    return ConfigDataSource(owner, kAddSystemDataSource, driver, attributes);
}

}  // namespace velta::penrook
