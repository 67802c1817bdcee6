// Procedures of the host's payment module WESKAS.
#pragma once

#include <cstddef>
#include <cstdint>

#include "velta/abi/fd.h"
#include "velta/abi/proc.h"
#include "velta/abi/utf8.h"

namespace velta::decl::weskas {

// The analytic item combo (KAVUNE f_cmbAddUsrCombo_): lists the items of the kind the block points
// at; a choice writes the item's record number, its code into the code field and the combo's 32-bit
// value into the cell.
struct AnlItemComboBlock {
    int16_t reserved;
    int16_t* kind;
    int32_t* item;
    MeroFD* code;
    int32_t* cell;
};
VELTA_PROCEDURE(WESKAS, b_AnlFinProc_,
                int(int message, uint32_t codeControl, uint32_t nameControl, AnlItemComboBlock* block));

// A document kind's name holds up to kDocNameChars characters.
constexpr size_t kDocNameChars = 200;
constexpr size_t kDocNameBytes = TextBytes(kDocNameChars);

// The short name of the document kind into a place of kDocNameBytes; non-zero when the kind is
// known, else the place is emptied.
VELTA_PROCEDURE(WESKAS, f_FindDoc_, int(int16_t docKind, int32_t reserved, char* name));
// Shows the payment documents linked to the document of that kind and record; answers 1.
VELTA_PROCEDURE(WESKAS, f_VisualDocumentsLinks_, int(int32_t record, int16_t docKind));

// What a new payment document is made of: the fields in the order and widths the bank-document
// module reads them, addresses at native width; bytes not named are 0.
#pragma pack(push, 1)
struct RfoPaymentRequest {
    uint8_t reserved0[6];
    int16_t linkKind;    // 525: the payment joins a payment group
    int32_t obligation;  // RubFin_Rcd
    int16_t docCode;     // 1
    int16_t journal;
    uint16_t date;           // platform date
    uint8_t noCounterparty;  // 1 when no counterparty is preset
    int32_t counterpartyPreset;
    uint8_t reserved23[8];
    int32_t bankAccountId;  // Uno60_BSCd
    const char* account;    // Uno60_BSch, the organisation's account number
    uint8_t reserved39[15];
    int32_t counterparty;  // RubFin_PtnRcd
    uint8_t reserved58[8];
    int32_t counterpartyAccount;  // RubFin_ShtRcd
    uint8_t reserved70[18];
    const MeroFD* amount;  // the field that holds the amount
    const char* purpose;   // the payment purpose, or null
    uint8_t reserved96[28];
    uint8_t flag124;  // 1
    int32_t financeSetting;
    uint8_t flag129;  // 1
    uint8_t reserved130[14];
    int16_t analyticCards;  // Uno60_AnlCrd of the organisation
};
#pragma pack(pop)
static_assert(sizeof(RfoPaymentRequest) == 158 && offsetof(RfoPaymentRequest, account) == 35 &&
              offsetof(RfoPaymentRequest, counterparty) == 58 && offsetof(RfoPaymentRequest, amount) == 92 &&
              offsetof(RfoPaymentRequest, flag124) == 136 && offsetof(RfoPaymentRequest, analyticCards) == 156);

// A new payment document from the request: its record, 0 when none was created.
VELTA_PROCEDURE(WESKAS, f_BankDocCreate_, int32_t(const RfoPaymentRequest* request));
// Deletes the payment document with its breakdowns; non-zero when it was deleted.
VELTA_PROCEDURE(WESKAS, f_DelBankDoc_, int(int32_t payment));
// The payment's amount := the sum of its kind-1 breakdown (mode 0 by KEKV, 1 by analytic cards).
VELTA_PROCEDURE(WESKAS, f_BankDocChangeSm_, int(int32_t payment, int mode));

}  // namespace velta::decl::weskas
