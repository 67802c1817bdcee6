// Database 116 of the universal import: financial obligations under the legal obligations, each
// with its distribution line; the counterparty, its bank and its account made when missing.
#pragma once

#include <cstdint>

namespace velta::budget {

// Imports the file's records as financial obligations (mode 1 first deletes those nothing refers
// to); adds each obligation written to the count. As `RunObligationImport` answers.
uint16_t ImportRubFin(void* data, int32_t* count, uint8_t mode);

// The checks of the current record: one protocol line per failed check; 1 when all pass, and then
// its codes are trimmed and those of zeros only emptied.
uint8_t CheckRubFinImp();

// What CreatePtnAndBank needs of a counterparty's account: the account, the bank's code and name,
// the counterparty's name, EDRPOU or tax code, code and id, a note and the bank's address.
struct PartnerBankBlock {
    const char* account;
    const char* bankCode;
    const char* partnerName;
    const char* partnerTaxCode;
    const char* bankName;
    const char* note;
    char* bankAddress;
    const char* partnerCode;
    const int32_t* partner;
};

// Finds the bank of the block's code (kind 0 by the code, else by a search block), creates it when
// missing (named by the block, or "???????CLIENT-BANK???????" without a name) and registers the
// counterparty's account with it.
void CreatePtnAndBank(int searchKind, const PartnerBankBlock& block);

}  // namespace velta::budget
