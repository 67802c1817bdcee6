// Procedures of the host's trade system BELTRO that the obligation modules call.
#pragma once

#include <cstddef>
#include <cstdint>

#include "velta/abi/fd.h"
#include "velta/abi/proc.h"

namespace velta::decl::beltro {

// An account of the trade system as s_GetAccPrm_ fills it; only the fields read are named.
#pragma pack(push, 1)
struct AccountRecord {
    uint8_t reserved0[149];
    int32_t counterpartyAccount;  // the counterparty's settlement account
    uint8_t reserved153[713];
};
#pragma pack(pop)
static_assert(sizeof(AccountRecord) == 866 && offsetof(AccountRecord, counterpartyAccount) == 149);

// Fills the record of the account; non-zero when found.
VELTA_PROCEDURE(BELTRO, s_GetAccPrm_, int(int32_t account, AccountRecord* record));

// The currency of a trade document and the kind of rate it is kept at.
struct DocumentCurrency {
    uint8_t currency;
    uint8_t rateKind;
};

// An invoice's or an account's currency, and its rate into the rate field; non-zero when found.
VELTA_PROCEDURE(BELTRO, s_GetNakInfo_, int(int32_t invoice, MeroFD* rate, DocumentCurrency* currency));
VELTA_PROCEDURE(BELTRO, s_GetAccInfo_, int(int32_t account, MeroFD* rate, DocumentCurrency* currency));

}  // namespace velta::decl::beltro
