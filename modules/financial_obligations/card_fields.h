// The obligation form's header fields, which its script card names too: the organisation's name,
// the legal commitment's base document, the obligation's state, the counterparty and its bank, the
// source of financing.
#pragma once

#include <span>

#include "velta/abi/fd.h"
#include "velta/abi/procs/quentar.h"
#include "velta/abi/procs/tuvelo.h"
#include "velta/abi/utf8.h"

namespace velta::brasko {

struct HeaderValues {
    char ouName[TextBytes(100)];                     // sRubD_OuNm
    char docTypeName[decl::quentar::kSysNameBytes];  // sRub_DcTpNm
    char docCode[TextBytes(100)];                    // sRub_DcCd
    uint16_t docDate;                                // sRub_DcDate
    char state[TextBytes(20)];                       // sRub_FinStt
    int32_t counterparty;                            // sRub_KAgRcdF
    char counterpartyCode[TextBytes(20)];            // sRub_KAgCdF
    char counterpartyName[TextBytes(100)];           // sRub_KAgNm
    char counterpartyEgr[TextBytes(20)];             // sRub_KAgEg
    char bankCode[TextBytes(20)];                    // sRub_FinBnkCd
    char bankName[TextBytes(100)];                   // sRub_FinBnkNm
    char account[TextBytes(30)];                     // sRub_FinShtNm
    // sRubFin_IFNCd and sRubFin_IFNNM: the code and name of the source of financing.
    char sourceCode[TextBytes(decl::tuvelo::kSourceCodeChars)];
    char sourceName[TextBytes(decl::tuvelo::kSourceNameChars)];
};

extern HeaderValues g_header;

// The header field of that name; null for a name the header does not keep.
MeroFD* CardField(const char* name);
// All of them, for the module's dictionary.
std::span<MeroFD> CardFields();

}  // namespace velta::brasko
