// Text routines: formatting into buffers and text fields, trims, justification, copies and the
// one-line form of a stored document text. Widths of fields count characters (4 bytes each in
// storage); buffer widths count bytes with the terminator; no cut splits a character.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string>

#include "velta/abi/fd.h"
#include "velta/source_file.h"

namespace velta::rt {

// The platform's formatter into a buffer of `width` bytes; answers the bytes written.
int XSPrintf(char* buffer, size_t width, const char* format, ...);
// The whole text through the platform's formatter (empty without one), of any length.
std::string FormatText(const char* format, va_list args);
std::string FormattedText(const char* format, ...);
int XVSPrintf(char* buffer, size_t width, const char* format, va_list args);
// Formats into a text field, cut to its length in characters; answers the bytes written.
int XFormatField(MeroFD* fd, const char* format, ...);
int XVFormatField(MeroFD* fd, const char* format, va_list args);

// Keeps the caller's position for StrDForm's messages and hands StrDForm back.
using StrDFormFn = int (*)(MeroFD* fd, const char* format, ...);
StrDFormFn StrDFormPos(const char* sourceFile, unsigned line);
int StrDForm(MeroFD* fd, const char* format, ...);

// The same with the format read from the host's name list `group`, entry `number`: into a text
// field (0x81) or a buffer of `width` bytes; 0 after a message.
int StrDFormSpr(uint32_t group, int number, MeroFD* fd, ...);
int StrFormSpr(uint32_t group, int number, char* buffer, size_t width, ...);

char* XStrTrim(char* text);
char* RTrim(char* text);
char* LTrim(char* text);
void StrChrReplace(char* text, char oldChar, char newChar);
// The order of two texts under the host's collation (case folded, trailing blanks ignored).
int XStrColl(const char* a, const char* b);
// Copies at most `width` characters and terminates.
char* XStrCopy(char* destination, const char* source, size_t width);
// The C-string helpers of the run time's interface, for module code written against it.
char* XStrCpyEnd(char* destination, const char* source);
size_t StrLenStd(const char* text);
void* XMemSet(void* destination, int byte, size_t count);
void* XGetMemPrm(size_t size, const char* sourceFile, int line);

// Justification modes; any other leaves the text as it is.
enum JustifyMode : int { kJustifyTrimmed = 0, kJustifyRight = 1, kJustifyCentred = 2 };
// `buffer` holds `width` characters (4 bytes each) plus the terminator.
char* XJustStr(char* buffer, uint8_t width, int mode);
char* XJustD(MeroFD* fd, int mode);

// The output holds kMemoLineChars characters plus the terminator.
constexpr size_t kMemoLineChars = 254;
// A stored text (16-bit length word counting itself, then the characters) as one line: carriage
// returns dropped, line feeds as blanks, at most kMemoLineChars characters and `outputSize` bytes
// with the terminator. The text also goes to the shared text buffer.
char* s_MemoToLine(const void* memo, char* output, size_t outputSize);
// Copies a stored document text between text blocks (kTableText); without a source the shared text
// buffer is the source (a text of at most its length word empties the destination), without a
// destination it receives the source's text. Always 1.
int XMemoAssign(TableDescr* destination, TableDescr* source);

}  // namespace velta::rt

#define StrDFormAt ::velta::rt::StrDFormPos(VELTA_SOURCE_FILE, __LINE__)
#define XGetMem(size) ::velta::rt::XGetMemPrm(size, VELTA_SOURCE_FILE, __LINE__)
