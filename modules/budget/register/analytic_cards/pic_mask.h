// A text against a picture mask: "*" stands for any run of characters, "?" for one.
#pragma once

namespace velta::budget {

// Mode 0 ignores letter case, any other compares exactly. Non-zero when the text matches; a null
// text or mask is told in a box and does not match.
int XTestPicMode(const char* text, const char* mask, int mode);

}  // namespace velta::budget
