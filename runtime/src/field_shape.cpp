// The shape of a field descriptor: type classes, storage sizes, initialisation. Apart from the
// module's descriptors so that a library without a module record can use it.
#include "velta/fields.h"

#include "velta/abi/field_types.h"
#include "velta/abi/utf8.h"

namespace velta::rt {

int XFldTypeClass(uint32_t type) { return ClassOfFieldType(type); }

size_t XFldSize(const MeroFD* fd, size_t extra) {
    if (fd->type == kTypeText) return kBytesPerChar * fd->length + extra;
    return FieldStorageBytes(fd->type, fd->length);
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
