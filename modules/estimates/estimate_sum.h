// The estimate sum with its changes for the report language: the organisation-network module's.
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"

namespace velta::estimates {

// Molvex's answer to the same request, its two result bytes dropped; null when it cannot be called.
MeroFD* KshSumSmAndCh(uint16_t date, const char* kpkv, const char* kekv, int32_t receiver, uint8_t fund,
                      uint8_t variant, const char* revenueCode);

}  // namespace velta::estimates
