/*
 * Translates a 16-bit flag word into bit sets through a fixed table, giving both sets of the
 * caller the same content.
 */
#include "selection.h"
#include "velta/values.h"

namespace velta::brasko {
namespace {

struct FlagBit {
    uint16_t flag;
    uint32_t bit;
};

// Flags 0x0005 combine 0x0001 and 0x0004, so bits 7 and 6 are set; flags without an entry are
// ignored.
constexpr FlagBit kFlagBits[] = {{0x0001, 7}, {0x0002, 2}, {0x0004, 6}, {0x0008, 1}, {0x0010, 13},
                                 {0x0020, 3}, {0x0040, 4}, {0x0080, 5}, {0x0100, 11}};

void Fill(uint32_t* set, uint16_t flags) {
    // A null pointer is skipped, so a caller can ask for just one set.
    if (set == nullptr) return;
    *set = 0;
    // Bit 0 is set whatever the flags, so even flags 0 gives a set that is not empty.
    rt::XSetBit(set, 0, 1);
    for (const FlagBit& entry : kFlagBits)
        if ((flags & entry.flag) != 0) rt::XSetBit(set, entry.bit, 1);
}

}  // namespace

void f_Fin_StdRes_Init_(uint32_t* first, uint32_t* second, uint16_t flags) {
    Fill(first, flags);
    Fill(second, flags);
}

}  // namespace velta::brasko
