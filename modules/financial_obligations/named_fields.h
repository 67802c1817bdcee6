// The module's named fields: values the form, the script language and the statements find by name.
#pragma once

#include <cstddef>
#include <cstdint>

#include "velta/abi/fd.h"
#include "velta/abi/utf8.h"

namespace velta::brasko {

struct NamedValues {
    int32_t smtRcd;                         // tSmtRcd: estimate link
    int64_t smDoc;                          // tSmDoc: base document sum, 6 decimals
    int32_t cardAccRcd;                     // sDC_AccRcd
    int8_t cardFlgStt;                      // sDC_FlgStt
    char cardRegisterNumber[TextBytes(4)];  // sDC_RFinNmrR
    char cardRegNum[TextBytes(101)];        // sDC_RegNum
    uint16_t cardRegDat;                    // sDC_RegDat
    uint16_t cardDtReg;                     // sDC_DtReg
    int32_t cardDcRcd;                      // sDC_DcRcd
    int32_t cardDcTp;                       // sDC_DcTp
    char cardBnkAccOu[TextBytes(25)];       // sDC_BnkAccOu
    int32_t cardKAgRcd;                     // sDC_KAgRcd
    uint16_t cardDocDate;                   // sDC_DocDate
    int16_t cardAnlOu;                      // sDC_AnlOU
    uint16_t registerDate;                  // RubDDate
    int16_t registerYear;                   // RubDYear
    int16_t registerOuRcd;                  // RubDOuRcd
    int8_t anlKekvLevel;                    // gAnlKEKVLev
    int32_t docPtnSch;                      // gsDocPtnSch
    int64_t otherKekvSum;                   // KEKVFIN_SM, 6 decimals
    int64_t paymentRest;                    // pSmRest, 0 decimals
    int32_t paymentObligations;             // cntFinOb
    // Working fields of the form.
    uint16_t commitmentDate;  // sRubD_Date: the legal commitment's register day
    int64_t kekvTotal;        // sRub_KEKVSmI
    int64_t kekvPaidTotal;    // sRub_KEKVPaidI
    int64_t kekvRestTotal;    // sRub_KEKVRestI
    int64_t analyticsTotal;   // sRfoAnl_SmI
    int16_t lineNumber;       // sRub_FKEKNpp: the line dialog's number
    int64_t lineSum;          // sRub_KEKVSm: the line dialog's sum
    int64_t linePaid;         // sRub_KEKVPaid: what of it was paid
    int64_t lineRest;         // sRub_KEKVRest: what is left to pay
    int64_t linePrepaid;      // sRub_KOwP: the prepayment in it
};

extern NamedValues g_named;

constexpr size_t kNamedFieldCount = 32;
// Null-terminated, in the order the module lists them.
extern MeroFD* const g_namedFields[kNamedFieldCount + 1];

// The named field of that name; null for a name the module does not have.
MeroFD* NamedField(const char* name);

}  // namespace velta::brasko
