// Texts of an exchange file are in its code page; inside they are UTF-8. The code page of a DBF
// file is named by the language-driver byte of its header.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "layout.h"

namespace velta::exchange {

// Converts texts between UTF-8 and one code page. Each direction's converter is opened at its first
// text outside ASCII (which both sides write alike) and kept for the object's life, so that a file's
// texts do not open one each.
class CodePageConverter {
public:
    explicit CodePageConverter(CodePage page) : page_(page) {}
    ~CodePageConverter();
    CodePageConverter(const CodePageConverter&) = delete;
    CodePageConverter& operator=(const CodePageConverter&) = delete;

    CodePage page() const { return page_; }
    // True and the text in the code page; false when a character has no place in it.
    bool ToCodePage(std::string_view utf8, std::string& out);
    // True and the UTF-8 text; false for a byte that is not a character of the code page.
    bool FromCodePage(std::string_view text, std::string& out);

private:
    // An iconv descriptor, or none yet.
    using Descriptor = void*;
    bool Convert(std::string_view text, Descriptor& conversion, const char* to, const char* from, std::string& out);

    CodePage page_;
    Descriptor toPage_ = nullptr;
    Descriptor fromPage_ = nullptr;
};

// One text each, with a converter of its own.
bool ToCodePage(std::string_view utf8, CodePage page, std::string& out);
bool FromCodePage(std::string_view text, CodePage page, std::string& out);

// The language-driver byte of a DBF header, and the code page a byte names (none for 0 or a byte of
// another code page).
uint8_t LanguageDriver(CodePage page);
std::optional<CodePage> CodePageOfDriver(int driver);

}  // namespace velta::exchange
