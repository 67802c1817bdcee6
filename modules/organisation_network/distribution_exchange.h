// The DBF exchange of distributions: the folders of an export by code page 2 and the values an
// imported record gives its header.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "velta/abi/utf8.h"

namespace velta::network {

// The folder of a fund manager's account under the chosen folder, created when missing: the chosen
// folder itself for an empty account; else the account as one path component, appended directly
// to a chosen folder ending in "/" (a root). An account that would leave the chosen folder ("/",
// "\" or "..") or a folder that cannot be made shows "Не удалось создать каталог"; false then.
bool KshDistrAccountFolder(const std::string& chosen, const std::string& account, std::string& folder);

// The header values of an imported record.
struct VddHeaderKind {
    int8_t fond;  // 0 for the fund code 0 (the general fund), else 1
    int8_t bjt;   // 2 without a programme code, else 1
    int8_t type;  // 1 with S1, else 2 with S2, else 0
};
VddHeaderKind KshDistrImportKind(int32_t fundCode, int32_t kpk, int64_t s1, int64_t s2);

// A record read from a distribution file, with its codes looked up (0 when not found).
struct VddImportRecord {
    int32_t number;
    uint16_t date;
    VddHeaderKind kind;
    int32_t org;
    int32_t kekv;
    int32_t kpkv;
    int32_t kdb;
    int64_t sum;  // 6 decimals
    char cmt[TextBytes(255)];
};

// Headers and rows of the records, which come in number order: each new number becomes a header of
// the own net code (an existing one of that number in the year is replaced after the user's yes,
// and stays without a question when none of the number's records can be imported); a record whose
// organisation, KEKV and KPKV were found becomes a row. All in one transaction with a
// savepoint per row. False when the user kept an existing header, which ends the import (the
// headers made before remain), or when a write failed: then nothing is changed, and that is told.
bool KshDistrImportRecords(std::span<const VddImportRecord> records);

}  // namespace velta::network
