/*
 * Gives typed, named values a common holder, whether their storage is a private buffer or belongs
 * to a field built at run time. LocFD allocates its own zeroed buffer and builds a descriptor on
 * the first request, while BFld builds its field at once and borrows that field's storage. The
 * FldRef functions work through the holder's storage and width alone, so they serve both kinds and
 * copy no more bytes than the holder has.
 */
#include "field_holders.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "built_fields.h"
#include "velta/fields.h"
#include "velta/module.h"
#include "velta/text.h"

namespace velta::budget {

namespace {

// The shared header whose name and lines the copy reports carry.
constexpr char kHeader[] = "FinLocFD_";
constexpr int kSumCopyLine = 706;
constexpr int kDescriptorCopyLine = 724;
constexpr int kBuildFlag = 1;
constexpr char kGenericName[] = "Generic";

// Fixed types ignore size. The rest are measured as text of size characters, with a negative size
// taken as 0.
size_t LocalWidth(uint32_t type, int32_t size) {
    switch (type) {
        case kTypeByteNumber:
            return 1;
        case kTypeShort:
        case kTypeDate:
            return 2;
        case kTypeLongNumber:
            return 4;
        case kTypeSum:
            return 8;
        default:
            return TextBytes(static_cast<size_t>(std::max(size, 0)));
    }
}

// Takes the larger of the two, so a descriptor with length 0 and decimals 6 gives 6.
int32_t SizeOf(const MeroFD* source) {
    return source == nullptr ? 0 : std::max<int32_t>(source->length, source->decimals);
}

std::string NameOf(const MeroFD* source) {
    return source != nullptr && source->name != nullptr && source->name[0] != '\0' ? source->name : kGenericName;
}

// The name followed by the octal digits of the slot's address.
std::string UniqueName(const std::string& name, const void* slot) {
    // Room enough: a 64-bit address has at most 22 octal digits. to_chars writes no terminator, so
    // the string is made from the exact range. Address 64 turns the name Sum into Sum100.
    char digits[32];
    const auto end = std::to_chars(digits, digits + sizeof digits, reinterpret_cast<uintptr_t>(slot), 8).ptr;
    return name + std::string(digits, end);
}

template <class T>
T Read(FldRef ref) {
    T value{};
    // Bytes the holder lacks stay zero, without sign extension: a two-byte -1 read as a 32-bit
    // number gives 65535. A missing holder or storage gives 0.
    if (ref.holder != nullptr && ref.holder->Storage() != nullptr)
        std::memcpy(&value, ref.holder->Storage(), std::min(sizeof value, ref.holder->Width()));
    return value;
}

// Also serves callers as the type test: null means there is no holder or it is not a text.
char* TextOf(FldRef ref) {
    return ref.holder != nullptr && ref.holder->Type() == kTypeText ? static_cast<char*>(ref.holder->Storage())
                                                                    : nullptr;
}

}  // namespace

FieldHolder::FieldHolder(uint32_t type, std::string name, int32_t size)
    : type_(type), size_(size), name_(std::move(name)), stack_(rt::g_meroStack) {}

bool FieldHolder::IsEmpty() const { return FldRef_GetLong(FldRef{const_cast<FieldHolder*>(this)}) == 0; }

std::string FieldHolder::ValueStr() const {
    const char* text = TextOf(FldRef{const_cast<FieldHolder*>(this)});
    return text != nullptr ? text : "";
}

// A run-time text field holds the low byte of the size in characters: the cut follows the storage.
void FieldHolder::SetStr(const char* text) {
    // The width test keeps the subtraction from wrapping at 0. A null text is stored as an empty
    // one, and a holder of another type is left unchanged.
    if (char* storage = TextOf(FldRef{this}); storage != nullptr && width_ > 0)
        rt::XStrCopy(storage, text != nullptr ? text : "", (width_ - 1) / kBytesPerChar);
}

LocFD::LocFD(uint32_t type, std::string name, int32_t size) : FieldHolder(type, std::move(name), size) { Allocate(); }

LocFD::LocFD(uint32_t type, const MeroFD* source) : FieldHolder(type, NameOf(source), SizeOf(source)) {
    if (source != nullptr && source->caption != nullptr) caption_ = source->caption;
    Allocate();
    // Without a source the field stays zeroed, with size 0 and the generic name.
    if (source == nullptr) return;
    // Never more than either side holds; a text keeps its terminator.
    const size_t count = std::min(width_, rt::XFldSize(source, 1));
    if (rt::MemCpyT(storage_, source->storage, count, kHeader, kDescriptorCopyLine) != nullptr && type == kTypeText)
        static_cast<char*>(storage_)[width_ - 1] = '\0';
}

// Copies the value into a buffer of its own. The source's descriptor is not taken over, as it
// refers to the source's storage; GetFD builds a new one when asked.
LocFD::LocFD(const LocFD& source) : FieldHolder(source.type_, source.name_, source.size_) {
    caption_ = source.caption_;
    stack_ = source.stack_;
    Allocate();
    rt::MemCpyT(storage_, source.storage_, std::min(width_, source.width_), kHeader, kSumCopyLine);
}

LocFD::~LocFD() = default;

void LocFD::Allocate() {
    width_ = LocalWidth(type_, size_);
    // make_unique zeroes the array, so a new number reads as 0 and a new text as empty.
    owned_ = std::make_unique<char[]>(width_);
    storage_ = owned_.get();
}

MeroFD* LocFD::GetFD() {
    if (fd_ == nullptr) {
        fd_ = std::make_unique<MeroFD>();
        rt::XInitFD(fd_.get(), storage_, type_, static_cast<uint16_t>(size_), static_cast<uint8_t>(size_),
                    name_.c_str(), caption_.c_str());
    }
    return fd_.get();
}

LocFDSum::LocFDSum(const LocFDSum& source) : LocFD(source) {}

BFld::BFld(uint32_t type, std::string name, int32_t size, bool unique) : FieldHolder(type, std::move(name), size) {
    // Set before GetFD, which passes this name to the build. The address of a member differs
    // between living holders, so equal names do not clash.
    fieldName_ = unique ? UniqueName(name_, &storage_) : name_;
    GetFD();
}

// The storage belongs to the built field, so pointers obtained from this holder end here.
BFld::~BFld() { DestroyField(fd_); }

MeroFD* BFld::GetFD() {
    if (fd_ != nullptr) return fd_;
    // Just the low byte of the size reaches the build: 300 becomes 44. The width is therefore
    // taken from the finished field.
    const auto lowByte = static_cast<uint8_t>(size_);
    fd_ = BuildField(type_, lowByte, lowByte, fieldName_.c_str(), kBuildFlag, caption_.c_str());
    if (fd_ != nullptr) {
        storage_ = fd_->storage;
        width_ = rt::XFldSize(fd_, 1);
    }
    return fd_;
}

uint8_t FldRef_GetByte(FldRef ref) { return Read<uint8_t>(ref); }
int16_t FldRef_GetShort(FldRef ref) { return Read<int16_t>(ref); }
int32_t FldRef_GetLong(FldRef ref) { return Read<int32_t>(ref); }
int64_t FldRef_GetSum(FldRef ref) { return Read<int64_t>(ref); }

// Writes no more than the holder's width: 300 put into a one-byte field leaves 44.
void FldRef_SetLong(FldRef ref, int32_t value) {
    if (ref.holder != nullptr && ref.holder->Storage() != nullptr)
        std::memcpy(ref.holder->Storage(), &value, std::min(sizeof value, ref.holder->Width()));
}

void FldRef_TrimStr(FldRef ref) { rt::XStrTrim(TextOf(ref)); }

void FldValue_Copy(FldRef target, FldRef source) {
    if (target.holder == nullptr || source.holder == nullptr) return;
    // The text is copied out first, so source and target may be the same holder. A source that is
    // not a text gives an empty string, which clears a text target.
    const std::string text = source.holder->ValueStr();
    target.holder->SetStr(text.c_str());
}

}  // namespace velta::budget
