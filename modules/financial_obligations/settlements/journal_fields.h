// The settlements journal's module fields: the parameters bound by name into its statements, the
// journal table JrnCnt with one row per counterparty, the totals of a build and the rates of the
// currency conversion. Sums keep 6 decimals, rates 8.
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"
#include "velta/abi/utf8.h"

namespace velta::brasko {

constexpr uint8_t kRateDecimals = 8;

struct JournalParams {
    uint16_t dateIn;       // JrnSQL_DateIn
    uint16_t dateOut;      // JrnSQL_DateOut
    int32_t counterparty;  // JrnSQL_RcdCnt, 0 all
    int32_t group;         // JrnSQL_GrpRcd, 0 all
    int32_t region;        // JrnSQL_RegRcd, 0 all
    int32_t agent;         // JrnSQL_RcdAgn, 0 all
    uint8_t paymentKind;   // JrnSQL_CntVOpl, 0 all
    uint8_t national;      // JrnSQL_BpIVal
    uint8_t currency;      // SQL_FCdVal, the journal's
    uint8_t decimals;      // SQL_ValAcc, of the journal's currency
    uint16_t minDate;      // SQL_MinDat, the first accounting period
    int32_t site;          // SQL_CdSte
    int32_t user;          // SQL_CdUsr
    int32_t firm;          // SQL_CdFirm
};
extern JournalParams g_journalParams;
// The parameter fields in the order above; the first eleven are the statements' parameters.
constexpr size_t kJournalParamCount = 14;
constexpr size_t kStatementParamCount = 11;
extern MeroFD g_journalParamFields[kJournalParamCount];

struct JournalRow {  // JrnCnt
    int32_t cntRcd;
    char cntNm[TextBytes(50)];
    int64_t balOut;
    char cntCdS[TextBytes(30)];
    char cntCd[TextBytes(30)];
    char cntGrp[TextBytes(8)];
    int32_t cntReg;
    uint8_t cntVOpl;
    uint16_t datOtg;
    uint16_t datPay;
    uint16_t datDt;
    uint16_t datKt;
    int64_t smInc;
    int64_t smOut;
    int64_t balDebt;
    int64_t balInc;
    int64_t obrInc;
    int64_t obrOut;
    char cntAdr[TextBytes(255)];
    char cntTxt[TextBytes(255)];
    int32_t agnRcd;
    char cntTel[TextBytes(50)];
    char cntSch[TextBytes(30)];
    char cntBNm[TextBytes(50)];
    char cntBBik[TextBytes(10)];
    char cntBCSch[TextBytes(30)];
};
extern JournalRow g_journalRow;
constexpr size_t kJournalRowFieldCount = 26;
extern MeroFD g_journalRowFields[kJournalRowFieldCount];
extern TableDescr g_jrnCntTable;

struct JournalTotals {
    int64_t balDt;    // JrnAcn_BalDt: positive closing balances
    int64_t balKt;    // JrnAcn_BalKt: negative closing balances, as absolute values
    int64_t balIncS;  // JrnAcn_BalIncS
    int64_t obrIncS;  // JrnAcn_ObrIncS
    int64_t obrOutS;  // JrnAcn_ObrOutS
    int64_t balOutS;  // JrnAcn_BalOutS
    int64_t valCur;   // JrnAcn_ValCur, 8 decimals
};
extern JournalTotals g_journalTotals;
constexpr size_t kJournalTotalCount = 7;
extern MeroFD g_journalTotalFields[kJournalTotalCount];

// The conversion's rates, 8 decimals: fdValCur of the journal currency, ValCurNat always 1.
struct ConversionRates {
    int64_t journal;
    int64_t national;
};
extern ConversionRates g_conversionRates;
extern MeroFD g_journalRateField;   // fdValCur
extern MeroFD g_nationalRateField;  // ValCurNat

}  // namespace velta::brasko
