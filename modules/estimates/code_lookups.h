// The record ids of a KEKV (PayEK), a KPKV (SysKbk) and a revenue code (Tuvelo) by their codes;
// 0 when there is none. The text import uses them, and the module exports them.
#pragma once

#include <cstdint>

namespace velta::estimates {

int32_t KekvRecord(int32_t code);
int32_t KpkvRecord(int32_t code);
int32_t RevenueCodeRecord(int32_t code);

}  // namespace velta::estimates
