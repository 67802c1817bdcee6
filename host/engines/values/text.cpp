#include "values/text.h"

#include <algorithm>
#include <cstring>

#include "velta/abi/utf8.h"

namespace velta::values {
namespace {

// The platform keeps justified texts to what a byte can count.
constexpr size_t kJustifyLimit = 255;

// The text may lie inside the buffer: trims move it to the front.
void WriteText(char* buffer, std::string_view text) {
    if (!text.empty()) std::memmove(buffer, text.data(), text.size());
    buffer[text.size()] = '\0';
}

}  // namespace

size_t Utf8Length(std::string_view text) {
    return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) { return !IsContinuationByte(c); }));
}

size_t Utf8PrefixBytes(std::string_view text, size_t characters) {
    size_t started = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (!IsContinuationByte(text[i]) && started++ == characters) return i;
    }
    return text.size();
}

void CopyStr(char* field, const char* source, size_t width) {
    CopyStr(field, source != nullptr ? std::string_view(source) : std::string_view(), width);
}

void CopyStr(char* field, std::string_view source, size_t width) {
    const std::string_view text = source.substr(0, source.find('\0'));
    WriteText(field, text.substr(0, Utf8PrefixBytes(text, width)));
}

size_t CopyToBuffer(char* buffer, size_t width, std::string_view text) {
    const size_t kept = Utf8FitBytes(text, width - 1);
    WriteText(buffer, text.substr(0, kept));
    return kept;
}

std::string PadToWidth(std::string_view text, size_t width, bool leftJustify) {
    const size_t length = Utf8Length(text);
    if (length >= width) return std::string(text);
    const std::string blanks(width - length, ' ');
    return leftJustify ? std::string(text) + blanks : blanks + std::string(text);
}

std::string_view TrimView(std::string_view text, std::string_view chars) {
    const size_t first = text.find_first_not_of(chars);
    return first == std::string_view::npos ? std::string_view() : TrimRightView(text.substr(first), chars);
}

std::string_view TrimRightView(std::string_view text, std::string_view chars) {
    const size_t last = text.find_last_not_of(chars);
    return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

char* TrimInPlace(char* text, TrimSide side) {
    if (text == nullptr) return nullptr;
    std::string_view kept(text);
    if (side != TrimSide::kRight) kept = kept.substr(std::min(kept.find_first_not_of(kTrimChars), kept.size()));
    if (side != TrimSide::kLeft) kept = TrimRightView(kept);
    WriteText(text, kept);
    return text;
}

char* JustifyStr(char* buffer, size_t width, int mode) {
    if (buffer == nullptr || mode < kJustifyTrim || mode > kJustifyCentre) return buffer;
    width = std::min(width, kJustifyLimit);
    std::string_view trimmed = TrimView(buffer);
    const std::string text(trimmed.substr(0, Utf8PrefixBytes(trimmed, kJustifyLimit)));
    const size_t length = Utf8Length(text);
    if (length == 0) {
        buffer[0] = '\0';
    } else if (mode == kJustifyRight) {
        WriteText(buffer, PadToWidth(text, width, false));
    } else if (mode == kJustifyCentre && length < width) {
        WriteText(buffer, std::string((width - length) / 2, ' ') + text);
    } else if (mode == kJustifyCentre) {
        CopyStr(buffer, text.c_str(), width);
    } else {
        WriteText(buffer, text);
    }
    return buffer;
}

}  // namespace velta::values
