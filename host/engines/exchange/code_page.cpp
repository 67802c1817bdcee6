#include "code_page.h"

#include <iconv.h>

#include <algorithm>

namespace velta::exchange {

namespace {

constexpr uint8_t kDriverCp866 = 0x65;
constexpr uint8_t kDriverCp866Oem = 0x26;
constexpr uint8_t kDriverCp1251 = 0xC9;

const char* IconvName(CodePage page) { return page == CodePage::kCp866 ? "CP866" : "CP1251"; }

// Both code pages and UTF-8 agree on ASCII, which most fields of a record are: those need no
// converter opened for them.
bool Convert(std::string_view text, const char* to, const char* from, std::string& out) {
    if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        out.assign(text);
        return true;
    }
    iconv_t conversion = iconv_open(to, from);
    if (conversion == reinterpret_cast<iconv_t>(-1)) return false;
    std::string result(text.size() * 4 + 4, '\0');
    char* in = const_cast<char*>(text.data());
    size_t inLeft = text.size();
    char* place = result.data();
    size_t outLeft = result.size();
    const size_t done = iconv(conversion, &in, &inLeft, &place, &outLeft);
    iconv_close(conversion);
    if (done == static_cast<size_t>(-1) || inLeft != 0) return false;
    result.resize(result.size() - outLeft);
    out = std::move(result);
    return true;
}

}  // namespace

bool ToCodePage(std::string_view utf8, CodePage page, std::string& out) {
    return Convert(utf8, IconvName(page), "UTF-8", out);
}

bool FromCodePage(std::string_view text, CodePage page, std::string& out) {
    return Convert(text, "UTF-8", IconvName(page), out);
}

uint8_t LanguageDriver(CodePage page) { return page == CodePage::kCp866 ? kDriverCp866 : kDriverCp1251; }

std::optional<CodePage> CodePageOfDriver(int driver) {
    if (driver == kDriverCp866 || driver == kDriverCp866Oem) return CodePage::kCp866;
    if (driver == kDriverCp1251) return CodePage::kCp1251;
    return std::nullopt;
}

}  // namespace velta::exchange
