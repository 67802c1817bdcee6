// Field descriptors: the type tables, descriptors of the module and of its data manager, lookups.
#include "velta/fields.h"

#include <cstring>

#include "velta/error.h"
#include "velta/module.h"

namespace velta::rt {

namespace {

constexpr uint32_t kLastTypeCode = 0x87;
constexpr uint32_t kTopFlagBits = 0xC0000000u;
constexpr uint32_t kFreeFlagBit = 0x40000000u;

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

MeroFD* DmCreateFD(uint32_t type, uint16_t length, uint8_t decimals, const char* name, int further1, int further2) {
    IMeroDataManager* manager = GetDataManager();
    MeroFD* fd = nullptr;
    if (manager == nullptr || manager->CreateFD(type, length, decimals, name, further2, further1, &fd) != 0 ||
        fd == nullptr)
        return nullptr;
    fd->flags &= ~kTopFlagBits;
    return fd;
}

int DmFreeFD(MeroFD* fd) {
    if (fd == nullptr) return 0;
    fd->flags |= kFreeFlagBit;
    return DmFreeBase(fd);
}

int DmFreeBase(void* object) {
    IMeroDataManager* manager = GetDataManager();
    return manager != nullptr && manager->FreeBase(object) == 0 ? 1 : 0;
}

TableDescr* DmFindFD(TableDescr* shape, const char* name) {
    IMeroDataManager* manager = GetDataManager();
    TableDescr* base = nullptr;
    if (manager == nullptr || manager->FindFD(shape, name, &base) != 0 || base == nullptr) return nullptr;
    base->tableKind = kTableArray;
    return base;
}

TableDescr* DmCreateTable(uint8_t kind, const char* name, MeroFD* const* fields, const char* file) {
    IMeroDataManager* manager = GetDataManager();
    TableDescr* table = nullptr;
    return manager != nullptr && manager->CreateTable(kind, name, fields, file, &table) == 0 ? table : nullptr;
}

FdHead* XEnvFindFD(const char* name) {
    FdHead* fd = nullptr;
    return g_meroEnv != nullptr && g_meroEnv->FindFD(name, &fd) == 0 ? fd : nullptr;
}

FdHead* XEnvFindNextFD(const FdHead* after) {
    FdHead* fd = nullptr;
    return g_meroEnv != nullptr && after != nullptr && g_meroEnv->FindNextFD(after->name, after, &fd) == 0 ? fd
                                                                                                           : nullptr;
}

FdHead* FindFDT(const char* name, const char* sourceFile, int line) {
    if (name == nullptr) {
        VELTA_REPORT("FindFDT", kReportAlways)
        ("Error", "pNm == NULL\nВызов в модуле %s (%s) %s %d", g_moduleRecord.code, g_moduleRecord.author, sourceFile,
         line);
        return nullptr;
    }
    return XEnvFindFD(name);
}

void* MemCpyT(void* destination, const void* source, size_t count, const char* sourceFile, int line) {
    if (destination == nullptr || source == nullptr) {
        VELTA_REPORT("MemCpyT", kReportAlways)
        ("Error", "MemCpy\n%s == NULL\nВызов в модуле %s (%s) %s %d", destination == nullptr ? "pDst" : "pSrc",
         g_moduleRecord.code, g_moduleRecord.author, sourceFile, line);
        return nullptr;
    }
    std::memcpy(destination, source, count);
    return static_cast<char*>(destination) + count;
}

}  // namespace velta::rt
