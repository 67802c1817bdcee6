// The DBF exchange of distributions: the folders of an export by code page 2 and the values an
// imported record gives its header.
#pragma once

#include <cstdint>
#include <string>

namespace velta::network {

// The folder of a fund manager's account under the chosen folder, created when missing: the chosen
// folder itself for an empty account; else the account as one path component, appended directly
// to a chosen folder ending in "/" (a root). An account that would leave the chosen folder ("/",
// "\" or "..") or a folder that cannot be made shows "Не удалось создать каталог"; false then.
bool KshDistrAccountFolder(const std::string& chosen, const std::string& account, std::string& folder);

// The header values of an imported record.
struct VddHeaderKind {
    int8_t fond;  // 1 for the fund code 2, else 0
    int8_t bjt;   // 2 without a programme code, else 1
    int8_t type;  // 1 with S1, else 2 with S2, else 0
};
VddHeaderKind KshDistrImportKind(int32_t fundCode, int32_t kpk, int64_t s1, int64_t s2);

}  // namespace velta::network
