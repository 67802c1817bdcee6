// Text routines on the format interface.
#include "velta/text.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "velta/abi/utf8_cut.h"
#include "velta/error.h"
#include "velta/exit_checks.h"
#include "velta/fields.h"
#include "velta/module.h"
#include "velta/procs/maltorn.h"
#include "velta/source_file.h"
#include "velta/tables.h"
#include "velta/values.h"

namespace velta::rt {

namespace {

// Formats, copies, trims and justifies text, mostly through the format interface, and moves memo
// texts by way of the shared text buffer. Formatting into a field builds the whole text first and
// then cuts it to fit. StrDForm is meant to be called through StrDFormPos, which leaves the
// caller's file and line in globals for its messages. A memo begins with a 16-bit length that
// counts its own two bytes, so a value below 2 is taken as no text. Without a format interface,
// formatting gives nothing and copying gives an empty text.
constexpr char kTrimChars[] = " \n\r\t";
constexpr size_t kSourceFileChars = 13;
constexpr size_t kJustifyChars = 255;
constexpr size_t kMemoMaxBytes = 0xFFFE;

// The caller's position that StrDFormPos keeps for StrDForm's messages.
char g_strDFormFile[TextBytes(kSourceFileChars)];
unsigned g_strDFormLine;

// The test for the terminator is needed because strchr also finds the closing zero of the list;
// without it the trimming loops would run past the end of a blank text.
bool IsTrimChar(char c) { return c != '\0' && std::strchr(kTrimChars, c) != nullptr; }

// A text field takes the text cut to its characters, terminated; a raw-bytes field holds exactly
// its length, so it takes the whole characters that fit and zeros after them, no terminator past it.
int StoreText(MeroFD* fd, const char* text) {
    char* storage = static_cast<char*>(fd->storage);
    if (fd->type == kTypeBytes) {
        // strnlen bounds the scan and looks just one byte past the field's length. In a 5-byte
        // field, a text of three 2-byte characters keeps two of them, 4 bytes, and the last byte
        // stays zero.
        const size_t bytes = Utf8FitBytes({text, strnlen(text, fd->length + 1u)}, fd->length);
        std::memset(storage, 0, fd->length);
        std::memcpy(storage, text, bytes);
        return static_cast<int>(bytes);
    }
    g_meroFormat->CopyStr(storage, text, fd->length);
    // Counts the bytes stored after the cut, not the length of the text given.
    return static_cast<int>(std::strlen(storage));
}

int NullTextReport(const char* procedure) {
    return VELTA_REPORT(procedure, kReportAlways)("Error", "%s\ns == NULL\nВызвана в модуле %s", procedure,
                                                  g_moduleRecord.code);
}

// "%s" "%D" and their arguments, as the debug mode checks them: flags and widths are skipped, each
// '*' takes an argument, floating-point directives take a double. The first unsuitable argument's
// number (counted from 1) and whether it was null; number 0 when every argument suits.
struct ArgumentFault {
    unsigned number = 0;
    bool null = false;
};

ArgumentFault CheckArguments(const char* format, va_list args) {
    va_list walk;
    // Walks a copy, because the caller formats with the same list afterwards.
    va_copy(walk, args);
    ArgumentFault fault;
    unsigned number = 0;
    for (const char* p = format; *p != '\0' && fault.number == 0; ++p) {
        if (*p != '%') continue;
        for (++p; *p != '\0' && std::strchr("-+'`0123456789*.", *p) != nullptr; ++p)
            if (*p == '*') {
                // The width is an argument of its own: in "%*s" it has number 1 and the text has
                // number 2.
                ++number;
                va_arg(walk, int);
            }
        // The format ended inside a directive, so there is no argument to take.
        if (*p == '\0') break;
        if (*p == '%') continue;
        // Counted only after "%%" has been ruled out, since that takes no argument.
        ++number;
        if (*p == 'D' || *p == 's') {
            const void* argument = va_arg(walk, const void*);
            // Null is tested before the kind, which is read through this pointer.
            if (argument == nullptr)
                fault = {number, true};
            else if (*p == 'D' && static_cast<const FdHead*>(argument)->kind != kFdData)
                fault = {number, false};
        } else if (*p == 'f' && p[1] == 's') {  // the platform's trimmed text
            // Taken from the list only to keep the walk in step with the format; the extra step
            // then passes over the 's'.
            va_arg(walk, const char*);
            ++p;
            // NOLINTNEXTLINE(bugprone-branch-clone): a double comes from other registers than a long long
        } else if (std::strchr("eEfFgGaA", *p) != nullptr) {
            va_arg(walk, double);
        } else {
            va_arg(walk, long long);
        }
    }
    va_end(walk);
    return fault;
}

int StrDFormFault(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string text = FormatText(format, args);
    va_end(args);
    // The finished message goes in as an argument of "%s", because it quotes the caller's format,
    // whose percent signs must not be read as directives again.
    return VELTA_REPORT("_StrDForm", kReportAlways)("Error", "%s", text.c_str());
}

// Null without system info, and also when the info holds no buffer, so callers test the pointer.
char* SharedText() {
    SystemInfo* info = maltorn::s_GetDornInfo_();
    return info != nullptr ? info->sharedText : nullptr;
}

// Copies a stored text into the shared text buffer, as many bytes as its length word says and at
// most kMemoMaxBytes; without a text (or with a shorter word) the buffer is left empty. Answers
// the length taken.
uint16_t ToSharedText(const void* memo) {
    uint16_t length = 0;
    if (memo != nullptr) std::memcpy(&length, memo, sizeof length);
    length = static_cast<uint16_t>(std::min<size_t>(length, kMemoMaxBytes));
    char* shared = SharedText();
    // The length is answered even without a shared buffer: s_MemoToLine reads the memo itself and
    // needs just this number.
    if (shared == nullptr) return length;
    if (length < 2)
        std::memset(shared, 0, 2);
    else
        MemCpy(shared, memo, length);
    return length;
}

}  // namespace

// Formats twice: the pass without a buffer gives the length, the second writes the text. A failure
// or an empty result gives an empty string.
std::string FormatText(const char* format, va_list args) {
    if (g_meroFormat == nullptr) return {};
    va_list sizing;
    // The sizing pass uses up its list, so it gets a copy. The second pass uses up args, after
    // which the caller may only end it.
    va_copy(sizing, args);
    const int length = g_meroFormat->FormatStd(nullptr, 0, format, sizing);
    va_end(sizing);
    if (length <= 0) return {};
    std::string text(static_cast<size_t>(length), '\0');
    // The size passed includes the terminator, for which std::string keeps room: a text of 5 bytes
    // is offered 6.
    g_meroFormat->FormatStd(text.data(), text.size() + 1, format, args);
    return text;
}

// Without a format interface the answer is 0 and the buffer stays as it was.
int XVSPrintf(char* buffer, size_t width, const char* format, va_list args) {
    return g_meroFormat ? g_meroFormat->Format(buffer, width, format, args) : 0;
}

int XSPrintf(char* buffer, size_t width, const char* format, ...) {
    va_list args;
    va_start(args, format);
    int length = XVSPrintf(buffer, width, format, args);
    va_end(args);
    return length;
}

// The field is written only when the whole text is ready, so an argument may point into the
// field's own storage.
int XVFormatField(MeroFD* fd, const char* format, va_list args) {
    if (g_meroFormat == nullptr) return 0;
    return StoreText(fd, FormatText(format, args).c_str());
}

int XFormatField(MeroFD* fd, const char* format, ...) {
    va_list args;
    va_start(args, format);
    int length = XVFormatField(fd, format, args);
    va_end(args);
    return length;
}

// Answers the function itself, so that one expression can set the position and then call StrDForm
// with its arguments. The globals hold only the latest position.
StrDFormFn StrDFormPos(const char* sourceFile, unsigned line) {
    XStrCopy(g_strDFormFile, BaseName(sourceFile), kSourceFileChars);
    g_strDFormLine = line;
    return StrDForm;
}

int StrDForm(MeroFD* fd, const char* format, ...) {
    const char* code = g_moduleRecord.code;
    const char* author = g_moduleRecord.author;
    if (fd == nullptr || format == nullptr) {
        VELTA_REPORT("_StrDForm", kReportAlways)
        ("StrDForm", "!pCharFD || !pFmt\nВызвана в модуле %s (%s)\n\nFile: %s, Line: %u", code, author, g_strDFormFile,
         g_strDFormLine);
        return 0;
    }
    // The order of the tests matters: the kind can be read once fd is known not to be null, and
    // the type and name once it is known to be a data field.
    if (fd->kind != kFdData) {
        VELTA_REPORT("_StrDForm", kReportAlways)
        ("StrDForm", "Переданный параметр не является полем\nВызвана в модуле %s (%s)\n\nFile: %s, Line: %u", code,
         author, g_strDFormFile, g_strDFormLine);
        return 0;
    }
    if (fd->type != kTypeText && fd->type != kTypeBytes) {
        VELTA_REPORT("_StrDForm", kReportAlways)
        ("StrDForm", "Поле %s не строковое\nВызвана в модуле %s (%s)\n\nFile: %s, Line: %ld", fd->name, code, author,
         g_strDFormFile, static_cast<long>(g_strDFormLine));
        return 0;
    }
    va_list args;
    va_start(args, format);
    // Arguments are checked in debug mode only; otherwise they go to the formatter as they are.
    if (DebugMode()) {
        const ArgumentFault fault = CheckArguments(format, args);
        if (fault.number != 0) {
            va_end(args);
            StrDFormFault(fault.null ? "StrDForm( <>, '%s', '%s', ... )\n%u параметр не может быть NULL\n"
                                       "Вызвана в модуле %s (%s)\n\nFile: %s, Line: %u"
                                     : "StrDForm( <>, '%s', '%s', ... )\n%u параметр должен быть pMeroFD\n"
                                       "Вызвана в модуле %s (%s)\n\nFile: %s, Line: %u",
                          fd->name, format, fault.number, code, author, g_strDFormFile, g_strDFormLine);
            // Emptied so that the field's earlier value is not taken for the result of this call.
            XClearFld(fd);
            return 0;
        }
    }
    const int length = XVFormatField(fd, format, args);
    va_end(args);
    return length;
}

// Trims both ends in place and answers the same pointer; null is passed back without a report. For
// two blanks, "ab", a blank and a line feed, start is 2 and end is 4, so two bytes move to the
// front.
char* XStrTrim(char* text) {
    if (text == nullptr) return nullptr;
    size_t start = 0;
    while (IsTrimChar(text[start])) ++start;
    // The scan from the end stops at start, so an all-blank text gives a length of 0 and not a
    // negative one.
    size_t end = std::strlen(text);
    while (end > start && IsTrimChar(text[end - 1])) --end;
    std::memmove(text, text + start, end - start);
    text[end - start] = '\0';
    return text;
}

// Cuts in place by moving the terminator. Unlike XStrTrim it reports a null text.
char* RTrim(char* text) {
    if (text == nullptr) {
        NullTextReport("RTrim");
        return nullptr;
    }
    size_t end = std::strlen(text);
    while (end > 0 && IsTrimChar(text[end - 1])) --end;
    text[end] = '\0';
    return text;
}

char* LTrim(char* text) {
    if (text == nullptr) {
        NullTextReport("LTrim");
        return nullptr;
    }
    size_t start = 0;
    while (IsTrimChar(text[start])) ++start;
    // The ranges overlap, hence memmove; the extra byte carries the terminator along.
    std::memmove(text, text + start, std::strlen(text + start) + 1);
    return text;
}

void StrChrReplace(char* text, char oldChar, char newChar) {
    // A zero oldChar is refused because the loop ends at the terminator and could not match it.
    if (text == nullptr || oldChar == '\0') {
        VELTA_REPORT("StrChrReplace", kReportAlways)
        ("Error", "StrChrReplace\n%s == NULL\nВызвана в модуле %s (%s)", text == nullptr ? "pStr" : "pOldChar",
         g_moduleRecord.code, g_moduleRecord.author);
        return;
    }
    // A zero newChar ends the text at the first match, though the loop goes on and replaces the
    // later matches too.
    for (char* p = text; *p != '\0'; ++p)
        if (*p == oldChar) *p = newChar;
}

int XStrColl(const char* a, const char* b) {
    if (g_meroFormat != nullptr) return g_meroFormat->Collate(a != nullptr ? a : "", b != nullptr ? b : "");
    return std::strcoll(a, b);
}

char* XStrCopy(char* destination, const char* source, size_t width) {
    if (g_meroFormat != nullptr) return g_meroFormat->CopyStr(destination, source, width);
    // With nothing to copy through, the destination is at least made a terminated, empty text.
    if (destination != nullptr) destination[0] = '\0';
    return destination;
}

// Answers the place of the new terminator, so that pieces can be joined without scanning again:
// after copying "ab" it is destination + 2. The caller must provide the room, and the two texts
// must not overlap.
char* XStrCpyEnd(char* destination, const char* source) {
    const size_t length = std::strlen(source);
    std::memcpy(destination, source, length + 1);
    return destination + length;
}

size_t StrLenStd(const char* text) { return std::strlen(text); }
void* XMemSet(void* destination, int byte, size_t count) { return std::memset(destination, byte, count); }

void* XGetMemPrm(size_t size, const char* sourceFile, int line) {
    if (size == 0) {
        VELTA_REPORT("XGetMemPrm", kReportAlways)
        ("Warning", "XGetMem( 0 )\nВызов в модуле %s\nFile: %s, Line: %d", g_moduleRecord.code, sourceFile, line);
        return nullptr;
    }
    // The block is not cleared. A failure is reported and still answered as null, so the caller
    // has to test it.
    void* block = std::malloc(size);
    if (block == nullptr) VELTA_REPORT("XGetMemPrm", kReportAlways)
    ("Error", "XGetMem( %d ):\nНет памяти\nВызов в модуле %s\nFile: %s, Line: %d", static_cast<int>(size),
     g_moduleRecord.code, sourceFile, line);
    return block;
}

// The buffer must hold TextBytes(width) bytes, whatever the length of its present text. The result
// is built from a trimmed copy because source and destination are the same memory.
char* XJustStr(char* buffer, uint8_t width, int mode) {
    if (buffer == nullptr) return nullptr;
    char trimmed[TextBytes(kJustifyChars)];
    XStrCopy(trimmed, buffer, kJustifyChars);
    XStrTrim(trimmed);
    const size_t bufferBytes = TextBytes(width);
    if (trimmed[0] == '\0') {
        buffer[0] = '\0';
        return buffer;
    }
    size_t characters = 0;
    // Continuation bytes are left out, so a letter stored in two bytes counts once and the
    // centring goes by characters.
    for (const char* p = trimmed; *p != '\0'; ++p) characters += IsContinuationByte(*p) ? 0 : 1;
    switch (mode) {
        case kJustifyTrimmed:
            XStrCopy(buffer, trimmed, width);
            break;
        case kJustifyRight:
            XSPrintf(buffer, bufferBytes, "%*s", static_cast<int>(width), trimmed);
            break;
        case kJustifyCentred:
            // For width 10 and 4 characters, (10 - 4) / 2 puts 3 blanks in front and none behind.
            // The test also keeps the unsigned subtraction from wrapping when the text is wider
            // than the field.
            if (characters < width)
                XSPrintf(buffer, bufferBytes, "%*s%s", static_cast<int>((width - characters) / 2), "", trimmed);
            else
                XStrCopy(buffer, trimmed, width);
            break;
        // An unknown mode leaves the buffer untrimmed; only a blank text has been emptied by then.
        default:
            break;
    }
    return buffer;
}

char* XJustD(MeroFD* fd, int mode) {
    if (fd == nullptr || !XFldIsText(fd)) {
        VELTA_REPORT("XJustD", kReportAlways)("Error", fd == nullptr ? "!pFD" : "pFD - не строка");
        return nullptr;
    }
    char* storage = static_cast<char*>(fd->storage);
    if (fd->type == kTypeText) return XJustStr(storage, static_cast<uint8_t>(fd->length), mode);
    // Tested here because XJustStr would leave the copy alone, but StoreText would still rewrite
    // the field and put zeros after the first zero byte.
    if (mode < kJustifyTrimmed || mode > kJustifyCentred) return storage;
    // Raw bytes need not end in a terminator: justify a terminated copy, then store it back.
    char text[TextBytes(kJustifyChars)];
    // The limit keeps the copy within its array and the value within the uint8_t passed as the
    // width.
    const size_t bytes = std::min<size_t>(fd->length, kJustifyChars);
    std::memcpy(text, fd->storage, bytes);
    text[bytes] = '\0';
    XJustStr(text, static_cast<uint8_t>(bytes), mode);
    StoreText(fd, text);
    return storage;
}

// The source characters after the length word count towards the limit, carriage returns included.
char* s_MemoToLine(const void* memo, char* output, size_t outputSize) {
    if (output == nullptr || outputSize == 0) return output;
    output[0] = '\0';
    if (memo == nullptr) return output;
    // Called for the length, but it also leaves the memo in the shared text buffer.
    const uint16_t length = ToSharedText(memo);
    if (length < 2) return output;
    const char* text = static_cast<const char*>(memo) + 2;
    const size_t textBytes = length - 2u;
    size_t written = 0;
    size_t characters = 0;
    for (size_t i = 0; i < textBytes && characters < kMemoLineChars; ++characters) {
        // Takes in the continuation bytes that follow, so a character is copied whole or not at
        // all.
        size_t characterBytes = 1;
        while (i + characterBytes < textBytes && IsContinuationByte(text[i + characterBytes])) ++characterBytes;
        // A carriage return gives no output and a line feed gives a blank, so "a\r\nb" becomes "a
        // b".
        if (text[i] != '\r') {
            // Equality stops too, which keeps a byte for the terminator: with outputSize 4 and 2
            // bytes written, a two-byte character no longer fits.
            if (written + characterBytes >= outputSize) break;
            if (text[i] == '\n')
                output[written] = ' ';
            else
                std::memcpy(output + written, text + i, characterBytes);
            written += characterBytes;
        }
        i += characterBytes;
    }
    output[written] = '\0';
    return output;
}

// With both blocks the table service copies the text; a missing block is the shared text buffer.
int XMemoAssign(TableDescr* destination, TableDescr* source) {
    if (source != nullptr) {
        int64_t place = 0;
        const int64_t handle = XBlockTextHandle(source, &place);
        // Without a destination the text goes to the shared buffer, and a zero handle empties that
        // buffer.
        if (destination != nullptr)
            XCopyBlockText(destination, handle, source);
        else
            ToSharedText(handle != 0 ? XDocText(handle) : nullptr);
        return 1;
    }
    const char* shared = SharedText();
    // With no block to write to or no buffer to read from, nothing is done and the answer is still
    // 1.
    if (destination == nullptr || shared == nullptr) return 1;
    uint16_t length = 0;
    std::memcpy(&length, shared, sizeof length);
    // The length counts its own two bytes, so 2 means a memo without characters; the destination
    // is then emptied instead.
    if (length > 2)
        XSetBlockText(destination, shared);
    else
        XDeleteAll(destination);
    return 1;
}

}  // namespace velta::rt
