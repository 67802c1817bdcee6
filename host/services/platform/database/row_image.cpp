/*
 * Carries one table row between ODBC statements and a packed byte image. Read, Take, Clear and
 * SetValue change the values; Bind lends them to an insert and Image packs them. The packed image
 * is cached, and whatever changes the values must clear imageValid_, or Image would return the
 * former row. Bind passes addresses into values_ and lengths_, so the row must stay unchanged
 * until the insert has been executed.
 */
#include "row_image.h"

#include <sqlext.h>

#include <cstring>
#include <utility>

#include "odbc_statement.h"

namespace velta::host {

namespace {

// Shifts write the lowest byte first whatever the machine's own byte order: the 16-bit number 258
// becomes the bytes 2 and 1.
template <class Number>
void Append(std::string& image, Number value) {
    for (size_t i = 0; i < sizeof value; ++i) image += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Checks the bytes left before reading, and moves `at` only on success.
template <class Number>
bool ReadNumber(const unsigned char*& at, const unsigned char* end, Number& value) {
    if (static_cast<size_t>(end - at) < sizeof value) return false;
    value = 0;
    for (size_t i = 0; i < sizeof value; ++i) value |= static_cast<Number>(static_cast<Number>(at[i]) << (8 * i));
    at += sizeof value;
    return true;
}

}  // namespace

RowImage::RowImage(std::vector<ColumnDescription> columns)
    : columns_(std::move(columns)), values_(columns_.size()), lengths_(columns_.size()) {}

bool RowImage::Read(SQLHSTMT source) {
    // Cleared before the first column is read, because a failure midway leaves new values beside
    // old ones.
    imageValid_ = false;
    for (size_t i = 0; i < columns_.size(); ++i)
        if (!ReadWholeColumn(source, static_cast<SQLUSMALLINT>(i + 1), CTypeOf(columns_[i].kind), values_[i]))
            return false;
    return true;
}

bool RowImage::Bind(SQLHSTMT insert) {
    // Gives the driver a real address for NULL and empty values. It is static because the driver
    // may use the address after Bind has returned.
    static char empty = '\0';
    for (size_t i = 0; i < columns_.size(); ++i) {
        const ColumnDescription& column = columns_[i];
        std::optional<std::string>& value = values_[i];
        // The length alone tells NULL from an empty value, which has length 0 and the same data
        // address.
        lengths_[i] = value ? static_cast<SQLLEN>(value->size()) : SQL_NULL_DATA;
        char* data = value && !value->empty() ? value->data() : &empty;
        if (!SQL_SUCCEEDED(SQLBindParameter(insert, static_cast<SQLUSMALLINT>(i + 1), SQL_PARAM_INPUT,
                                            CTypeOf(column.kind), SqlTypeOf(column.kind), BindSize(column, lengths_[i]),
                                            DecimalsOf(column.kind), data, value ? lengths_[i] : 0, &lengths_[i])))
            return false;
    }
    return true;
}

const std::string& RowImage::Image() {
    if (imageValid_) return image_;
    image_.clear();
    // A row of "ab" and NULL packs into ten bytes: 2 0 for the count, 1 2 0 0 0 and the two
    // letters for the first column, and 0 for the second.
    Append(image_, static_cast<uint16_t>(values_.size()));
    for (const std::optional<std::string>& value : values_) {
        image_ += static_cast<char>(value ? 1 : 0);
        if (!value) continue;
        Append(image_, static_cast<uint32_t>(value->size()));
        image_ += *value;
    }
    imageValid_ = true;
    return image_;
}

bool RowImage::Take(const void* image, size_t length) {
    if (image == nullptr) return false;
    const auto* at = static_cast<const unsigned char*>(image);
    const unsigned char* end = at + length;
    uint16_t count = 0;
    if (!ReadNumber(at, end, count) || count != columns_.size()) return false;
    // Values are gathered apart and moved in only after the whole image has been checked, so a
    // refusal at any step leaves the row as it was.
    std::vector<std::optional<std::string>> values(count);
    for (std::optional<std::string>& value : values) {
        uint8_t present = 0;
        if (!ReadNumber(at, end, present) || present > 1) return false;
        if (present == 0) continue;
        uint32_t size = 0;
        // The size is compared with the bytes left, not added to the pointer, so an oversized
        // number cannot move past the end.
        if (!ReadNumber(at, end, size) || static_cast<size_t>(end - at) < size) return false;
        value.emplace(reinterpret_cast<const char*>(at), size);
        at += size;
    }
    // Bytes left over after the last column mean that the image does not fit these columns.
    if (at != end) return false;
    values_ = std::move(values);
    imageValid_ = false;
    return true;
}

void RowImage::Clear() {
    for (std::optional<std::string>& value : values_) value.reset();
    imageValid_ = false;
}

// The index is not checked; it must be below the number of columns.
void RowImage::SetValue(size_t column, std::optional<std::string> value) {
    values_[column] = std::move(value);
    imageValid_ = false;
}

}  // namespace velta::host
