// Builders for the static field and table descriptors of the obligation tables, so a definition
// reads as the list of its fields.
#pragma once

#include <cstddef>
#include <cstdint>

#include "velta/abi/fd.h"
#include "velta/abi/utf8.h"

namespace velta::obligations {

// Type codes of the stored fields: the platform's, plus the one-byte integers it does not name.
enum StoredType : uint32_t {
    kInt8 = 0x10,  // signed
    kByte = 0x11,
    kInt16 = kTypeInt16,
    kInt32 = kTypeInt32,
    kInt64 = kTypeInt64,
    kSum = kTypeSum,  // every obligation sum keeps 6 decimals
    kDate = kTypeDate,
    kBlock = kTypeBytes,
    kText = kTypeText,
};

constexpr uint8_t kSumDecimals = 6;

// A stored field of the obligation tables: its sums keep 6 decimals.
constexpr MeroFD StoredField(const char* name, const char* caption, void* storage, uint32_t type, uint16_t length = 0) {
    return DataField(name, storage, type, length, type == kSum ? kSumDecimals : 0, caption);
}

// A text field of the characters its buffer holds (4 bytes a character plus the terminator).
template <size_t N>
constexpr MeroFD TextField(const char* name, const char* caption, char (&storage)[N]) {
    constexpr size_t characters = (N - 1) / kBytesPerChar;
    static_assert(TextBytes(characters) == N, "a text buffer holds 4 bytes a character plus the terminator");
    return DataField(name, storage, kText, static_cast<uint16_t>(characters), 0, caption);
}

using velta::Duplicates;
using velta::TableDefinition;
using velta::Unique;

}  // namespace velta::obligations
