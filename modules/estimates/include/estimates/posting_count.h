// The postings PELDOR generated for the document at hand, read from its posting table `Prw`; the
// distribution of funds counts its postings the same way.
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"

namespace velta::estimates {

// The number of generated postings, their sums added into the cleared sum field.
uint16_t CountGeneratedPostings(MeroFD* sum);

}  // namespace velta::estimates
