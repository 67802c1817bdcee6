// Field descriptors: accessors, descriptors made by the module or by its data manager, lookups by
// name among the linked dictionaries.
#pragma once

#include <cstddef>
#include <cstdint>

#include "velta/abi/fd.h"
#include "velta/abi/field_types.h"
#include "velta/abi/utf8.h"
#include "velta/source_file.h"

namespace velta::rt {

// The descriptor accessors of the run time's interface, for module code that reads a descriptor
// through the run time; the modules here read its fields.
inline uint8_t XFldKind(const FdHead* fd) { return fd->kind; }
inline void* XFldStorage(const MeroFD* fd) { return fd->storage; }
inline const char* XFldName(const FdHead* fd) { return fd->name; }
inline uint32_t XFldType(const MeroFD* fd) { return fd->type; }
inline bool XFldIsText(const MeroFD* fd) { return fd != nullptr && (fd->type == kTypeBytes || fd->type == kTypeText); }

int XFldTypeClass(uint32_t type);
// Storage bytes: a text's characters at 4 bytes each plus `extra` (1 counts the terminator), a raw
// value's length, else the size of the type.
size_t XFldSize(const MeroFD* fd, size_t extra);

// The data field of a descriptor, or null when it is none.
MeroFD* AsDataField(FdHead* fd);

MeroFD* XInitFD(MeroFD* fd, void* storage, uint32_t type, uint16_t length, uint8_t decimals, const char* name,
                const char* caption);

// Descriptors with storage of the data manager's; every created one must be freed.
MeroFD* DmCreateFD(uint32_t type, uint16_t length, uint8_t decimals, const char* name, int further1, int further2);
int DmFreeFD(MeroFD* fd);
int DmFreeBase(void* object);
// The data manager's work base of that name over the shape's fields (kind byte 0), or null.
TableDescr* DmFindFD(TableDescr* shape, const char* name);
// A table of the kind over the fields and the file, for the table service to create, or null.
TableDescr* DmCreateTable(uint8_t kind, const char* name, MeroFD* const* fields, const char* file);

// An integer or numeric field takes the decimals and the scaled twin of its type (19 becomes 82);
// any other type only takes the decimals. A text field is reported ("Ошибка SetFieldScale") and
// left as it is. Answers the field.
MeroFD* SetFieldScale(MeroFD* fd, int decimals);

// A descriptor of a linked dictionary by name, or null.
FdHead* XEnvFindFD(const char* name);
FdHead* FindFDT(const char* name, const char* sourceFile, int line);
// The next descriptor of the same name after `after` in the linked dictionaries, or null.
FdHead* XEnvFindNextFD(const FdHead* after);

// Destination plus count, or null after a message when a pointer is null.
void* MemCpyT(void* destination, const void* source, size_t count, const char* sourceFile, int line);

}  // namespace velta::rt

#define XFindFD(name) ::velta::rt::FindFDT(name, VELTA_SOURCE_FILE, __LINE__)
#define MemCpy(destination, source, count) ::velta::rt::MemCpyT(destination, source, count, VELTA_SOURCE_FILE, __LINE__)
