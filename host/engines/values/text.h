// UTF-8 text helpers. Widths count characters, never bytes, and no cut splits a character; a field
// of n characters has room for 4 * n bytes plus the terminator.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "velta/abi/utf8_cut.h"

namespace velta::values {

// Blanks, tabs, carriage returns and line feeds: what the platform's trims remove.
constexpr std::string_view kTrimChars = " \t\r\n";

size_t Utf8Length(std::string_view text);
// Bytes taken by the first `characters` characters (all of the text when it has fewer).
size_t Utf8PrefixBytes(std::string_view text, size_t characters);
using velta::Utf8FitBytes;

// Copies at most `width` characters of the source into the field and terminates it; a null
// source gives an empty field.
void CopyStr(char* field, const char* source, size_t width);
// The same for a text that ends at its first NUL, if it has one.
void CopyStr(char* field, std::string_view source, size_t width);

// Copies the text into a buffer of `width` bytes including the terminator, cut at the last whole
// character that fits; answers the bytes copied. The width must be at least 1.
size_t CopyToBuffer(char* buffer, size_t width, std::string_view text);

// `text` padded with blanks to `width` characters, before it or, left-justified, after it.
std::string PadToWidth(std::string_view text, size_t width, bool leftJustify);

std::string_view TrimView(std::string_view text, std::string_view chars = kTrimChars);
std::string_view TrimRightView(std::string_view text, std::string_view chars = kTrimChars);

enum class TrimSide { kLeft, kRight, kBoth };
// Removes kTrimChars in place and answers the text; null stays null.
char* TrimInPlace(char* text, TrimSide side);

// Justification modes of a text buffer.
enum JustifyMode : int {
    kJustifyTrim = 0,    // the trimmed text
    kJustifyRight = 1,   // blanks before it up to the width
    kJustifyCentre = 2,  // half the spare width before it; a text as wide as the field or wider is cut to it
};

// Trims the buffer (at most 255 characters are kept) and justifies it in a field of `width`
// characters, at most 255; an unknown mode leaves the buffer as it was. Answers the buffer.
char* JustifyStr(char* buffer, size_t width, int mode);

}  // namespace velta::values
