// The report engine's statement texts built at run time.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace velta::budget {

// A text of at most that many characters, never part of one.
std::string CutToChars(const std::string& text, size_t characters);

// Deletes the workstation's rows of the report table, only the budget's when it is not 0.
std::string ReportClearSql(const char* table, uint32_t station, int32_t budget);

}  // namespace velta::budget

namespace velta::budget {

// A level of the structure as the analytics union reads it.
struct UnionLevel {
    uint16_t kind;      // BdjSR_Rcv
    int32_t treeLevel;  // 1 for the first
    // The user is restricted under the kind's access type: the level's items are filtered by it.
    bool restricted;
};

struct UnionOptions {
    uint32_t structure;
    bool usedOnly;        // only the items the structure's analytic cards use
    uint8_t language;     // the dictionary language of the fund codes
    uint32_t serverType;  // 2 Oracle, else Microsoft SQL Server
};

// The access type under which the items of the kind are restricted; 0 for a kind the union does not read.
int32_t UnionAccessType(uint16_t kind);
// The union of every level's items (row type 1) or groups (2): BdjR_Typ, BdjR_FRcd, BdjR_FOwn,
// BdjR_Cd, BdjR_Nm, BdjR_Lev, BdjR_TreeLev, BdjR_SprID, BdjR_BDK. A kind the union does not read
// adds nothing.
std::string AnalyticsUnionSql(std::span<const UnionLevel> levels, int32_t rowType, const UnionOptions& options);

}  // namespace velta::budget
