// A legal commitment between the tables RubRec and RubKEKV and the working fields of its editor
// (the header fields and the module's tmKEKV).
#pragma once

#include "statement.h"

namespace velta::obligations {

enum ExchangeMode : int {
    kExchangeLines = 1,     // the KEKV lines
    kExchangeTexts = 3,     // the header's texts and dates
    kExchangeDocument = 5,  // the whole header, then the lines (loading) or the erased lines (storing)
    kExchangeErased = 1000  // storing only: the lines erased in the editor go
};
enum ExchangeDirection : int { kExchangeLoad = 0, kExchangeStore = 1 };

// `kekvLines` is the statement "RubKEKVSQL" (parameter RubRec_Rcd, the line fields as results).
// Loading reads the commitment of the RubRec buffer; storing writes it with the register day of
// the RubD2 buffer. Any other mode does nothing.
void UobExchange(const Statement& kekvLines, int mode, int direction);

// sRub_KEKVSmI, sRub_KEKVPaidI and sRub_KEKVRestI over the lines of tmKEKV.
void CalcCommitmentKekvTotals();

}  // namespace velta::obligations
