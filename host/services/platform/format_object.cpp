// The format interface on the values engine: the platform's formatter, texts, dates and bits.
#include <chrono>
#include <cstdint>
#include <cstring>

#include "objects.h"
#include "sql/text_case.h"
#include "values/dates.h"
#include "values/format.h"
#include "values/text.h"

namespace velta::host {

int FormatObject::Format(char* buffer, size_t width, const char* format, va_list args) {
    return values::Format(buffer, width, format, args);
}

// Returns the length of the whole text in bytes, whatever the buffer's size, so a call with a null
// buffer or size 0 just measures. A result of size or more means the text and its terminator did
// not fit.
int FormatObject::FormatStd(char* buffer, size_t size, const char* format, va_list args) {
    const std::string text = values::FormatStd(format, args);
    if (buffer != nullptr && size > 0) values::CopyToBuffer(buffer, size, text);
    return static_cast<int>(text.size());
}

char* FormatObject::CopyStr(char* destination, const char* source, size_t width) {
    if (destination != nullptr) values::CopyStr(destination, source, width);
    return destination;
}

// Text is UTF-8 on both sides of every interface, so there is nothing to convert.
void FormatObject::ConvertText(char*) {}

// A sum shown in its currency takes the typed text rounded once, to the currency's decimals: rounded
// to the field's own decimals first, 100.0049999 would become 100.005 and then 100.01.
int FormatObject::SetText(MeroFD* field, const char* text) {
    if (field == nullptr || text == nullptr) return static_cast<int>(values::Status::kInvalidArgument);
    // A stack of its own for this call: the values on the calling module's stack are not touched.
    values::ValueStack stack;
    values::Status status = stack.Push(text, kTypeText, 0, static_cast<uint32_t>(values::Utf8Length(text)));
    // With 2 shown decimals and 3 stored ones, 100.0049999 comes off the stack as 100.00 and goes
    // back as that, so the last Pop, to 3 decimals, has nothing left to round. When the field
    // shows as many decimals as it stores, or more, that Pop does the only rounding.
    if (status == values::Status::kOk && field->type == kTypeSum && field->shownDecimals < field->decimals) {
        int64_t rounded = 0;
        status = stack.Pop(&rounded, kTypeSum, field->shownDecimals, sizeof rounded);
        if (status == values::Status::kOk) status = stack.PushSum(rounded, field->shownDecimals);
    }
    // Each step runs only if the one before it succeeded, so text that fails to convert never
    // reaches the field's storage, and the first failure is the one returned.
    if (status == values::Status::kOk) status = stack.Pop(field->storage, field->type, field->decimals, field->length);
    return static_cast<int>(status);
}

uint16_t FormatObject::DateMake(int day, int month, int year) { return values::MakeDate(day, month, year); }

// Each part is optional: a null pointer skips it.
void FormatObject::DateSplit(uint16_t date, int* day, int* month, int* year) {
    const values::CalendarDay split = values::SplitDate(date);
    if (day != nullptr) *day = split.day;
    if (month != nullptr) *month = split.month;
    if (year != nullptr) *year = split.year;
}

uint16_t FormatObject::DateAdd(uint16_t date, int32_t days) { return values::AddDays(date, days); }
uint16_t FormatObject::DateAddMonths(uint16_t date, int32_t months) { return values::AddMonths(date, months); }
uint16_t FormatObject::DateAddYears(uint16_t date, int32_t years) { return values::AddYears(date, years); }
uint16_t FormatObject::MonthStart(uint16_t date) { return values::MonthStart(date); }
uint16_t FormatObject::MonthEnd(uint16_t date) { return values::MonthEnd(date); }
uint16_t FormatObject::YearEnd(uint16_t date) { return values::YearEnd(date); }

// Bits are counted from the lowest bit of the first byte: bit 10 is in byte 1 under mask 4 (1
// shifted by 2). The other bits of the byte keep their values. No length is passed, so the caller
// has to make sure that byte bit / 8 belongs to the array.
void FormatObject::SetBit(void* flags, uint32_t bit, int value) {
    if (flags == nullptr) return;
    auto& byte = static_cast<uint8_t*>(flags)[bit / 8];
    const auto mask = static_cast<uint8_t>(1u << (bit % 8));
    byte = value ? byte | mask : byte & ~mask;
}

// Counts bits as SetBit does and answers exactly 0 or 1; null flags read as a clear bit.
uint8_t FormatObject::TestBit(const void* flags, uint32_t bit) {
    if (flags == nullptr) return 0;
    return (static_cast<const uint8_t*>(flags)[bit / 8] >> (bit % 8)) & 1u;
}

// The steady clock never runs backwards, but its starting point is arbitrary: use the difference
// of two readings, not one reading as a time of day. A value set through SetMilliseconds replaces
// it and stands still.
uint64_t FormatObject::Milliseconds() {
    if (fixedClock_) return *fixedClock_;
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// Null sorts as an empty string, and the comparison's result is reduced to -1, 0 or 1.
int FormatObject::Collate(const char* a, const char* b) {
    const int order = sql::CompareNoCase(a != nullptr ? a : "", b != nullptr ? b : "");
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

}  // namespace velta::host
