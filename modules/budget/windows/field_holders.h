// Field holders: named module variables with a value and, when asked, a field descriptor over that
// value, through which statements bind their parameters and result columns and forms their controls.
// The holder's name is the parameter, column or form field name. Local holders own their storage and
// make their descriptor lazily; run-time holders have the data manager build the field at once and
// borrow its storage. Texts count characters (4 bytes each plus the terminator). A holder is owned
// as a plain member or through a std::unique_ptr; it is used on the window thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "velta/abi/fd.h"
#include "velta/abi/platform.h"
#include "velta/query.h"

namespace velta::budget {

// The growable null-terminated pointer list of a statement's field lists.
using PtrList = rt::FdList;

class FieldHolder {
public:
    FieldHolder(const FieldHolder&) = delete;
    FieldHolder& operator=(const FieldHolder&) = delete;
    virtual ~FieldHolder() = default;

    // The descriptor over the holder's value, made on the first request; null while it cannot be made.
    virtual MeroFD* GetFD() = 0;

    uint32_t Type() const { return type_; }
    // Texts: the most characters; numbers and dates: the decimals.
    int32_t Size() const { return size_; }
    void* Storage() const { return storage_; }
    // Bytes of the storage; 0 while there is none.
    size_t Width() const { return width_; }
    const std::string& Name() const { return name_; }
    const std::string& Caption() const { return caption_; }
    // The stack that converts this holder's values.
    IMeroStack* GetStack() const { return stack_; }

    // True when the 32-bit value is 0.
    bool IsEmpty() const;
    std::string ValueStr() const;
    // Keeps at most Size() characters of the text, never part of one.
    void SetStr(const char* text);

protected:
    FieldHolder(uint32_t type, std::string name, int32_t size);

    uint32_t type_;
    int32_t size_;
    void* storage_ = nullptr;
    size_t width_ = 0;
    std::string name_;
    std::string caption_;
    IMeroStack* stack_;
};

// A holder whose storage is its own; the descriptor is made over it on the first GetFD and then keeps
// the name, caption, length and decimals it was made with.
class LocFD : public FieldHolder {
public:
    ~LocFD() override;
    MeroFD* GetFD() override;

protected:
    LocFD(uint32_t type, std::string name, int32_t size);
    // Shaped like the descriptor (its name or "Generic", its caption, the larger of its length and
    // decimals) and holding its current value; without one, named "Generic" with size 0 and zeroed.
    LocFD(uint32_t type, const MeroFD* source);
    // The sum holder's copy: size, name, caption, stack and value; no descriptor.
    LocFD(const LocFD& source);

private:
    void Allocate();

    std::unique_ptr<char[]> owned_;
    std::unique_ptr<MeroFD> fd_;
};

template <uint32_t TypeCode>
class LocFDOf : public LocFD {
public:
    explicit LocFDOf(std::string name, int32_t size = 0) : LocFD(TypeCode, std::move(name), size) {}
    explicit LocFDOf(const MeroFD* source) : LocFD(TypeCode, source) {}
};

using LocFDByte = LocFDOf<kTypeByteNumber>;
using LocFDShort = LocFDOf<kTypeShort>;
using LocFDLong = LocFDOf<kTypeLongNumber>;
using LocFDDate = LocFDOf<kTypeDate>;
using LocFDStr = LocFDOf<kTypeText>;

class LocFDSum : public LocFD {
public:
    explicit LocFDSum(std::string name, int32_t size = 0) : LocFD(kTypeSum, std::move(name), size) {}
    LocFDSum(std::string name, int32_t size, std::string caption) : LocFD(kTypeSum, std::move(name), size) {
        caption_ = std::move(caption);
    }
    // A copy of a record that holds sums: the value comes over through MemCpyT.
    LocFDSum(const LocFDSum& source);
};

// A holder whose field the data manager builds at construction (and again at each GetFD while that
// fails); the storage is the field's. Unique holders register the name followed by the octal address
// of their storage slot, so that two windows of one class register two names. Length and decimals
// are the low byte of the size.
class BFld : public FieldHolder {
public:
    ~BFld() override;
    MeroFD* GetFD() override;
    // The name the field was built under.
    const std::string& FieldName() const { return fieldName_; }

protected:
    BFld(uint32_t type, std::string name, int32_t size, bool unique);

private:
    std::string fieldName_;
    MeroFD* fd_ = nullptr;
};

template <uint32_t TypeCode, bool Unique>
class BFldOf : public BFld {
public:
    explicit BFldOf(std::string name, int32_t size = 0) : BFld(TypeCode, std::move(name), size, Unique) {}
};

using BFldByte = BFldOf<kTypeByteNumber, false>;
using BFldByteUniq = BFldOf<kTypeByteNumber, true>;
using BFldLong = BFldOf<kTypeLongNumber, false>;
using BFldLongUniq = BFldOf<kTypeLongNumber, true>;
using BFldSum = BFldOf<kTypeSum, false>;
using BFldSumUniq = BFldOf<kTypeSum, true>;
using BFldStr = BFldOf<kTypeText, false>;
using BFldStrUniq = BFldOf<kTypeText, true>;

// A reference to a holder, through which values are read and written; it owns nothing. A value wider
// than the holder's storage reads the bytes there are and writes none beyond them.
struct FldRef {
    FieldHolder* holder = nullptr;
};

inline void FldRef_Bind(FldRef& ref, FieldHolder& holder) { ref.holder = &holder; }
uint8_t FldRef_GetByte(FldRef ref);
int16_t FldRef_GetShort(FldRef ref);
int32_t FldRef_GetLong(FldRef ref);
void FldRef_SetLong(FldRef ref, int32_t value);
int64_t FldRef_GetSum(FldRef ref);
// Removes leading and trailing blanks, tabs, carriage returns and line feeds of the text in place.
void FldRef_TrimStr(FldRef ref);
// The source's text into the target, cut to the target's size.
void FldValue_Copy(FldRef target, FldRef source);

}  // namespace velta::budget
