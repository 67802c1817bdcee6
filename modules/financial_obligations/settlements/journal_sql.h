// The three statements of the settlements journal, assembled from fixed pieces with the optional
// joins in between: the counterparty group with its subgroups (ten levels), and the sites of the
// station's list in multi-site mode, the station bound as :SQL_STATION.
#pragma once

#include <string>

namespace velta::brasko {

struct JournalVariant {
    bool groupFilter;  // a group was asked for
    bool multiSite;
};

constexpr const char* kJrnCntName = "JrnCntSQL";   // one row per counterparty
constexpr const char* kJrnAcnDtName = "JrnAcnDt";  // balances per counterparty and currency
constexpr const char* kJrnAcnCDName = "JrnAcnCD";  // turnovers per counterparty, day and currency

std::string JrnCntText(JournalVariant variant);
std::string JrnAcnDtText(JournalVariant variant);
std::string JrnAcnCDText(JournalVariant variant);

}  // namespace velta::brasko
