// Procedures of the host's flow-document module NORGAN.
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"
#include "velta/abi/proc.h"

namespace velta::decl::norgan {

// Creates a bank flow document: document code (1 payment, 502 receipt), statement date, the site's
// account, operation, the date and number of the base document, the partner (record, code, name,
// account, bank MFO), the sum and rate fields in the national currency, the purpose text, the
// direction (1 paying, 0 receiving) and the accounting object; the other arguments are 0. The new
// document's record, 0 when none was created.
VELTA_PROCEDURE(NORGAN, f_LoadFlwDocEx_,
                int32_t(int16_t docCode, uint16_t date, const char* account, int operation, int reserved5,
                        uint16_t baseDate, const char* number, int32_t partner, const char* partnerCode,
                        const char* partnerName, const char* partnerAccount, const char* bankMfo, MeroFD* sum,
                        uint8_t currency, MeroFD* rate, const char* purpose, int direction, int reserved18,
                        int reserved19, int reserved20, int reserved21, int reserved22, int reserved23, int reserved24,
                        int reserved25, int reserved26, int reserved27, int16_t accountingObject, int reserved29,
                        int reserved30));

}  // namespace velta::decl::norgan
