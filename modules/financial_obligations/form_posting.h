// Posting and unposting the obligation from its form: it is saved first, so that what is posted is
// the obligation as stored.
#pragma once

#include <cstdint>

namespace velta::brasko {

enum class RfoPosting : uint8_t { kUnpost = 0, kPost = 1 };

void PostRfoFromForm(RfoPosting posting);

}  // namespace velta::brasko
