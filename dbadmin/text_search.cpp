/*
 * Searches converted copies of both texts and returns a pointer into the caller's original text.
 */
#include "text_search.h"

#include <cstring>
#include <string>

#include "text_case.h"
#include "velta/module.h"

namespace velta::penrook {

const char* XStrStrNoCase(const char* text, const char* pattern) {
    if (text == nullptr || pattern == nullptr) return nullptr;
    if (rt::g_meroFormat == nullptr) {
        const size_t at = FindNoCase(text, pattern);
        return at == std::string_view::npos ? nullptr : text + at;
    }
    std::string convertedText = text;
    std::string convertedPattern = pattern;
    rt::g_meroFormat->ConvertText(convertedText.data());
    rt::g_meroFormat->ConvertText(convertedPattern.data());
    const char* found = std::strstr(convertedText.c_str(), convertedPattern.c_str());
    // The offset found in the copy is applied to the original, which relies on the conversion
    // keeping every character at its byte position.
    return found == nullptr ? nullptr : text + (found - convertedText.c_str());
}

}  // namespace velta::penrook
