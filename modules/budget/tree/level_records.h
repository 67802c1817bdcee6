// The rows a level loader fetches, as the tree construction collects them: one row record per row,
// elements with their tree record, and every group's owner for the elements' ancestry.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "full_bdj_rec.h"

namespace velta::budget {

// The width of the report's code field, to which element codes are right-justified.
constexpr size_t kReportCodeChars = 50;

// One fetched row: pTyp (1 element, 2 group), pRcd, pOwn, pBDK, pCd and pNm.
struct LevelRow {
    uint8_t type = 0;
    uint64_t rcd = 0;
    uint64_t own = 0;
    uint8_t kind = 0;
    std::string code;
    std::string name;
};

struct TTreeItemRec {
    uint64_t rcd = 0;
    uint64_t own = 0;
    uint8_t type = 0;
    std::string code;
    std::string name;
    std::unique_ptr<TFullBdjRec> record;  // an element's tree record; none for a group
};

struct LevelRecords {
    std::vector<TTreeItemRec> rows;
    std::map<uint32_t, uint32_t> groupOwners;  // group -> its owner
};

// The code trimmed and right-justified with blanks to `width` characters (UTF-8; a longer code is
// cut at `width` characters), so that byte order of justified codes is numeric order of digit codes.
std::string JustifiedCode(std::string_view code, size_t width = kReportCodeChars);
// The text without leading and trailing blanks, tabs, carriage returns and line feeds.
std::string TrimmedName(std::string_view name);

// Adds one fetched row to the level: an element with a new tree record (id and owner the low 32 bits,
// the code justified, the name trimmed), a group into the group owners.
void AddLevelRowToTree(const LevelRow& row, LevelRecords& level);

}  // namespace velta::budget
