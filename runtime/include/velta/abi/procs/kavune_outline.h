// The record an outline handle of KAVUNE points to: s_Otl_Create_ answers it, and the other outline
// procedures take it back.
#pragma once

#include <cstdint>

namespace velta::decl::kavune {

// The window library's record of an outline, whose state a module may read; `library` is the
// library's own.
struct OutlineRecord {
    uint8_t state = 0;
    void* library = nullptr;
};
// A bit of OutlineRecord::state: the cursor stands on a line of the outline.
constexpr uint8_t kOutlineOnLine = 4;

}  // namespace velta::decl::kavune
