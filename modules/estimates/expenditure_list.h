// The list procedure of the expenditure window: its one grid of estimate headers.
#pragma once

#include <cstdint>

namespace velta::estimates {

// (message, parameter) -> 1 when the message was consumed.
int ProcTervaneExpend(int message, intptr_t parameter);

}  // namespace velta::estimates
