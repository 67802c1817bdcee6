// Field descriptors, tables and link-picture dictionaries as the platform reads them.
// These records live only in memory and are exchanged between our own components, so they are
// native structs: field order as the platform defines it, pointers at native width.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace velta {

// Kinds of descriptor (FdHead::kind).
enum FdKind : uint8_t {
    kFdData = 0x00,
    kFdTable = 0x01,
    kFdDictionary = 0x0F,
    kFdProcedure = 0x85,
};

// Type codes of data fields that the code names directly.
enum FdType : uint32_t {
    kTypeInt16 = 0x12,
    kTypeInt32 = 0x13,
    kTypeInt64 = 0x14,
    kTypeByteNumber = 0x50,  // 1-byte number
    kTypeShort = 0x51,       // 2-byte number with its decimals
    kTypeLongNumber = 0x52,  // 4-byte number
    kTypeNum16 = 0x56,
    kTypeNum32 = 0x57,
    kTypeNum48 = 0x58,
    kTypeSum = 0x59,  // 8-byte exact number with its decimals
    kTypeQword = 0x54,
    kTypeDate = 0x5A,  // platform day number, 16 bits
    kTypeTime = 0x5B,
    kTypeBytes = 0x80,
    kTypeText = 0x81,  // length characters plus a terminator
};

// The part every descriptor kind starts with.
struct FdHead {
    const char* name = nullptr;
    const char* caption = nullptr;
    uint32_t flags = 0;
    uint8_t kind = kFdData;
    uint8_t reserved8 = 0;
    uint32_t reserved32 = 0;
};

// MeroFD::shownDecimals of a field shown with the decimals it keeps.
constexpr uint8_t kOwnDecimals = 0xFF;

// A data field (kind 0) or a procedure of the script language (kind 0x85).
struct MeroFD : FdHead {
    // kind 0
    void* storage = nullptr;
    uint32_t type = 0;
    uint16_t length = 0;
    uint8_t decimals = 0;
    // The decimals a sum is shown with, which its currency gives it (DEZORAV); the value keeps its own.
    uint8_t shownDecimals = kOwnDecimals;
    // kind 0x85
    void* procedure = nullptr;
    const uint8_t* arguments = nullptr;
    uint16_t result = 0;
};

// Table kinds (TableDescr::tableKind).
enum TableKind : uint8_t {
    kTableArray = 0,
    kTableFile = 1,
    kTableText = 2,  // a text block: one stored document text, its handle in the one field
    kTableTemporary = 3,
    kTableStructure = 4,
    kTableBlock5 = 5,
    kTableKeyedView = 6,
    kTableBlock7 = 7,
    kTableBlock8 = 8,
};

// A table (kind 1). Index definitions are a byte string: the number of indexes, then per index
// its number, a byte whose six low bits give the key-field count n and whose bit 0x40 allows
// duplicates, then n 0-based positions in the fields list.
struct TableDescr : FdHead {
    uint8_t tableKind = kTableFile;
    void* openTable = nullptr;        // the platform's open-table object; null while closed
    MeroFD* const* fields = nullptr;  // null-terminated
    const char* file = nullptr;       // table file under a catalogue alias, e.g. "QZSRV:DAT\\RUBFIN.DT"
    const uint8_t* indexes = nullptr;
    const void* furtherDefinition = nullptr;
    uint16_t headerSize = 16;
};

constexpr uint8_t kIndexDuplicates = 0x40;
constexpr uint8_t kIndexFieldCountMask = 0x3F;

// A data-field descriptor over the caller's storage, for static definitions.
constexpr MeroFD DataField(const char* name, void* storage, uint32_t type, uint16_t length = 0, uint8_t decimals = 0,
                           const char* caption = nullptr) {
    MeroFD field;
    field.name = name;
    field.caption = caption;
    field.storage = storage;
    field.type = type;
    field.length = length;
    field.decimals = decimals;
    return field;
}

// A null-terminated list of field pointers, as table definitions, block saves and dictionaries take
// them; made by FieldsOf so no list is written out by hand or loses its terminator.
template <size_t N>
struct FieldList {
    MeroFD* fields[N + 1];
    constexpr operator MeroFD* const*() const { return fields; }
};

// Every field of an array, in order.
template <size_t N>
constexpr FieldList<N> FieldsOf(MeroFD (&fields)[N]) {
    FieldList<N> list{};
    for (size_t i = 0; i < N; ++i) list.fields[i] = &fields[i];
    return list;
}

// The given fields, in order.
template <class... Fields>
requires(std::is_same_v<Fields, MeroFD>&&...) constexpr FieldList<sizeof...(Fields)> FieldsOf(Fields&... fields) {
    return {{&fields..., nullptr}};
}

// A table descriptor over static fields and index definitions.
constexpr TableDescr TableDefinition(const char* name, const char* caption, TableKind kind, MeroFD* const* fields,
                                     const char* file, const uint8_t* indexes) {
    TableDescr table;
    table.name = name;
    table.caption = caption;
    table.kind = kFdTable;
    table.tableKind = kind;
    table.fields = fields;
    table.file = file;
    table.indexes = indexes;
    return table;
}

// Index definition bytes: number, key-field count (with kIndexDuplicates), field positions.
constexpr uint8_t Unique(uint8_t count) { return count; }
constexpr uint8_t Duplicates(uint8_t count) { return static_cast<uint8_t>(kIndexDuplicates | count); }

// A link-picture dictionary: next, the header (kind 0x0F), the entries, a terminating null.
// Modules define them as static arrays of pointers: { next, header, entries..., nullptr }.
using PIC = FdHead*;

}  // namespace velta
