/*
 * Expands a printf-like format in one pass: text between directives is copied, and each directive
 * is parsed into a Directive, rendered and appended. Arguments come from one private copy of the
 * caller's va_list, so they must be taken in format order: a starred width, a starred precision,
 * then the value. Integers and characters go to snprintf with a rebuilt pattern, while texts,
 * dates and fields are turned into text here and padded afterwards. Format adds the copy into a
 * fixed buffer.
 */
#include "values/format.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "values/dates.h"
#include "values/stack_item.h"
#include "values/text.h"
#include "velta/abi/fd.h"

namespace velta::values {
namespace {

// Widths and precisions beyond this are taken as this: a runaway width must not exhaust memory.
constexpr int kMaxWidth = 4096;

struct Directive {
    std::string standardFlags;  // what snprintf understands, for the integer directives
    bool leftJustify = false;
    bool groupThousands = false;
    int width = 0;
    int precision = -1;  // -1: none
    std::string_view length;
    bool trimmed = false;  // %fs
    char conversion = 0;
};

// "1234567.89" -> "1 234 567.89"
std::string GroupThousands(std::string_view number) {
    const size_t start = number.starts_with('-') ? 1 : 0;
    const size_t end = std::min(number.find('.'), number.size());
    std::string grouped(number.substr(0, start));
    for (size_t i = start; i < end; ++i) {
        grouped += number[i];
        // A blank goes in when the digits still to come form whole groups of three: in 1234567
        // after the 1 (6 left) and after the 4 (3 left). The fraction is appended ungrouped.
        const size_t digitsLeft = end - i - 1;
        if (digitsLeft > 0 && digitsLeft % 3 == 0) grouped += ' ';
    }
    grouped += number.substr(end);
    return grouped;
}

// A negative count means no limit, matching the default precision of -1.
std::string_view CutToCharacters(std::string_view text, int characters) {
    return characters < 0 ? text : text.substr(0, Utf8PrefixBytes(text, static_cast<size_t>(characters)));
}

// A run of digits; 0 when there is none. At most kMaxWidth.
int ParseDigits(std::string_view format, size_t& position) {
    int count = 0;
    // Clamping at each digit keeps count from overflowing on a long run, while the whole run is
    // still consumed.
    for (; position < format.size() && format[position] >= '0' && format[position] <= '9'; ++position)
        count = std::min(count * 10 + (format[position] - '0'), kMaxWidth);
    return count;
}

class Formatter {
public:
    // va_copy leaves the caller's list where it was, and the destructor's va_end pairs with it.
    // Copying the object is deleted so that the list is ended just once.
    Formatter(const char* format, va_list args) : format_(format != nullptr ? format : "") { va_copy(args_, args); }
    ~Formatter() { va_end(args_); }
    Formatter(const Formatter&) = delete;
    Formatter& operator=(const Formatter&) = delete;

    std::string Run();

private:
    // Reads the directive that starts after a '%'; false for one this formatter does not know.
    bool Parse(size_t& position, Directive& directive);
    // Digits, or '*' for the next int argument, clamped to kMaxWidth either way.
    int ParseCount(size_t& position);
    std::string Render(const Directive& directive);
    std::string RenderInteger(const Directive& directive);
    std::string RenderField(const Directive& directive);
    long long TakeSigned(std::string_view length);
    unsigned long long TakeUnsigned(std::string_view length);

    std::string_view format_;
    va_list args_;
};

std::string Formatter::Run() {
    std::string out;
    size_t position = 0;
    while (position < format_.size()) {
        const size_t percent = format_.find('%', position);
        // With no further '%', percent is npos and the count is huge, so substr takes the rest of
        // the text.
        out.append(format_.substr(position, percent - position));
        if (percent == std::string_view::npos) break;
        position = percent + 1;
        Directive directive;
        if (!Parse(position, directive)) {
            // Copied from the '%' itself, since position may already stand past flags and digits.
            // Formatting has to stop here: the type of the unknown directive's argument is not
            // known, so later arguments could not be found.
            out.append(format_.substr(percent));
            break;
        }
        out += Render(directive);
    }
    return out;
}

bool Formatter::Parse(size_t& position, Directive& directive) {
    for (; position < format_.size(); ++position) {
        const char flag = format_[position];
        if (flag == '-') {
            directive.leftJustify = true;
        } else if (flag == '\'') {
            directive.groupThousands = true;
        } else if (flag == '+' || flag == ' ' || flag == '#' || flag == '0') {
            directive.standardFlags += flag;
        } else if (flag != '`') {  // '`' is a platform flag without effect here
            break;
        }
    }
    directive.width = ParseCount(position);
    // Only a '*' argument can be negative here; as in printf, it asks for left justification.
    if (directive.width < 0) {
        directive.leftJustify = true;
        directive.width = -directive.width;
    }
    if (position < format_.size() && format_[position] == '.') {
        ++position;
        // A '.' without digits gives precision 0, and a negative '*' argument becomes -1, which
        // counts as none.
        directive.precision = std::max(ParseCount(position), -1);
    }
    // The longer names come first, else "hh" would match as "h" and leave an 'h' as the
    // conversion.
    for (const std::string_view length : {"hh", "h", "ll", "l", "z", "j", "t"}) {
        if (format_.substr(position).starts_with(length)) {
            directive.length = length;
            position += length.size();
            break;
        }
    }
    // Skipping just the 'f' leaves 's' as the conversion, with trimmed telling the two apart. A
    // plain %f is not in the accepted list below.
    if (format_.substr(position).starts_with("fs")) {
        directive.trimmed = true;
        ++position;
    }
    if (position >= format_.size()) return false;
    directive.conversion = format_[position++];
    return std::string_view("diouxXcsDv%").find(directive.conversion) != std::string_view::npos;
}

int Formatter::ParseCount(size_t& position) {
    if (position < format_.size() && format_[position] == '*') {
        ++position;
        return std::clamp(va_arg(args_, int), -kMaxWidth, kMaxWidth);
    }
    return ParseDigits(format_, position);
}

std::string Formatter::Render(const Directive& directive) {
    std::string text;
    switch (directive.conversion) {
        case '%':
            return "%";
        case 's': {
            const char* argument = va_arg(args_, const char*);
            std::string_view value = argument != nullptr ? argument : "";
            // Trailing blanks go before the cut, so the precision counts what remains.
            if (directive.trimmed) value = TrimRightView(value, " ");
            text = CutToCharacters(value, directive.precision);
            break;
        }
        case 'v': {
            const int date = va_arg(args_, int);
            if (date >= 0 && date <= UINT16_MAX) text = FormatDate(static_cast<PlatformDate>(date));
            break;
        }
        case 'D':
            text = RenderField(directive);
            break;
        default:
            // snprintf has already applied the width, so these results skip PadToWidth.
            return RenderInteger(directive);
    }
    return PadToWidth(text, static_cast<size_t>(directive.width), directive.leftJustify);
}

// Rebuilds the directive for snprintf. Integers get the length "ll" whatever the format said,
// because TakeSigned and TakeUnsigned have widened the argument: "%-8hd" becomes "%-8lld".
std::string Formatter::RenderInteger(const Directive& directive) {
    std::string pattern = "%" + directive.standardFlags + (directive.leftJustify ? "-" : "");
    if (directive.width > 0) pattern += std::to_string(directive.width);
    if (directive.precision >= 0) pattern += "." + std::to_string(directive.precision);
    // Width and precision are at most kMaxWidth; the extra 64 bytes leave room for a sign or
    // prefix and the terminator.
    char buffer[kMaxWidth + 64];
    const char conversion = directive.conversion;
    if (conversion == 'c') {
        std::snprintf(buffer, sizeof buffer, (pattern + "c").c_str(), va_arg(args_, int));
    } else if (conversion == 'd' || conversion == 'i') {
        std::snprintf(buffer, sizeof buffer, (pattern + "ll" + conversion).c_str(), TakeSigned(directive.length));
    } else {
        std::snprintf(buffer, sizeof buffer, (pattern + "ll" + conversion).c_str(), TakeUnsigned(directive.length));
    }
    return buffer;
}

long long Formatter::TakeSigned(std::string_view length) {
    if (length == "l") return va_arg(args_, long);
    if (length == "ll") return va_arg(args_, long long);
    if (length == "z" || length == "t") return va_arg(args_, ptrdiff_t);
    if (length == "j") return va_arg(args_, intmax_t);
    // char and short arguments arrive promoted to int, so they are read as int and then narrowed:
    // 300 with "hh" prints 44.
    const int value = va_arg(args_, int);
    if (length == "hh") return static_cast<signed char>(value);
    if (length == "h") return static_cast<short>(value);
    return value;
}

unsigned long long Formatter::TakeUnsigned(std::string_view length) {
    if (length == "l") return va_arg(args_, unsigned long);
    if (length == "ll") return va_arg(args_, unsigned long long);
    if (length == "z" || length == "t") return va_arg(args_, size_t);
    if (length == "j") return va_arg(args_, uintmax_t);
    const unsigned value = va_arg(args_, unsigned);
    if (length == "hh") return static_cast<unsigned char>(value);
    if (length == "h") return static_cast<unsigned short>(value);
    return value;
}

// A field's currency may give it the decimals it is shown with; else it shows its own.
int ShownDecimals(uint8_t fieldShown, int own) { return fieldShown != velta::kOwnDecimals ? fieldShown : own; }

std::string Formatter::RenderField(const Directive& directive) {
    const auto* field = va_arg(args_, const velta::MeroFD*);
    StackItem item;
    if (field == nullptr || field->kind != velta::kFdData ||
        ReadItem(field->storage, field->type, field->decimals, field->length, item) != Status::kOk) {
        // The empty result is still padded to the width by Render.
        return {};
    }
    std::string text;
    if (item.kind != ItemKind::kNumber) {
        ItemText(item, 0, text);
        return std::string(CutToCharacters(text, directive.precision));
    }
    // An explicit precision wins over the field's shown decimals. A count that Rescale refuses
    // also ends in the fallback below, because ItemText then answers an error.
    const int decimals = directive.precision >= 0 ? std::min(directive.precision, Decimal::kMaxScale)
                                                  : ShownDecimals(field->shownDecimals, item.decimals());
    // Widening a number past 128 bits is not possible; it is then shown with its own decimals.
    if (ItemText(item, decimals, text) != Status::kOk) ItemText(item, item.decimals(), text);
    return directive.groupThousands ? GroupThousands(text) : text;
}

}  // namespace

std::string FormatStd(const char* format, va_list args) { return Formatter(format, args).Run(); }

int Format(char* buffer, size_t width, const char* format, va_list args) {
    if (buffer == nullptr || width == 0) return 0;
    return static_cast<int>(CopyToBuffer(buffer, width, FormatStd(format, args)));
}

}  // namespace velta::values
