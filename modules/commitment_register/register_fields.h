// The register's working fields: what the report language and the window's controls read, and
// the settings of obligation documents as the register loads them.
#pragma once

#include <cstdint>
#include <vector>

#include "document_settings.h"
#include "obligation_cargo.h"
#include "velta/abi/fd.h"
#include "velta/abi/utf8.h"

namespace velta::ardelin {

struct RegisterValues {
    char year[TextBytes(10)];  // sRubD_Year: the period combo's year text
    int32_t filterFirst;       // sFinPrmARcd1 and sFinPrmARcd2: the pages' filter records
    int32_t filterSecond;
    int32_t multiSite;  // SQL_MultyFirm, SQL_CdSte, SQL_CdUsr, SQL_CdFirm: SystemInfo for the statements
    int32_t site;
    int32_t user;
    int32_t firm;
    uint8_t postingMode;              // tmCrd_PrwMode
    int32_t journal;                  // SQL_JrnRcd: the payment orders' journal the statement reads
    int16_t journalDocCode;           // SQL_CdDoc: the document code of the journals offered (1)
    char journalName[TextBytes(50)];  // sRubD_JrnNm: the journal combo's name
};
extern RegisterValues g_register;

// The sums of the register's grids and prints ("_FIN_RST").
struct RegisterSums {
    int64_t sum, in, out, shipped, commitments, obligations, paid, analytics, paidAnalytics, rest, analyticsRest;
    char obligationLines[TextBytes(256)];  // sFinRstShRz
};
extern RegisterSums g_sums;

extern obligations::DocumentSettings g_settings;
extern obligations::ObligationCargo g_cargo;

// The sum fields that take the national currency, in the order the window opening sets them.
std::vector<MeroFD*> SumFields();
// The sum field of that name, or null.
MeroFD* SumField(const char* name);

std::vector<FdHead*> RegisterFieldEntries();  // "_RUB"
std::vector<FdHead*> SumFieldEntries();       // "_FIN_RST"
std::vector<FdHead*> SettingEntries();        // "_RUBRU"

}  // namespace velta::ardelin
