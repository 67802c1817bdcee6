/*
 * Formats the caption in a local buffer and stores it in the record; the reference answered points
 * into that record, so its next text change replaces the caption.
 */
#include "month_caption.h"

#include "velta/abi/utf8.h"
#include "velta/text.h"

namespace velta::budget {

const std::string& MonthCol::Caption(TDateRec& date, int form) {
    char text[TextBytes(decl::maltorn::kMonthNameChars + 3)] = {};
    const char* name = date.MonthName(form);
    rt::XSPrintf(text, sizeof text, "%02d %s", int{date.GetDay()}, name);
    date.SetText(text);
    return date.Text();
}

}  // namespace velta::budget
