// The library's message and question boxes, through the host's system layer when the process has
// one; without it a message goes to standard error and a question is answered No.
#pragma once

#include <cstdint>
#include <string>

namespace velta::penrook {

inline constexpr uint32_t kBoxYesNo = 0x4;
inline constexpr uint32_t kBoxIconError = 0x10;
inline constexpr uint32_t kBoxIconWarning = 0x30;
inline constexpr int kAnswerYes = 6;

int ShowBox(const std::string& text, const std::string& caption, uint32_t flags);

}  // namespace velta::penrook
