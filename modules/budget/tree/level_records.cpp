/*
 * Turns a fetched row into a level item with its texts brought into a common form. Type 1 rows get
 * an element record; others count as groups and enter the owner map, from which ancestries are
 * built. Both kinds stay in the row list.
 */
#include "level_records.h"

#include "velta/abi/utf8.h"

namespace velta::budget {

namespace {

constexpr std::string_view kBlankCharacters = " \t\r\n";

std::string_view Trim(std::string_view text, std::string_view blanks) {
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

}  // namespace

std::string JustifiedCode(std::string_view code, size_t width) {
    const std::string_view trimmed = Trim(code, " ");
    size_t characters = 0;
    size_t bytes = 0;
    for (; bytes < trimmed.size(); ++bytes) {
        if (IsContinuationByte(trimmed[bytes])) continue;
        // The cut comes at the first byte of the character after the width, so a multi-byte
        // character is not split. With width 5, AB gets three blanks in front and ABCDEFG becomes
        // ABCDE.
        if (characters == width) break;
        ++characters;
    }
    return std::string(width - characters, ' ') + std::string(trimmed.substr(0, bytes));
}

std::string TrimmedName(std::string_view name) { return std::string(Trim(name, kBlankCharacters)); }

void AddLevelRowToTree(const LevelRow& row, LevelRecords& level) {
    TTreeItemRec item{row.rcd, row.own, row.type, row.code, row.name, nullptr};
    const auto id = static_cast<uint32_t>(row.rcd);
    const auto owner = static_cast<uint32_t>(row.own);
    if (row.type == 1) {
        item.record = std::make_unique<TFullBdjRec>(
            TFullBdjRec{id, owner, {}, row.kind, JustifiedCode(row.code), TrimmedName(row.name)});
    } else {
        level.groupOwners.emplace(id, owner);
    }
    level.rows.push_back(std::move(item));
}

}  // namespace velta::budget
