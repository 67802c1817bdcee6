// The visa user record of the budget register: its head, three texts and tail, kept as stored.
#pragma once

#include <cstdint>

namespace velta::budget {

struct VisaUserRec {
    uint8_t head[22];
    char texts[3][51];
    uint8_t tail[21];
};
static_assert(sizeof(VisaUserRec) == 196);

}  // namespace velta::budget
