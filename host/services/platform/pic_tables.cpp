/*
 * Parses table descriptions line by line into shared types and into one table with its fields and
 * packed index string. Both readers split lines into words, skip blank and comment lines, and
 * return nothing when a line that concerns them is not understood. The shared types have to be
 * read first, because a table's fields are resolved against them. Order matters within a file too:
 * a type can use only types above it, and an index only fields above it.
 */
#include "pic_tables.h"

#include <sstream>

#include "velta/abi/ascii_case.h"
#include "velta/abi/fd.h"

namespace velta::host {

namespace {

// The limits follow the storage: the index count and index number each take one byte, a length
// takes 16 bits, and the key-field count shares its byte with the duplicates flag.
constexpr size_t kMostIndexes = 255;
constexpr size_t kMostKeyFields = kIndexFieldCountMask;
constexpr unsigned kMostIndexNumber = 255;
constexpr unsigned kMostLength = 65535;
constexpr unsigned kMostDecimals = 18;

// The words of a line without its comment ("#" to the end).
std::vector<std::string> WordsOf(const std::string& line) {
    // Without a "#", find gives npos and substr takes the whole line.
    std::istringstream words(line.substr(0, line.find('#')));
    std::vector<std::string> found;
    for (std::string word; words >> word;) found.push_back(word);
    return found;
}

std::optional<unsigned> NumberOf(const std::string& text, unsigned most) {
    // The size test comes before stoul, so the conversion cannot overflow. "65535" passes as a
    // length, "99999" is converted and then refused by the range, and "000001" is refused for its
    // six characters. A sign fails the digit test.
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos) return {};
    const unsigned number = static_cast<unsigned>(std::stoul(text));
    if (number > most) return {};
    return number;
}

// A type as its words give it from `at` on: a base type ("i4", "text 50", "sum 2", "date",
// "bytes 128") or a shared type's name.
std::optional<PicType> TypeOf(const std::vector<std::string>& words, size_t at, const PicTypes& types) {
    if (at >= words.size()) return {};
    const std::string& name = words[at];
    const size_t argumentCount = words.size() - at - 1;
    struct Fixed {
        const char* name;
        uint32_t type;
    };
    static constexpr Fixed kFixed[] = {
        {"i1", kTypeByteNumber}, {"i2", kTypeInt16}, {"i4", kTypeInt32}, {"i8", kTypeInt64}, {"date", kTypeDate}};
    // Base words are matched exactly and tried before the shared types, so a shared type named
    // "date" would never be reached. These words take no argument: "i4 5" is refused.
    for (const Fixed& fixed : kFixed)
        if (name == fixed.name) return argumentCount == 0 ? std::optional<PicType>(PicType{fixed.type}) : std::nullopt;
    if (name == "text" || name == "bytes") {
        const auto length = argumentCount == 1 ? NumberOf(words[at + 1], kMostLength) : std::nullopt;
        if (!length || *length == 0) return {};
        return PicType{name == "text" ? kTypeText : kTypeBytes, static_cast<uint16_t>(*length)};
    }
    if (name == "sum") {
        const auto decimals = argumentCount == 1 ? NumberOf(words[at + 1], kMostDecimals) : std::nullopt;
        if (!decimals) return {};
        return PicType{kTypeSum, 0, static_cast<uint8_t>(*decimals)};
    }
    auto shared = types.find(name);
    if (shared == types.end() || argumentCount != 0) return {};
    // A copy is returned, so a type built on a shared one keeps its values if that name is defined
    // again further down.
    return shared->second;
}

// "index <number> unique|duplicates <field>[,<field>...]" added to the table's index string.
bool AddIndex(const std::vector<std::string>& words, PicTable& table, std::vector<uint8_t>& entries, size_t& count) {
    // Exactly four words means the field list must be written without spaces: "name,id" is one
    // word, while "name, id" makes five and is refused.
    if (words.size() != 4 || (words[2] != "unique" && words[2] != "duplicates") || count == kMostIndexes) return false;
    const auto number = NumberOf(words[1], kMostIndexNumber);
    if (!number || *number == 0) return false;
    std::vector<uint8_t> positions;
    std::istringstream names(words[3]);
    for (std::string name; std::getline(names, name, ',');) {
        size_t position = 0;
        while (position < table.fields.size() && !ascii::SameName(table.fields[position].name, name)) ++position;
        if (position == table.fields.size() || positions.size() == kMostKeyFields) return false;
        positions.push_back(static_cast<uint8_t>(position));
    }
    if (positions.empty()) return false;
    // Nothing is appended until the whole line has been checked. With id at position 0 and name at
    // 2, "index 1 duplicates name,id" appends 1, then 2 combined with kIndexDuplicates, then 2 and
    // 0. The key order is that of the line, not of the fields.
    entries.push_back(static_cast<uint8_t>(*number));
    entries.push_back(static_cast<uint8_t>(positions.size() | (words[2] == "duplicates" ? kIndexDuplicates : 0)));
    entries.insert(entries.end(), positions.begin(), positions.end());
    ++count;
    return true;
}

}  // namespace

std::optional<PicTypes> ReadPicTypes(std::istream& in) {
    PicTypes types;
    for (std::string line; std::getline(in, line);) {
        const std::vector<std::string> words = WordsOf(line);
        if (words.empty()) continue;
        if (words.size() < 3 || words[0] != "type") return {};
        const auto type = TypeOf(words, 2, types);
        if (!type) return {};
        // A repeated name replaces the earlier definition instead of failing.
        types[words[1]] = *type;
    }
    return types;
}

std::optional<PicTable> ReadPicTable(std::istream& in, const std::string& identifier, const PicTypes& types) {
    std::optional<PicTable> table;
    std::vector<uint8_t> entries;
    size_t count = 0;
    bool inside = false;
    for (std::string line; std::getline(in, line);) {
        const std::vector<std::string> words = WordsOf(line);
        if (words.empty()) continue;
        if (words[0] == "table") {
            // The next "table" line ends the wanted description, so nothing after it is checked
            // and a second table with the same identifier is never reached.
            if (inside) break;
            if (words.size() != 3) return {};
            inside = ascii::SameName(words[1], identifier);
            if (inside) table = PicTable{words[2]};
            continue;
        }
        // Lines under other tables are skipped unread, so a mistake there does not spoil this one.
        if (!inside) continue;
        if (words[0] == "field" && words.size() >= 3) {
            const auto type = TypeOf(words, 2, types);
            if (!type) return {};
            table->fields.push_back({words[1], *type});
        } else if (words[0] != "index" || !AddIndex(words, *table, entries, count)) {
            // A "field" line with fewer than three words also ends here, as it fails the first
            // test and is no "index" line.
            return {};
        }
    }
    if (!table || table->fields.empty()) return {};
    // The count leads the string, so it can be written only after all the entries are known. A
    // table without indexes gets the single byte 0.
    table->indexes.push_back(static_cast<uint8_t>(count));
    table->indexes.insert(table->indexes.end(), entries.begin(), entries.end());
    return table;
}

}  // namespace velta::host
