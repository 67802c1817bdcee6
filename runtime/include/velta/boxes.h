// The module's message and question boxes and line-broken formatting: user texts go through the
// form dictionary of the user-interface language, and a backslash followed by n breaks a line.
#pragma once

#include <cstddef>
#include <cstdint>

namespace velta::rt {

// The two options are bytes passed on to the kernel unchanged (callers pass 0 and 0); they are
// declared int because va_start after a parameter that promotes is undefined behaviour.
int XMessBoxStr(const char* title, const char* format, int option1, int option2, ...);
// A plain box of the platform's root object, or of the system when the object is not bound: the
// text formatted untranslated into 1,024 bytes (cut at a whole character); answers the box's answer.
int XMessBoxFmt(const char* caption, const char* format, ...);
// Answers the kernel's answer code: 60417 yes, 60418 no, 60423 cancel; 0 when no box was shown.
int XQueryBoxStr(const char* title, const char* format, int option1, int option2, ...);
int XSPrintfNL(char* buffer, size_t width, const char* format, ...);
// The text in the user-interface language through the form dictionary, into a buffer of `size`
// bytes; the text itself when the window library cannot be reached.
void XDfmText(const char* text, char* output, size_t size);
// Turns each backslash-n pair from the third character on into CR LF in place.
void XFixNewLines(char* text);

}  // namespace velta::rt

namespace velta {

// A message of the kernel's message file: its group and number. Every code a module shows is written
// as a literal MessageCode{group, number}, so that the messages test finds each one in the code and
// its text in the message file.
struct MessageCode {
    uint32_t group;
    int number;
};

}  // namespace velta

namespace velta::maltorn {

// The kernel's coded boxes with their format arguments.
int s_MessBox_(MessageCode code, ...);
int s_QueryBox_(MessageCode code, ...);
// A coded question; the further arguments are the kernel's box options.
int s_InquiryBox_(MessageCode code, ...);

}  // namespace velta::maltorn
