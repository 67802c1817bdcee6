// The window library's outline message codes, as both outline processors answer them.
#pragma once

#include <cstdint>

namespace velta::budget {

enum OutlineMessage : int32_t {
    kOtlOpenFirst = 1,
    kOtlOpenLast = 2,
    kOtlNext = 3,
    kOtlPrevious = 4,
    kOtlHasNoChildren = 5,
    kOtlBackToDepth = 6,
    kOtlSavePosition = 12,
    kOtlPushPosition = 17,
    kOtlPopPosition = 18,
    kOtlCaption = 20,
    kOtlRestorePosition = 102,
    kOtlIsHidden = 112
};

}  // namespace velta::budget
