// The report engine's rows: the paths through the analytics levels keyed by their path keys, and the
// flat rows of the first and the last level.
#include <optional>

#include "budget_tables.h"
#include "reference_access.h"
#include "report_bulk.h"
#include "report_engine.h"
#include "velta/tables.h"

namespace velta::budget {

namespace {

constexpr const char* kItemsUnion = "AllTrSpTp1_";
constexpr const char* kGroupsUnion = "AllTrSpTp2_";
constexpr const char* kLevels = "strRcv";
// Upper bound on the groups written above one row.
constexpr size_t kMostGroups = 256;
constexpr uint32_t kByType = 1;
constexpr uint32_t kByTypeAndLevel = 2;
// Rows of the tree itself carry type 0, so these two values keep the flat rows apart from it in
// the same table.
constexpr uint8_t kLastLevelRow = 1;
constexpr uint8_t kFirstLevelRow = 2;

// The report base's current row.
ReportRow CurrentRow() {
    const BdjRepExRecord& r = g_bdjRepEx;
    return {r.fRcd,
            r.sprId,
            r.fOwn,
            r.cd,
            r.nm,
            static_cast<uint8_t>(r.lev),
            static_cast<uint8_t>(r.treeLev),
            static_cast<uint32_t>(r.crcRcd),
            static_cast<uint32_t>(r.crcPRcd),
            static_cast<uint32_t>(r.crcFLev),
            static_cast<uint8_t>(r.typ)};
}

// The tree rows of the level in the order of index 2; with `firstParentOnly`, only those under the
// parent path of the first.
std::vector<ReportRow> TreeRows(TableDescr* base, int32_t level, bool firstParentOnly) {
    std::vector<ReportRow> rows;
    rt::XSelectIndex(base, kByTypeAndLevel);
    // Clearing the record leaves typ at 0, the type of tree rows; together with treeLev it forms
    // the two key parts the range is set on.
    g_bdjRepEx = {};
    g_bdjRepEx.treeLev = level;
    rt::XRange(base, 2, __FILE_NAME__, __LINE__);
    rt::XTop(base);
    while (rt::XNext(base) != 0) {
        // The read ends at the first row with another parent path, so it relies on siblings lying
        // next to each other in index 2.
        if (firstParentOnly && !rows.empty() && static_cast<uint32_t>(g_bdjRepEx.crcPRcd) != rows.front().parentKey)
            break;
        rows.push_back(CurrentRow());
    }
    rt::XRange(base, 0, __FILE_NAME__, __LINE__);
    return rows;
}

void DeleteRowsOfType(TableDescr* base, int32_t type) {
    rt::XSelectIndex(base, kByType);
    g_bdjRepEx = {};
    g_bdjRepEx.typ = type;
    // The range on the type must be set before XDeleteAll, which would otherwise reach the tree
    // rows as well.
    rt::XRange(base, 1, __FILE_NAME__, __LINE__);
    rt::XDeleteAll(base);
    rt::XRange(base, 0, __FILE_NAME__, __LINE__);
}

}  // namespace

void CBldBdjTreeAndCrc32::BuildAnalyticsUnion(bool allItems) {
    // The limit to used analytics applies only to a report build; matching and a request for all
    // items take the whole union.
    union_.Build(structure_, matching_ == 0 && !allItems && UsedAnalyticsOnly(),
                 {NumberedName(kItemsUnion), NumberedName(kGroupsUnion), NumberedName(kLevels)});
}

// Works in one of two modes: matching walks the paths to assign unmatched lines inside one
// transaction, the other mode maps posting items and adds report rows. The flag goes up before the
// work, so a later call returns at once, even if the transaction did not open.
void CBldBdjTreeAndCrc32::Build() {
    if (rowsBuilt_ != 0) return;
    BuildAnalyticsUnion(false);
    rowsBuilt_ = 1;
    if (reportBase_ == nullptr) OpenReportBase(false);
    // Items of the first level have owner 0.
    const int64_t topItems[] = {0};
    if (matching_ != 0) {
        LoadUnmatchedLines();
        // One write for every matched line, each line a savepoint of its own within it.
        rt::TableTransaction write(&g_bdjParamTable);
        if (!write.IsOpen()) return;
        BuildLevelRows(0, 1, 0, topItems);
        write.Commit();
        return;
    }
    // Must precede the walk, which maps the loaded posting items as it goes.
    LoadPostings();
    std::optional<BulkWrite> write;
    // Without a report base the walk still runs, for the sake of the item mapping.
    if (reportBase_ != nullptr) write.emplace(reportBase_);
    BuildLevelRows(0, 1, 0, topItems);
    if (write && write->Open()) write->Commit();
}

// Walks depth first and repeats the items of a level under each parent path: 3 items on level 1
// and 4 on level 2 give 3 + 12 = 15 paths. The posting items mapped for a path become the owners
// for the level below it.
void CBldBdjTreeAndCrc32::BuildLevelRows(uint32_t parentKey, int32_t level, uint32_t firstLevelKey,
                                         std::span<const int64_t> parentItems) {
    for (const UnionItem& item : union_.ItemsOf(level)) {
        // Tested before each item, so once no plan or balance is left unmatched the whole
        // recursion unwinds.
        if (matching_ != 0 && unmatchedPlans_.empty() && unmatchedBalances_.empty()) return;
        const uint32_t path = union_.PathKey(parentKey, level, item);
        // Entries up to this level describe the current path; they must be set before MatchPath
        // runs at the last level.
        pathMap_[level] = item;
        if (matching_ != 0 && level == union_.LevelCount()) MatchPath(path, level);
        const std::vector<int64_t> items =
            matching_ != 0 ? std::vector<int64_t>() : MapPostingItems(level, parentItems, item.rcd, path);
        // Fixed at level 1 and handed down unchanged, so each row knows the top of its branch.
        const uint32_t first = level == 1 ? path : firstLevelKey;
        if (sumsOnly_ == 0 && matching_ == 0)
            AddReportRow({item.rcd, item.kind, item.owner, item.code, item.name, static_cast<uint8_t>(item.level),
                          static_cast<uint8_t>(level), path, parentKey, first, 0});
        if (level < union_.LevelCount()) BuildLevelRows(path, level + 1, first, items);
    }
}

// Both row lists are read before the bulk write starts, and the old flat rows are deleted first,
// so a repeated call does not double them.
void CBldBdjTreeAndCrc32::ComputeTreeLevels() {
    if (reportBase_ == nullptr || rt::YSize(reportBase_) == 0) FillReportTree();
    if (reportBase_ == nullptr) return;
    const int32_t levels = union_.LevelCount();
    // The children of the first parent path hold every item of the last level once.
    const std::vector<ReportRow> lastLevel = TreeRows(reportBase_, levels, true);
    // With a single level the last-level list already covers it.
    const std::vector<ReportRow> firstLevel = levels > 1 ? TreeRows(reportBase_, 1, false) : std::vector<ReportRow>();
    BulkWrite write(reportBase_);
    if (!write.Open()) return;
    DeleteRowsOfType(reportBase_, kLastLevelRow);
    DeleteRowsOfType(reportBase_, kFirstLevelRow);
    std::set<int32_t> written;
    for (const ReportRow& row : lastLevel) AddFlatRow(row, levels, written);
    // The first level may use other groups with the same ids, so the record of written groups
    // starts again.
    written.clear();
    for (const ReportRow& row : firstLevel) AddFlatRow(row, 1, written);
    if (write.Commit()) flatRowsBuilt_ = 1;
}

// Writes the row, then its groups upwards until one is already written. If items A and B share
// group 5 under group 2, A brings A, 5 and 2, and B brings only B. When there is just one level,
// its rows get the last-level type.
void CBldBdjTreeAndCrc32::AddFlatRow(const ReportRow& row, int32_t level, std::set<int32_t>& written) {
    const uint8_t type = level == union_.LevelCount() ? kLastLevelRow : level == 1 ? kFirstLevelRow : 0;
    const auto writeFlat = [&](ReportRow flat) {
        flat.pathKey = 0;
        flat.parentKey = 0;
        flat.firstLevelKey = 0;
        flat.treeLevel = 0;
        flat.type = type;
        InsertReportRow(flat);
    };
    writeFlat(row);
    int32_t owner = row.parentGroup;
    for (size_t groups = 0; owner != 0 && !written.contains(owner) && groups < kMostGroups; ++groups) {
        const UnionItem* group = union_.FindGroup(level, owner);
        if (group == nullptr) break;
        writeFlat({group->rcd, group->kind, group->owner, group->code, group->name, static_cast<uint8_t>(group->level),
                   0, 0, 0, 0, 0});
        written.insert(owner);
        owner = group->owner;
    }
}

}  // namespace velta::budget
