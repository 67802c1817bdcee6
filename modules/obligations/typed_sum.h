// A sum the user typed into a line of a document: the KEKV lines of obligations and commitments, the
// cells of estimates and their changes, the rows of distributions.
#pragma once

#include "velta/abi/fd.h"

namespace velta::obligations {

// The typed sum in `field` rounded, half away from zero, to the decimals of the national currency
// (DEZORAV), so that the checks against estimates and rests and the store see the amount the
// currency keeps. A field that is not a sum stays as it is.
void RoundTypedSum(MeroFD* field);

}  // namespace velta::obligations
