// The working fields of a legal commitment being edited: its header (the sRub fields), the totals
// of its KEKV lines, and the fields its pre-posting script card exchanges (the sDC fields). The
// editor and the register routines keep a commitment in them between the tables and the form.
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"
#include "velta/abi/utf8.h"

namespace velta::obligations {

struct CommitmentHeader {
    uint8_t vc;                  // sRub_Vc; bit 1: the first KEKV line is no recall
    uint16_t dcDate;             // sRub_DcDate
    char dcCd[TextBytes(100)];   // sRub_DcCd
    char kAgNm[TextBytes(50)];   // sRub_KAgNm
    char kAgEg[TextBytes(15)];   // sRub_KAgEg
    char kAgCd[TextBytes(30)];   // sRub_KAgCd
    char other[TextBytes(100)];  // sRub_Other
    char predm[TextBytes(50)];   // sRub_Predm
    uint16_t dtD;                // sRub_DtD
    uint16_t dtDBg;              // sRub_DtDBg
    int8_t dcTpNum;              // sRub_DcTpNum
    int64_t dcSm;                // sRub_DcSm
    int32_t dcRcd;               // sRub_DcRcd
    int32_t kAgRcd;              // sRub_KAgRcd
    int32_t opRcd;               // sRub_OpRcd
    char cellX[TextBytes(10)];   // sRub_CellX
    char cellY[TextBytes(10)];   // sRub_CellY
    int64_t kekvTotal;           // sRub_KEKVSmI
    int64_t kekvPaidTotal;       // sRub_KEKVPaidI
    int64_t kekvRestTotal;       // sRub_KEKVRestI
    char ouNm[TextBytes(100)];   // sRubD_OuNm: the register day's organisation
    int64_t dcSm0;               // sRub_DcSm0: the basis document's own sum, as its combo gives it
    uint16_t dcDateTmp;          // sRub_DcDateTmp: the basis date the script may set on a header change
};

// What the card's exchange fields and the organisation's bank details hold for the script.
struct CommitmentCardValues {
    char bnkAccOu[TextBytes(25)];  // sDC_BnkAccOu
    uint8_t dcTp;                  // sDC_DcTp
    int32_t opRcd;                 // sDC_OpRcd
    char dcCd[TextBytes(16)];      // sDC_DcCd
    int64_t dcSm;                  // sDC_DcSm
    int32_t kAgRcd;                // sDC_KAgRcd
    char kAgEg[TextBytes(15)];     // sDC_KAgEG
    char predm[TextBytes(50)];     // sDC_Predm
    char other[TextBytes(50)];     // sDC_Other
    uint16_t validDt;              // sDC_ValidDt
    uint16_t validDtBg;            // sDC_ValidDtBg
    uint16_t docDate;              // sDC_DocDate
    uint8_t flgClose;              // sDC_FlgClose
    int32_t docRcd;                // sDC_DocRcd
    int16_t anlOu;                 // sDC_AnlOU
    int64_t rest;                  // sDC_Rest
    int64_t paid;                  // sDC_Paid
    uint8_t prZkp;                 // sDC_PrZkp
};

extern CommitmentHeader g_commitmentHeader;
extern CommitmentCardValues g_commitmentCard;

// The working field of that name (sRub, sRubD or sDC); null for a name it does not have.
MeroFD* CommitmentField(const char* name);

}  // namespace velta::obligations
