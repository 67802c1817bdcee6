// A payment's amount spread over the unpaid KEKV rests of an obligation.
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"

namespace velta::brasko {

// Distributes the amount (a sum field) over the unpaid KEKV rests of the obligation RubFin_Rcd,
// in line order, each line at most its rest, into the document's FDocSPay rows of the kind; what
// the document already carries is taken off the amount first, except that a document of no payment
// group gives back what it carries of the obligation's articles. Shows the sum distributed; false
// when a write failed.
bool DistributeBnkDocSPay(int16_t kind, int32_t document, MeroFD* amount);

}  // namespace velta::brasko
