// Field descriptors of the module's data manager, lookups.
#include "velta/fields.h"

#include <cstring>

#include "velta/error.h"
#include "velta/module.h"

namespace velta::rt {

namespace {

// Bits 31 and 30. The second is the one that is set before a descriptor is freed, so a newly
// created descriptor starts without that mark.
constexpr uint32_t kTopFlagBits = 0xC0000000u;
constexpr uint32_t kFreeFlagBit = 0x40000000u;

}  // namespace

// Null comes back when there is no manager, when the manager answers nonzero, or when it answers 0
// but supplies no descriptor.
MeroFD* DmCreateFD(uint32_t type, uint16_t length, uint8_t decimals, const char* name, int further1, int further2) {
    IMeroDataManager* manager = GetDataManager();
    MeroFD* fd = nullptr;
    // The last two numbers go to the manager in the reverse of this function's parameter order.
    if (manager == nullptr || manager->CreateFD(type, length, decimals, name, further2, further1, &fd) != 0 ||
        fd == nullptr)
        return nullptr;
    fd->flags &= ~kTopFlagBits;
    return fd;
}

// The flag is set before the call because the descriptor must not be touched once it has been
// handed over for freeing. Null gives 0.
int DmFreeFD(MeroFD* fd) {
    if (fd == nullptr) return 0;
    fd->flags |= kFreeFlagBit;
    return DmFreeBase(fd);
}

// Turns the manager's 0 for success into 1; a failure or a missing manager gives 0.
int DmFreeBase(void* object) {
    IMeroDataManager* manager = GetDataManager();
    return manager != nullptr && manager->FreeBase(object) == 0 ? 1 : 0;
}

// The found descriptor is modified: its table kind is set to the array kind before it is returned,
// whatever it was before.
TableDescr* DmFindFD(TableDescr* shape, const char* name) {
    IMeroDataManager* manager = GetDataManager();
    TableDescr* base = nullptr;
    if (manager == nullptr || manager->FindFD(shape, name, &base) != 0 || base == nullptr) return nullptr;
    base->tableKind = kTableArray;
    return base;
}

// The table pointer is returned just when the manager answers 0, so a value stored by a failed
// call is not passed on.
TableDescr* DmCreateTable(uint8_t kind, const char* name, MeroFD* const* fields, const char* file) {
    IMeroDataManager* manager = GetDataManager();
    TableDescr* table = nullptr;
    return manager != nullptr && manager->CreateTable(kind, name, fields, file, &table) == 0 ? table : nullptr;
}

FdHead* XEnvFindFD(const char* name) {
    FdHead* fd = nullptr;
    return g_meroEnv != nullptr && g_meroEnv->FindFD(name, &fd) == 0 ? fd : nullptr;
}

// Continues a search by name: the name is taken from the given descriptor, which also marks the
// position to go on from. A null position ends the search with null.
FdHead* XEnvFindNextFD(const FdHead* after) {
    FdHead* fd = nullptr;
    return g_meroEnv != nullptr && after != nullptr && g_meroEnv->FindNextFD(after->name, after, &fd) == 0 ? fd
                                                                                                           : nullptr;
}

// The source position serves the report on a null name and has no effect on the lookup.
FdHead* FindFDT(const char* name, const char* sourceFile, int line) {
    if (name == nullptr) {
        VELTA_REPORT("FindFDT", kReportAlways)
        ("Error", "pNm == NULL\nВызов в модуле %s (%s) %s %d", g_moduleRecord.code, g_moduleRecord.author, sourceFile,
         line);
        return nullptr;
    }
    return XEnvFindFD(name);
}

// Answers the address just past the copied bytes, so that copies can be chained: 4 bytes copied to
// p give p + 4. A null pointer is reported and gives null, even for a count of 0. The two ranges
// must not overlap, as memcpy requires.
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
