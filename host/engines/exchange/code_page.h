// Texts of an exchange file are in its code page; inside they are UTF-8. The code page of a DBF
// file is named by the language-driver byte of its header.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "layout.h"

namespace velta::exchange {

// True and the text in the code page; false when a character has no place in it.
bool ToCodePage(std::string_view utf8, CodePage page, std::string& out);
// True and the UTF-8 text; false for a byte that is not a character of the code page.
bool FromCodePage(std::string_view text, CodePage page, std::string& out);

// The language-driver byte of a DBF header, and the code page a byte names (none for 0 or a byte of
// another code page).
uint8_t LanguageDriver(CodePage page);
std::optional<CodePage> CodePageOfDriver(int driver);

}  // namespace velta::exchange
