// Procedures of TOLMAR, the ledger reports module, as the script language's bindings call them.
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"
#include "velta/abi/proc.h"
#include "velta/abi/utf8.h"

namespace velta::decl::tolmar {

// An account of a posting entry: its code follows seven bytes of the account's own.
struct EntryAccount {
    uint8_t head[7];
    char code[TextBytes(20)];
};

// A posting entry as the ledger module hands it out, valid until its next call.
struct PostingEntry {
    int32_t id;
    uint16_t date;
    char currency[TextBytes(3)];
    int64_t currencyValue;
    const EntryAccount* debit;
    const EntryAccount* credit;
    int64_t debitAnalytics;
    int64_t creditAnalytics;
    int64_t sum;  // 6 decimals
    char note[TextBytes(255)];
    int32_t operation;
    int32_t operationTo;
    char operationName[TextBytes(255)];
    char document[TextBytes(5)];
    char documentNumber[TextBytes(20)];
    char documentNumberV[TextBytes(50)];
    char postingCode[TextBytes(8)];
    uint16_t documentDate;
    int32_t documentId;
    int32_t user;
    uint8_t flags;                 // 8: entered by hand
    char userName[TextBytes(50)];  // the user's full name ("FIONM"), looked up by the ledger module
};

VELTA_PROCEDURE(TOLMAR, f_Ent_GetData_, const PostingEntry*(int32_t entry));
VELTA_PROCEDURE(TOLMAR, f_AccAnlCdFirst_,
                int64_t(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                        int32_t, int32_t, int32_t));
VELTA_PROCEDURE(TOLMAR, f_AccAnlCdLvl_, int32_t(int32_t));
VELTA_PROCEDURE(TOLMAR, f_AccAnlCdNext_, int64_t());
VELTA_PROCEDURE(TOLMAR, f_AccAnlFirst_, int64_t(int32_t, int32_t));
VELTA_PROCEDURE(TOLMAR, f_AccAnlFirstL_, int64_t(int32_t, int32_t, int32_t));
VELTA_PROCEDURE(TOLMAR, f_AccAnlNext_, int64_t());
VELTA_PROCEDURE(TOLMAR, f_AccAnlNextL_, int64_t(int32_t));
VELTA_PROCEDURE(TOLMAR, f_AccCalc_, int32_t(int32_t, int32_t, int32_t, int64_t, int32_t, int32_t, uint8_t));
VELTA_PROCEDURE(TOLMAR, f_AccGetData_, MeroFD*(int32_t, int64_t, int32_t, int32_t, int32_t));
VELTA_PROCEDURE(TOLMAR, f_AccSchFirst_, int32_t(int32_t, int64_t));
VELTA_PROCEDURE(TOLMAR, f_AccSchNext_, int32_t(int32_t, int64_t));
VELTA_PROCEDURE(TOLMAR, f_BalanceError_, int32_t());
VELTA_PROCEDURE(TOLMAR, f_Ent_GetFCalc_, int32_t(int32_t, int32_t, int64_t, int32_t, int32_t));
VELTA_PROCEDURE(TOLMAR, f_Ent_GetFirst_, int32_t(uint8_t, uint16_t, uint16_t, MeroFD*, int64_t, uint8_t));
VELTA_PROCEDURE(TOLMAR, f_Ent_GetNext_, int32_t());
VELTA_PROCEDURE(TOLMAR, f_GetCalcData_,
                MeroFD*(int32_t, int32_t, int64_t, int64_t, int32_t, int32_t, int32_t, int32_t));
VELTA_PROCEDURE(TOLMAR, f_GetDateBegin_, uint16_t(int32_t));
VELTA_PROCEDURE(TOLMAR, f_GetDateVbl_, uint16_t(int32_t));

}  // namespace velta::decl::tolmar
