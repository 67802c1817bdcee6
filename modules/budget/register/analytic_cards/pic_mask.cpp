/*
 * Compares a text with a mask after turning both into code points, so that "?" takes a whole
 * character and not one byte. Mode 0 upper-cases both sides on the way, and the match itself then
 * compares exactly.
 */
#include "pic_mask.h"

#include <string>
#include <string_view>

#include "velta/abi/letter_case.h"
#include "velta/boxes.h"

namespace velta::budget {
namespace {

constexpr int kIgnoreCase = 0;

std::u32string CodePoints(std::string_view text, int mode) {
    std::u32string points;
    // No step here: NextCodePoint moves pos past the character it reads.
    for (size_t pos = 0; pos < text.size();) {
        const char32_t point = letters::NextCodePoint(text, pos);
        points += mode == kIgnoreCase ? letters::UpperCodePoint(point) : point;
    }
    return points;
}

// The usual greedy glob with one remembered star: linear in practice, never exponential.
bool Matches(const std::u32string& text, const std::u32string& mask) {
    size_t t = 0;
    size_t m = 0;
    size_t star = std::u32string::npos;
    size_t afterStar = 0;
    while (t < text.size()) {
        if (m < mask.size() && (mask[m] == U'?' || mask[m] == text[t])) {
            ++t;
            ++m;
        } else if (m < mask.size() && mask[m] == U'*') {
            star = m++;
            afterStar = t;
        } else if (star != std::u32string::npos) {
            // The last star takes one more character and the mask resumes behind it. With "abcbd"
            // and "a*bd", "c" fails against "d", the star grows to "bc", and "bd" then fits.
            m = star + 1;
            t = ++afterStar;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == U'*') ++m;
    return m == mask.size();
}

}  // namespace

int XTestPicMode(const char* text, const char* mask, int mode) {
    if (text == nullptr || mask == nullptr) {
        rt::XMessBoxStr("XTestPic", "Нулевой параметр", 0, 0);
        return 0;
    }
    return Matches(CodePoints(text, mode), CodePoints(mask, mode)) ? 1 : 0;
}

}  // namespace velta::budget
