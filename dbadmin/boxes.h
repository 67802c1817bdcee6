// The library's message and question boxes, through the host's system layer when the process has
// one; without it a message goes to standard error and a question is answered No.
#pragma once

#include <cstdint>
#include <string>

#include "velta/abi/system.h"

namespace velta::penrook {

// `flags` and the answer are the system layer's (MessageBoxFlags, MessageBoxAnswer).
int ShowBox(const std::string& text, const std::string& caption, uint32_t flags);

}  // namespace velta::penrook
