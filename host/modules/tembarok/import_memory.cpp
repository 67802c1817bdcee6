/*
 * Builds one zeroed memory field per layout column and keeps them registered and linked as a
 * dictionary for as long as the object lives. The fields' names point into the layout's columns,
 * so the layout must outlive the object.
 */
#include "import_memory.h"

#include "platform/platform.h"
#include "velta/abi/utf8.h"

namespace velta::host {

namespace {

constexpr const char* kOwner = "TEMBAROK";

// Texts keep their width; numbers with decimals are sums, whole numbers and flags 8-byte integers.
MeroFD FieldOf(const exchange::Column& column, void* storage) {
    MeroFD field;
    field.kind = kFdData;
    field.name = column.field.c_str();
    field.storage = storage;
    switch (column.type) {
        case exchange::ColumnType::kCharacter:
            field.type = kTypeText;
            field.length = static_cast<uint16_t>(column.width);
            break;
        case exchange::ColumnType::kNumeric:
            field.type = column.decimals > 0 ? kTypeSum : kTypeInt64;
            field.decimals = static_cast<uint8_t>(column.decimals);
            break;
        case exchange::ColumnType::kDate:
            field.type = kTypeDate;
            break;
        case exchange::ColumnType::kLogical:
            field.type = kTypeInt64;
            break;
    }
    return field;
}

}  // namespace

ImportMemory::ImportMemory(Platform& platform, const exchange::Layout& layout) : platform_(platform) {
    header_.name = "_SYSIMP";
    header_.kind = kFdDictionary;
    chain_.push_back(nullptr);
    chain_.push_back(&header_);
    for (const exchange::Column& column : layout.columns) {
        const size_t bytes = TextBytes(static_cast<size_t>(column.width));
        // Storage is counted in int64_t words, which keeps numbers aligned. The bytes are rounded
        // up and one word is added: 21 bytes take 3 + 1 words, and even a width that needs no
        // bytes leaves room for a number.
        storage_.emplace_back((bytes + sizeof(int64_t) - 1) / sizeof(int64_t) + 1, 0);
        // Both deques keep their elements in place as they grow, so the pointers held by the
        // fields and the chain stay good.
        fields_.push_back(FieldOf(column, storage_.back().data()));
        chain_.push_back(&fields_.back());
    }
    chain_.push_back(nullptr);
    // Registered only when the last null is in, since a later push_back could move the chain's
    // data.
    platform_.dictionaries().Register(kOwner, chain_.data());
    platform_.dictionaries().Link(header_.flags);
}

ImportMemory::~ImportMemory() { platform_.dictionaries().Forget(kOwner); }

}  // namespace velta::host
