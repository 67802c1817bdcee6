/*
 * Builds the select that reads a table's row by an index key. KeyFields walks the packed index
 * definitions byte by byte until it meets the wanted number, and KeyStatementOf joins the fields
 * it returns into a where clause whose parameters bear the column names.
 */
#include "key_statement.h"

namespace velta::savrel {

namespace {

constexpr uint8_t kIndexCountMask = 0x7F;
constexpr uint8_t kKeyCountMask = 0x1F;
constexpr uint8_t kPositionMask = 0x3F;
constexpr uint8_t kTwoByteEntry = 0x80;

}  // namespace

// An entry with its top bit set takes a second byte, which says nothing the statement needs.
std::vector<MeroFD*> KeyFields(const TableDescr& table, uint8_t index) {
    const uint8_t* cursor = table.indexes;
    if (cursor == nullptr || table.fields == nullptr) return {};
    size_t fieldCount = 0;
    while (table.fields[fieldCount] != nullptr) ++fieldCount;
    const unsigned count = *cursor++ & kIndexCountMask;
    for (unsigned i = 0; i < count; ++i) {
        const uint8_t number = *cursor++;
        // Definitions vary in length, so those before the wanted index must be read through to
        // reach it.
        const unsigned keys = *cursor++ & kKeyCountMask;
        std::vector<MeroFD*> fields;
        for (unsigned k = 0; k < keys; ++k) {
            const uint8_t entry = *cursor++;
            // An entry of 0x83 names field 3 and skips one more byte; 0x03 names the same field
            // and skips none.
            if ((entry & kTwoByteEntry) != 0) ++cursor;
            // A position past the last field ends the whole search with an empty answer, even in
            // an index before the wanted one.
            if ((entry & kPositionMask) >= fieldCount) return {};
            fields.push_back(table.fields[entry & kPositionMask]);
        }
        if (number == index) return fields;
    }
    return {};
}

KeyStatement KeyStatementOf(const TableDescr& table, uint8_t index) {
    KeyStatement statement{"QKey_" + std::string(table.name), "select ", {}};
    for (MeroFD* const* field = table.fields; field != nullptr && *field != nullptr; ++field) {
        if (field != table.fields) statement.text += ",";
        statement.text += (*field)->name;
    }
    statement.text += " from ";
    statement.text += table.name;
    if (index != 0) statement.keys = KeyFields(table, index);
    // Keys A and B give " where A=:A and B=:B".
    for (size_t k = 0; k < statement.keys.size(); ++k) {
        statement.text += k == 0 ? " where " : " and ";
        statement.text += statement.keys[k]->name;
        statement.text += "=:";
        statement.text += statement.keys[k]->name;
    }
    return statement;
}

}  // namespace velta::savrel
