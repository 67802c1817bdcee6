// The message and question boxes of the host's kernel module MALTORN. A variable argument list
// travels as one pointer, the last argument.
#pragma once

#include <cstdarg>
#include <cstdint>

#include "velta/abi/forms.h"
#include "velta/abi/proc.h"

namespace velta::decl::maltorn {

// Answers of question boxes: the codes of a form's OK, no and cancel.
enum BoxAnswer : int { kAnswerYes = kEventOk, kAnswerNo = kEventNo, kAnswerCancel = kEventCancel };

VELTA_PROCEDURE(MALTORN, s_MessBoxStr_,
                int(const char* title, const char* format, uint8_t option1, uint8_t option2, va_list args));
VELTA_PROCEDURE(MALTORN, s_QueryBoxStr_,
                int(const char* title, const char* format, uint8_t option1, uint8_t option2, va_list args));
// Boxes of the kernel's message file: a message group and a number within it.
VELTA_PROCEDURE(MALTORN, s_MessBox_, int(uint32_t group, int number, va_list args));
VELTA_PROCEDURE(MALTORN, s_QueryBox_, int(uint32_t group, int number, va_list args));
// A coded question whose further arguments choose the box's buttons and icon, not format values.
VELTA_PROCEDURE(MALTORN, s_InquiryBox_, int(uint32_t group, int number, va_list options));
// The kernel's prompt of that number shown at a control of the current form (frame null).
VELTA_PROCEDURE(MALTORN, ShowPromptSpr_, int(void* frame, uint32_t control, uint32_t prompt, int kind));

}  // namespace velta::decl::maltorn
