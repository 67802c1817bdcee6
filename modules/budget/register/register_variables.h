// The budget register's module variables, which its grid statements and the other windows read: the
// selection, the user and firm, the access by responsibility centre, the date range of the card
// editor's pickers, and the two calculated columns of the current row.
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"
#include "velta/abi/utf8.h"

namespace velta::budget {

constexpr uint16_t kRequisitesLength = 255;
constexpr uint16_t kPeriodTextLength = 100;

struct RegisterVariables {
    int32_t structure;  // sBdjStr_Rcd
    int32_t journal;    // sBdj_Jrn: 0..0xFFFF, kAllJournals every journal
    int32_t group;      // sBdjStr_Grp
    int32_t user;       // sBdj_Usr
    int32_t firm;       // sBdj_Firm
    int32_t byCentre;   // sBdj_Otv: non-zero limits the rows to the user's responsibility centres
    uint16_t dateFrom;  // sBdj_Dat
    uint16_t dateTo;    // sBdj_DatE
    char requisites[TextBytes(kRequisitesLength)];  // sBdj_R
    char period[TextBytes(kPeriodTextLength)];      // sBdj_P
};
extern RegisterVariables g_register;

constexpr int kRegisterVariableCount = 10;
extern MeroFD g_registerVariables[kRegisterVariableCount];
MeroFD* RegisterVariable(const char* name);

}  // namespace velta::budget
