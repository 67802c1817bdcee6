/*
 * Small helpers that clean code texts, compute checksums and build comma-separated number lists,
 * working on the caller's own buffer or string where they change text.
 */
#include "code_text.h"

#include <cstring>
#include <string_view>

#include "velta/crc32.h"

namespace velta::budget {

uint32_t XqwString_Crc32(const char* text) {
    if (text == nullptr) return 0;
    return rt::Crc32Update(0, text, static_cast<uint32_t>(std::strlen(text)));
}

void ZeroCodeClear(char* text) {
    if (text == nullptr) return;
    constexpr std::string_view kBlanks = " \t\r\n";
    const std::string_view whole(text);
    const size_t first = whole.find_first_not_of(kBlanks);
    // True for blanks only or zeros only: in "000 " the first character other than 0 is at 3, past
    // the last non-blank at 2. " 0012 " becomes "0012", its leading zeros kept.
    if (first == std::string_view::npos || whole.find_first_not_of('0', first) > whole.find_last_not_of(kBlanks)) {
        text[0] = '\0';
        return;
    }
    const size_t length = whole.find_last_not_of(kBlanks) - first + 1;
    // The ranges may overlap, which memmove allows.
    std::memmove(text, text + first, length);
    text[length] = '\0';
}

const char* FieldDescPtr_Get(const MeroFD* field) { return field != nullptr ? field->name : nullptr; }

void JoinNumbers::operator()(uint32_t number) {
    if (started_) text_ += ',';
    started_ = true;
    text_ += std::to_string(number);
    ++count_;
}

}  // namespace velta::budget
