/*
 * Converts texts with iconv through one routine, Convert, which each direction calls with its own
 * descriptor. ASCII text is copied without iconv; other text opens the descriptor when it is still
 * null and reuses it afterwards. The last two functions map code pages to header bytes and back.
 */
#include "code_page.h"

#include <iconv.h>

#include <algorithm>

namespace velta::exchange {

namespace {

constexpr uint8_t kDriverCp866 = 0x65;
constexpr uint8_t kDriverCp866Oem = 0x26;
constexpr uint8_t kDriverCp1251 = 0xC9;

const char* IconvName(CodePage page) { return page == CodePage::kCp866 ? "CP866" : "CP1251"; }

bool IsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

iconv_t IconvOf(void* descriptor) { return static_cast<iconv_t>(descriptor); }

// iconv_open reports failure with this value, which leaves null free to mean "not opened yet".
const auto kNoConversion = reinterpret_cast<iconv_t>(-1);

}  // namespace

CodePageConverter::~CodePageConverter() {
    for (void* descriptor : {toPage_, fromPage_})
        if (descriptor != nullptr) iconv_close(IconvOf(descriptor));
}

bool CodePageConverter::Convert(std::string_view text, Descriptor& conversion, const char* to, const char* from,
                                std::string& out) {
    if (IsAscii(text)) {
        out.assign(text);
        return true;
    }
    if (conversion == nullptr) {
        const iconv_t opened = iconv_open(to, from);
        // The member stays null after a failure, so the next text tries again and the destructor
        // has nothing to close.
        if (opened == kNoConversion) return false;
        conversion = opened;
    }
    // A conversion that stopped halfway must not leave its state to the next text.
    iconv(IconvOf(conversion), nullptr, nullptr, nullptr, nullptr);
    // A byte of these code pages takes at most three bytes in UTF-8, and the other way the text
    // shrinks, so the room suffices in both directions.
    out.resize(text.size() * 4 + 4);
    char* in = const_cast<char*>(text.data());
    size_t inLeft = text.size();
    char* place = out.data();
    size_t outLeft = out.size();
    const size_t done = iconv(IconvOf(conversion), &in, &inLeft, &place, &outLeft);
    // On failure `out` is left at its enlarged size, so its content counts only when the result is
    // true.
    if (done == static_cast<size_t>(-1) || inLeft != 0) return false;
    // Two Cyrillic letters in CP1251 get 12 bytes of room and fill 4; outLeft is then 8, and 12 -
    // 8 leaves 4.
    out.resize(out.size() - outLeft);
    return true;
}

bool CodePageConverter::ToCodePage(std::string_view utf8, std::string& out) {
    return Convert(utf8, toPage_, IconvName(page_), "UTF-8", out);
}

bool CodePageConverter::FromCodePage(std::string_view text, std::string& out) {
    return Convert(text, fromPage_, "UTF-8", IconvName(page_), out);
}

bool ToCodePage(std::string_view utf8, CodePage page, std::string& out) {
    return CodePageConverter(page).ToCodePage(utf8, out);
}

bool FromCodePage(std::string_view text, CodePage page, std::string& out) {
    return CodePageConverter(page).FromCodePage(text, out);
}

uint8_t LanguageDriver(CodePage page) { return page == CodePage::kCp866 ? kDriverCp866 : kDriverCp1251; }

std::optional<CodePage> CodePageOfDriver(int driver) {
    // Two bytes read as CP866 but one is written: 0x26 gives kCp866, for which LanguageDriver
    // answers 0x65.
    if (driver == kDriverCp866 || driver == kDriverCp866Oem) return CodePage::kCp866;
    if (driver == kDriverCp1251) return CodePage::kCp1251;
    return std::nullopt;
}

}  // namespace velta::exchange
