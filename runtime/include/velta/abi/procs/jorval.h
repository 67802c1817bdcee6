// Procedures of the host's accounting module JORVAL.
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"
#include "velta/abi/proc.h"

namespace velta::decl::jorval {

// The chart of accounts' record of an account as far as modules read it; the account comes first.
#pragma pack(push, 1)
struct ChartRecord {
    int16_t account;
    uint16_t analyticCard;  // the card of the account's analytic items, 0 none
};
#pragma pack(pop)
static_assert(sizeof(ChartRecord) == 4);

// The code of an account of the chart of accounts into a text field; 1 when found. The further
// arguments are 0, 1, 0, 0, 0, 0. Without a text field `account` is the ChartRecord to fill.
VELTA_PROCEDURE(JORVAL, f_Pls_Read_,
                int(int16_t* account, MeroFD* code, int a3, int a4, int a5, int a6, int a7, int a8));

// The accounting's finance settings as far as documents read them: the value new payment documents
// carry.
#pragma pack(push, 1)
struct FinanceSettings {
    uint8_t reserved[10];
    int32_t paymentSetting;
};
#pragma pack(pop)
static_assert(sizeof(FinanceSettings) == 14);

// The finance settings; null when they cannot be read.
VELTA_PROCEDURE(JORVAL, f_Acc_GetInfo_, const FinanceSettings*());

// The postings settings as far as documents read them.
#pragma pack(push, 1)
struct PostingSettings {
    uint8_t reserved[3];
    uint8_t postingsEditable;  // 1 when documents' postings may be edited
    uint8_t keepGenerated;     // non-zero: a group operation generates postings without posting them
};
#pragma pack(pop)
static_assert(sizeof(PostingSettings) == 5);

// The postings settings; null when they cannot be read.
VELTA_PROCEDURE(JORVAL, f_Ssu_GetInfo_, const PostingSettings*());

// Non-zero when the environment of the kind is set up (57: the finance environment).
VELTA_PROCEDURE(JORVAL, f_CheckEnv_, int(int kind));

// The year combo's item procedure (KAVUNE f_cmbAddUsrCombo_) over the caller's year and the dates
// whose years bound it: kComboShow and kComboEdited answer 1 when the year lies between them. The
// address is at native width, packed.
#pragma pack(push, 1)
struct YearComboBlock {
    int16_t* year;
    uint16_t first;
    uint16_t last;
};
#pragma pack(pop)
static_assert(sizeof(YearComboBlock) == sizeof(void*) + 4);
VELTA_PROCEDURE(JORVAL, f_ProcCmbYear_,
                int(int message, uint32_t codeControl, uint32_t nameControl, YearComboBlock* block));

// Opens the posting transaction of the posted document (`Srd_Rcd`) for viewing: 10 from the keyboard,
// 13 from the menu; non-zero when it opened.
VELTA_PROCEDURE(JORVAL, f_OpenCrdBsTrn_, int(int32_t document, int how));

}  // namespace velta::decl::jorval
