// Field values through the module's value stack.
#include "velta/values.h"

#include <algorithm>
#include <cstring>

#include "velta/abi/utf8.h"
#include "velta/fields.h"
#include "velta/module.h"
#include "velta/text.h"

namespace velta::rt {

namespace {

int Unbound() { return kStackInvalidArgument; }

// Clears the destination, then copies as many bytes as both hold (a text source by its current length).
void CopyRaw(MeroFD* destination, const MeroFD* source, size_t limit) {
    XClearFld(destination);
    const size_t sourceSize =
        source->type == kTypeText ? std::strlen(static_cast<const char*>(source->storage)) : XFldSize(source, 0);
    std::memcpy(destination->storage, source->storage, std::min({XFldSize(destination, 0), sourceSize, limit}));
}

// A text into a text as the format's "%D" would give it, without building the text first: the
// source's characters up to its terminator, cut to the shorter length of the two. False where that
// path does not hold (no format service, no storage, no terminator within the source's storage).
bool CopyText(MeroFD* destination, const MeroFD* source) {
    if (source->type != kTypeText || g_meroFormat == nullptr || source->storage == nullptr ||
        destination->storage == nullptr || destination->storage == source->storage)
        return false;
    const auto* text = static_cast<const char*>(source->storage);
    if (strnlen(text, TextBytes(source->length)) == TextBytes(source->length)) return false;
    g_meroFormat->CopyStr(static_cast<char*>(destination->storage), text,
                          std::min(source->length, destination->length));
    return true;
}

// Pushes the field and joins it to the value below; a failed operation drops it again.
int WithField(const MeroFD* fd, int (*operation)()) {
    if (const int status = XPushFld(fd); status != kStackOk) return status;
    const int status = operation();
    if (status != kStackOk) XStkDrop();
    return status;
}

// Pushes a 2-byte value and pops it into the target; a failed pop drops it again.
int ShortInto(int16_t value, void* target, uint32_t type, uint16_t length) {
    if (g_meroStack == nullptr) return Unbound();
    if (const int status = g_meroStack->Push(&value, kTypeShort, 0, 0); status != kStackOk) return status;
    const int status = g_meroStack->Pop(target, type, 0, length);
    if (status != kStackOk) XStkDrop();
    return status;
}

constexpr uint16_t kShortTextLength = 20;
int64_t g_shortValue;
char g_shortText[TextBytes(kShortTextLength)];

}  // namespace

int XStkShortToVal(int16_t value) { return ShortInto(value, &g_shortValue, kTypeQword, 0); }
int XStkShortToText(int16_t value) { return ShortInto(value, g_shortText, kTypeText, kShortTextLength); }

namespace {

// The largest number of decimals the value stack keeps.
constexpr uint8_t kStackMaxDecimals = 18;

// Whether the value stack's round trip from `source` into `target` gives back the source's bytes:
// a whole number, date or time into its own type, a scaled number into its own type and scale.
bool CopiesAsBytes(const MeroFD* target, const MeroFD* source) {
    if (target->type != source->type) return false;
    switch (target->type) {
        case kTypeInt16:
        case kTypeInt32:
        case kTypeInt64:
        case kTypeDate:
        case kTypeTime:
            return true;
        case kTypeByteNumber:
        case kTypeShort:
        case kTypeLongNumber:
        case kTypeNum16:
        case kTypeNum32:
        case kTypeQword:
        case kTypeSum:
            return target->decimals == source->decimals && source->decimals <= kStackMaxDecimals;
        default:
            return false;
    }
}

}  // namespace

// A failed pop leaves nothing behind. A record's fields are copied one by one for every record of
// a run, so a copy the stack would not change skips it.
void XFldCopy(MeroFD* target, const MeroFD* source) {
    if (g_meroStack != nullptr && target != nullptr && source != nullptr && source->storage != nullptr &&
        target->storage != nullptr && CopiesAsBytes(target, source)) {
        std::memmove(target->storage, source->storage, XFldSize(source, 0));
        return;
    }
    if (XPushFld(source) != kStackOk) return;
    if (XPopFld(target) != kStackOk) XStkDrop();
}

int XStkAddFld(const MeroFD* fd) { return WithField(fd, XStkAdd); }
int XStkSubFld(const MeroFD* fd) { return WithField(fd, XStkSub); }

int XPushFld(const MeroFD* fd) {
    if (g_meroStack == nullptr || fd == nullptr) return Unbound();
    return g_meroStack->Push(fd->storage, fd->type, fd->decimals, fd->length);
}

int XPopFld(MeroFD* fd) {
    if (g_meroStack == nullptr || fd == nullptr) return Unbound();
    return g_meroStack->Pop(fd->storage, fd->type, fd->decimals, fd->length);
}

int XPushLong(int32_t value, uint8_t decimals) {
    return g_meroStack ? g_meroStack->PushLong(value, decimals) : Unbound();
}
int XPushSum(const int64_t* sum, uint8_t decimals) {
    return g_meroStack ? g_meroStack->Push(sum, kTypeSum, decimals, 0) : Unbound();
}
int XPushQword(int64_t value, uint8_t decimals) {
    return g_meroStack ? g_meroStack->PushQword(value, decimals) : Unbound();
}
int XPopFormatted(char* buffer, size_t width, uint8_t decimals, int option) {
    return g_meroStack ? g_meroStack->PopFormatted(buffer, width, decimals, option) : Unbound();
}
int XStkAdd() { return g_meroStack ? g_meroStack->Add() : Unbound(); }
int XStkSub() { return g_meroStack ? g_meroStack->Sub() : Unbound(); }
int XStkMul() { return g_meroStack ? g_meroStack->Mul() : Unbound(); }
int XStkDup() { return g_meroStack ? g_meroStack->Dup() : Unbound(); }
int XStkDrop() { return g_meroStack ? g_meroStack->Drop() : Unbound(); }
int XStkNeg() { return g_meroStack ? g_meroStack->Neg() : Unbound(); }
int XStkRound(uint8_t decimals) { return g_meroStack ? g_meroStack->Round(decimals) : Unbound(); }
void XStkClear() {
    if (g_meroStack != nullptr) g_meroStack->Clear();
}

int XStkSign() {
    int sign = 0;
    if (g_meroStack != nullptr) g_meroStack->Sign(&sign);
    return sign;
}

int XStkCmp() {
    int order = 0;
    if (g_meroStack != nullptr) g_meroStack->Compare(&order);
    return order;
}

int StackDivOrZero(IMeroStack* stack) {
    if (stack == nullptr) return Unbound();
    int sign = 0;
    if (int status = stack->Sign(&sign); status != kStackOk) return status;
    if (sign != 0) return stack->Div();
    if (int status = stack->Drop(); status != kStackOk) return status;
    if (int status = stack->Drop(); status != kStackOk) return status;
    const int16_t zero = 0;
    return stack->Push(&zero, 0x51, 0, 0);
}

int XStkDivOrZero() { return StackDivOrZero(g_meroStack); }

bool XFldAssign(MeroFD* destination, const MeroFD* source) {
    if (destination == nullptr || source == nullptr || destination->kind != kFdData || source->kind != kFdData)
        return false;
    const uint32_t type = destination->type;
    switch (XFldTypeClass(type)) {
        case kClassText:
            if (type == kTypeBytes)
                CopyRaw(destination, source, XFldSize(destination, 0));
            else if (!CopyText(destination, source))
                XFormatField(destination, "%D", source);
            break;
        case kClassNumeric:
            if (source->type == kTypeBytes)
                CopyRaw(destination, source, XFldSize(destination, 0));
            else
                XFldCopy(destination, source);  // a text source is read as a number by the pop
            break;
        case kClassDate:
        case kClassTime:
            if (source->type == kTypeBytes)
                CopyRaw(destination, source, 2);
            else
                XFldCopy(destination, source);  // a text source is read as a date or a time by the pop
            break;
        default:
            if (type == source->type && type != kTypeBytes) XFldCopy(destination, source);
            break;
    }
    return true;
}

bool XFldAdd(MeroFD* a, const MeroFD* b) {
    if (XPushFld(a) != kStackOk) return false;
    if (XPushFld(b) != kStackOk) {
        XStkDrop();
        return false;
    }
    if (XStkAdd() != kStackOk) {
        XStkDrop();
        XStkDrop();
        return false;
    }
    if (XPopFld(a) != kStackOk) {
        XStkDrop();
        return false;
    }
    return true;
}

int16_t XFldIsSet(const MeroFD* fd) {
    if (fd == nullptr) return -2;
    const auto* bytes = static_cast<const char*>(fd->storage);
    if (fd->type == kTypeText) return bytes[0] != '\0' ? 1 : 0;
    if (fd->type == kTypeBytes) return std::any_of(bytes, bytes + fd->length, [](char c) { return c != '\0'; }) ? 1 : 0;
    if (XPushFld(fd) != kStackOk) return 0;
    const int sign = XStkSign();
    XStkDrop();
    return sign != 0 ? 1 : 0;
}

void XClearFld(MeroFD* fd) {
    if (fd != nullptr && g_meroConv != nullptr) g_meroConv->Clear(fd->type, fd->length, fd->storage);
}

int XSetFldText(MeroFD* fd, const char* text) { return g_meroFormat ? g_meroFormat->SetText(fd, text) : Unbound(); }

void XClearFdTable(const FdTableEntry* table) {
    if (table == nullptr) return;
    for (const FdTableEntry* entry = table; entry->key != 0; ++entry)
        if (entry->cell != nullptr && *entry->cell != nullptr) XClearFld(*entry->cell);
}

void XSetBit(void* flags, uint32_t bit, int value) {
    if (g_meroFormat != nullptr) g_meroFormat->SetBit(flags, bit, value);
}

uint8_t XTestBit(const void* flags, uint32_t bit) { return g_meroFormat ? g_meroFormat->TestBit(flags, bit) : 0; }

}  // namespace velta::rt
