// Message and question boxes through the kernel, with texts of the form dictionary.
#include "velta/boxes.h"

#include <cstdarg>
#include <cstring>

#include "velta/abi/procs/kavune.h"
#include "velta/abi/procs/maltorn_boxes.h"
#include "velta/module.h"
#include "velta/system_access.h"
#include "velta/text.h"

namespace velta::rt {

namespace {

constexpr size_t kTitleBytes = 256;
constexpr size_t kTextBytes = 4096;
constexpr size_t kFormattedBoxBytes = 1024;

Proxy<decl::kavune::s_GetDfmDict_> s_GetDfmDict_;
Proxy<decl::maltorn::s_MessBoxStr_> s_MessBoxStr_;
Proxy<decl::maltorn::s_QueryBoxStr_> s_QueryBoxStr_;

// Translates the title and format, then hands the arguments on unformatted: the box procedure
// expands them. A translated format must therefore keep the same conversions in the same order.
// The options are cut to eight bits, so 256 would arrive as 0.
template <class BoxProxy>
int ShowBox(BoxProxy& box, const char* title, const char* format, int option1, int option2, va_list args) {
    char translatedTitle[kTitleBytes];
    char text[kTextBytes];
    XDfmText(title, translatedTitle, sizeof translatedTitle);
    XDfmText(format, text, sizeof text);
    // Runs after the translation, so that written line breaks in the dictionary's text are turned
    // as well.
    XFixNewLines(text);
    return box(translatedTitle, text, static_cast<uint8_t>(option1), static_cast<uint8_t>(option2), args);
}

}  // namespace

int XMessBoxStr(const char* title, const char* format, int option1, int option2, ...) {
    va_list args;
    va_start(args, option2);
    int answer = ShowBox(s_MessBoxStr_, title, format, option1, option2, args);
    va_end(args);
    return answer;
}

// Takes its texts as given, without the form dictionary. The core interface shows the box when it
// is bound, otherwise the system interface does, so a message can appear before binding; with
// neither the answer is 0.
int XMessBoxFmt(const char* caption, const char* format, ...) {
    char text[kFormattedBoxBytes] = {};
    va_list args;
    va_start(args, format);
    XVSPrintf(text, sizeof text, format, args);
    va_end(args);
    if (g_meroCore != nullptr) return g_meroCore->MessageBox(text, caption, kBoxOk);
    const SystemApi* sys = Sys();
    return sys != nullptr && sys->MessageBox != nullptr ? sys->MessageBox(text, caption, kBoxOk) : 0;
}

int XQueryBoxStr(const char* title, const char* format, int option1, int option2, ...) {
    va_list args;
    va_start(args, option2);
    int answer = ShowBox(s_QueryBoxStr_, title, format, option1, option2, args);
    va_end(args);
    return answer;
}

// Line breaks are turned in the format before the arguments go in, so a backslash and n inside an
// argument's text stay as they are.
int XSPrintfNL(char* buffer, size_t width, const char* format, ...) {
    char translated[kTextBytes];
    XDfmText(format, translated, sizeof translated);
    XFixNewLines(translated);
    va_list args;
    va_start(args, format);
    int length = XVSPrintf(buffer, width, translated, args);
    va_end(args);
    return length;
}

void XDfmText(const char* text, char* output, size_t size) {
    output[0] = '\0';  // the call log shows the buffer as a text: never an uninitialised one
    // When the dictionary answers 0, the text itself is copied; passing it through "%s" keeps its
    // percent signs from being read as conversions.
    if (s_GetDfmDict_(text ? text : "", output, size) == 0) XSPrintf(output, size, "%s", text);
}

// Turns each written backslash and n from the third character on into CR and LF. Both pairs take
// two bytes, so the text is changed in place and never grows: "ab\ncd" keeps its six bytes. A pair
// that starts at the first or second character is left.
void XFixNewLines(char* text) {
    // Texts shorter than two characters end here, since text + 2 would point past their
    // terminator.
    if (text == nullptr || text[0] == '\0' || text[1] == '\0') return;
    for (char* pair = std::strstr(text + 2, "\\n"); pair != nullptr; pair = std::strstr(pair + 1, "\\n")) {
        pair[0] = '\r';
        pair[1] = '\n';
    }
}

}  // namespace velta::rt

namespace velta::maltorn {

namespace {

// Each Decl gets its own static proxy, which all later calls with that Decl share. The box is
// chosen by group and number, and the arguments pass through unexpanded.
template <class Decl>
int CodedBox(uint32_t group, int number, va_list args) {
    static rt::Proxy<Decl> proxy;
    return proxy(group, number, args);
}

}  // namespace

int s_MessBox_(MessageCode code, ...) {
    va_list args;
    va_start(args, code);
    int answer = CodedBox<decl::maltorn::s_MessBox_>(code.group, code.number, args);
    va_end(args);
    return answer;
}

int s_QueryBox_(MessageCode code, ...) {
    va_list args;
    va_start(args, code);
    int answer = CodedBox<decl::maltorn::s_QueryBox_>(code.group, code.number, args);
    va_end(args);
    return answer;
}

int s_InquiryBox_(MessageCode code, ...) {
    va_list options;
    va_start(options, code);
    int answer = CodedBox<decl::maltorn::s_InquiryBox_>(code.group, code.number, options);
    va_end(options);
    return answer;
}

}  // namespace velta::maltorn
