// The platform's printf-like formatter.
//
// Standard directives: %d %i %u %o %x %X %c %s %% with the flags "-+ #0", widths, precisions,
// `*` and the length modifiers hh h l ll z j t. A null %s argument prints as an empty text.
// The platform's own:
//   %D   a `const velta::MeroFD*`, shown by its type: numbers with their decimals (a precision
//        rounds to that many, half away from zero; the flag ' groups thousands with blanks), texts,
//        dates as dd.mm.yyyy, times as hh:mm; a null descriptor prints empty;
//   %v   an int day number as dd.mm.yyyy, empty for 0;
//   %fs  a text with its trailing blanks removed.
// Widths and precisions of texts count characters, not bytes. A directive it does not know ends
// the formatting: the rest of the format is copied as it stands and no further argument is read.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <string>

namespace velta::values {

// Formats into `buffer` of `width` bytes including the terminator, cutting the text at the last
// whole UTF-8 character that fits. Answers the bytes written without the terminator; with no
// buffer or a width of 0 nothing is written and the answer is 0.
int Format(char* buffer, size_t width, const char* format, va_list args);

std::string FormatStd(const char* format, va_list args);

}  // namespace velta::values
