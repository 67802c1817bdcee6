// The shape of a field descriptor: type classes, storage sizes, initialisation. Apart from the
// module's descriptors so that a library without a module record can use it.
#include "velta/fields.h"

#include "velta/abi/utf8.h"

namespace velta::rt {

namespace {

constexpr uint32_t kLastTypeCode = 0x87;

// Storage bytes of the fixed-size types: every code up to kLastTypeCode not listed takes 1 byte.
uint32_t TypeSize(uint32_t type) {
    switch (type) {
        case 0x00:
            return 0;
        case 0x02:
        case 0x07:
        case 0x12:
        case 0x51:
        case 0x56:
        case 0x5A:
        case 0x5B:
            return 2;
        case 0x03:
        case 0x04:
        case 0x13:
        case 0x18:
        case 0x19:
        case 0x52:
        case 0x57:
        case 0x5C:
        case 0x5D:
            return 4;
        case 0x53:
        case 0x58:
        case 0x85:
        case 0x86:
            return 6;
        case 0x05:
        case 0x06:
        case 0x14:
        case 0x15:
        case 0x54:
        case 0x59:
            return 8;
        case 0x5E:
            return 12;
        case 0x0E:
        case 0x87:
            return 16;
        case 0x83:
            return 19;
        default:
            return type <= kLastTypeCode ? 1 : 0;
    }
}

}  // namespace

int XFldTypeClass(uint32_t type) {
    if (type == 0x02 || type == 0x03 || (type >= 0x10 && type <= 0x15) || (type >= 0x50 && type <= 0x59))
        return kClassNumeric;
    if (type == kTypeBytes || type == kTypeText) return kClassText;
    if (type == 0x07 || type == kTypeDate) return kClassDate;
    if (type == kTypeTime) return kClassTime;
    return kClassOther;
}

size_t XFldSize(const MeroFD* fd, size_t extra) {
    if (fd->type == kTypeText) return kBytesPerChar * fd->length + extra;
    if (fd->type == kTypeBytes) return fd->length;
    return TypeSize(fd->type);
}

MeroFD* AsDataField(FdHead* fd) { return fd != nullptr && fd->kind == kFdData ? static_cast<MeroFD*>(fd) : nullptr; }

MeroFD* XInitFD(MeroFD* fd, void* storage, uint32_t type, uint16_t length, uint8_t decimals, const char* name,
                const char* caption) {
    *fd = MeroFD{};
    fd->name = name;
    fd->caption = caption;
    fd->storage = storage;
    fd->type = type;
    fd->length = length;
    fd->decimals = decimals;
    return fd;
}

}  // namespace velta::rt
