// The records of KAVUNE's grid record sets (s_DSR_Create_, s_DSR_AddFld_, s_DSR_FindFldId_) as the
// module and the window library share them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "velta/abi/fd.h"
#include "velta/abi/utf8.h"

namespace velta::decl::kavune {

// The grid's record set as its creator holds it; the window library keeps the rest under the number.
struct DsrGridRecord {
    uint32_t number;
    uint8_t reserved[103];
};
inline constexpr size_t kDsrCaptionChars = 50;
inline constexpr uint16_t kDsrFieldShown = 0xad;
inline constexpr uint16_t kDsrFieldHidden = 0xa8;
// One column of a grid record set: the field it shows under its caption and the column's id.
struct DsrFieldRecord {
    MeroFD* field;
    char caption[TextBytes(kDsrCaptionChars)];
    uint8_t width;
    uint16_t flags;
    uint32_t column;
    int32_t counter;
    char title[TextBytes(kDsrCaptionChars)];
    uint8_t titleWidth;
    uint16_t titleHeight;
    uint16_t titleFlags;
};

}  // namespace velta::decl::kavune
