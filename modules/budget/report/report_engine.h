// The budget report engine: one budget's header, filter marks and account lines, the period columns
// of its plan/fact report, and the record filter of its report rows. Every engine numbers its named
// statements by a module-wide count of engines made, so that engines alive together never share one.
#pragma once

#include <compare>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "field_holders.h"
#include "period.h"
#include "report_postings.h"
#include "report_sums.h"
#include "report_union.h"
#include "velta/abi/forms.h"
#include "velta/abi/procs/kavune.h"
#include "velta/query.h"

namespace velta::budget {

class TBdjData;

// A row of the report: a path of the analytics levels (type 0), or a flat row of the last level (1)
// or of the first (2), with its item's dictionary entry.
struct ReportRow {
    int32_t item = 0;
    int32_t kind = 0;
    int32_t parentGroup = 0;
    std::string code;
    std::string name;
    uint8_t level = 0;  // in its dictionary
    uint8_t treeLevel = 0;
    uint32_t pathKey = 0;
    uint32_t parentKey = 0;
    uint32_t firstLevelKey = 0;
    uint8_t type = 0;
};

class CBldBdjTreeAndCrc32 : public MeroBFrame {
public:
    // Column kinds of the report: the period's plan, an account line's fact and its deviation.
    enum ReportColumnKind : int32_t { kPlanColumn = 1, kAccountColumn = 2, kDeviationColumn = 3 };
    static constexpr size_t kCaptionChars = 51;

    struct ColumnKey {
        uint16_t start;
        int32_t kind;
        int32_t line;  // the account line (BdjSPr_Npp), 0 for the plan column
        auto operator<=>(const ColumnKey&) const = default;
    };
    struct PeriodColumn {
        uint32_t id;
        std::string caption;
        uint8_t visible;
        TPeriod period;
    };
    using ColumnMap = std::map<ColumnKey, PeriodColumn>;

    CBldBdjTreeAndCrc32();
    // Made and loaded with the budget at once (the sums are read too).
    CBldBdjTreeAndCrc32(TBdjData* model, int32_t budget);
    ~CBldBdjTreeAndCrc32();
    CBldBdjTreeAndCrc32(const CBldBdjTreeAndCrc32&) = delete;
    CBldBdjTreeAndCrc32& operator=(const CBldBdjTreeAndCrc32&) = delete;

    // Reads the budget's header (budget 0: the module-wide current budget), its filter marks unless
    // `sumsOnly`, and its structure's account lines, then lays out the period columns. A budget that
    // cannot be read leaves the header as it was.
    void LoadBudget(TBdjData* model, int32_t budget, uint8_t sumsOnly);
    // Replaces the marks by those of the filter view; view 0 leaves none.
    void LoadFilterMarks(int32_t view);
    // Loads the view's marks when it is another one and runs the filter form (mode 1 extended).
    int Show(int32_t view, int mode);
    // The filter form's handler: the tree rows of the report base, marked in mark set 2911 by path key,
    // saved as the marks of the current view.
    int OnEvent(int event, intptr_t argument) override;
    // The filter form's outline over the report base's tree rows (index 2).
    int FilterOutline(int message, decl::kavune::OutlineNode* node);
    // Fills the column map; false, leaving it as it was, when the period types allow no columns.
    bool BuildPeriodColumns();
    // The start of the first column whose period holds the date, the period into `period`; 0 when none.
    uint16_t FindPeriod(uint16_t date, TPeriod* period = nullptr) const;
    // The account line of the account on the side (0 debit, 1 credit) in the structure, 0 when absent.
    int32_t FindRowByAccount(int32_t account, int32_t side);
    // Prepares and runs the plan lines of the budget (one line, or all for 0; index 2 "BdjCh_Rcd,BdjP_DateB"
    // current, 3 "BdjCh_Rcd,BdjP_DateB,BdjP_DateE") and its plan balances (index 2 "BdjCh_Rcd"). A
    // statement that cannot run leaves no data set.
    void LoadPlanSums(int32_t line);
    TableDescr* PlanLines() { return planLines_.DataSet(); }
    TableDescr* PlanBalances() { return planBalances_.DataSet(); }
    // Runs the full postings of the budget's period and the posting items, then the plan lines of
    // every line; the report build maps the items onto its rows.
    void LoadPostings();
    // The same with the compact postings, one row per side in the structure's currency.
    void LoadFactSums();
    TableDescr* Postings() { return postings_.Postings(); }
    TableDescr* PostingItems() { return postings_.Items(); }
    // The current row of the compact postings.
    const CompactPostingRecord& CompactPosting() const { return postings_.Compact(); }
    // Adds the full postings into the sums map; nothing unless they and the posting items are open.
    void AccumulateSums();
    // Adds the postings into the sums map, each on the row its side's item was mapped onto.
    void AccumulateSums(std::span<const PostingRow> postings, const PostingItemPaths& items);
    // The path key of the row the posting item was mapped onto, 0 when none.
    uint32_t FindRowByKey(int64_t item) { return postings_.PathOfItem(item); }
    // Maps the posting items of the level owned by one of the owners and referring to the element
    // onto the path; answers their ids.
    std::vector<int64_t> MapPostingItems(int32_t level, std::span<const int64_t> owners, int64_t element,
                                         uint32_t pathKey) {
        return postings_.MapItems(level, owners, element, pathKey);
    }
    const ReportSums& Sums() const { return sums_; }
    // The amount of the cell (ReportCellKey), 0 when it holds none.
    int64_t GetCellSum(uint64_t cellKey) const;
    // Deletes this workstation's rows of both report tables, only the budget's when it is not 0.
    void ClearReportTables(int32_t budget);
    bool SumsWritten() const { return sumsWritten_ != 0; }
    // The report tables no longer show the sums or the view.
    void MarkReportStale() { sumsWritten_ = 0; }
    // The record filter's answer for a report row of that path key and type: decl::kavune::kListEntryAccepted
    // or kListEntryRejected.
    int FilterRow(uint32_t pathKey, int32_t rowType) const;
    // The answer for the report base's current row.
    int FilterRecord() const;

    // Obtains the workstation's work base "m_BdjRepEx" + number, shaped like BdjRepEx, with its four
    // indexes; with `build`, runs the row build. False when the base cannot be had.
    bool OpenReportBase(bool build);
    void CloseReportBase();
    TableDescr* ReportBase() const { return reportBase_; }
    // Writes the row into the open report base; true when the base took it.
    bool InsertReportRow(const ReportRow& row);
    // A row of the build: into the report base with direct rows, else onto the row list.
    void AddReportRow(const ReportRow& row);
    const std::vector<ReportRow>& RowList() const { return rows_; }
    // Reads the analytics union of the structure's levels (all items with `allItems`, else only the
    // used ones where the user's settings ask so).
    void BuildAnalyticsUnion(bool allItems);
    // The full build, once per engine: the union, the postings, and the rows of every level, written
    // as one run into the report base or onto the row list.
    void Build();
    // The rows of one level under a parent path, and those of the levels below: each item's path key
    // folds the parent key, the item's groups from the top one down and its id; the posting items of
    // the level owned by one of `parentItems` and referring to the item are mapped onto the path.
    void BuildLevelRows(uint32_t parentKey, int32_t level, uint32_t firstLevelKey,
                        std::span<const int64_t> parentItems);
    // Rewrites the flat rows of the report base: one per item of the last level (type 1) and, with
    // more than one level, of the first (type 2), each with its dictionary groups.
    void ComputeTreeLevels();
    // Writes the flat row of the row and of its groups not written yet (at most 256).
    void AddFlatRow(const ReportRow& row, int32_t level, std::set<int32_t>& written);
    int32_t LevelCount() const { return union_.LevelCount(); }
    // The build then matches budget lines without analytics to the paths instead of writing rows:
    // a line whose key is a path of the structure gets the analytic card's items of the path (made
    // where missing) and the last one's id in BdjP_Anl, in every budget of the structure.
    void SetMatchingMode() { matching_ = 1; }
    // The lines the build has left unmatched, by (line, structure).
    const std::set<std::pair<int32_t, int32_t>>& UnmatchedPlans() const { return unmatchedPlans_; }

    // Called for each row the lazy walk writes, all its fields set, before it is inserted, with the
    // posting items mapped onto it.
    using RowCallback = void (*)(void* argument, std::span<const int64_t> rowItems);
    // Writes the rows of the level under the parent path into the target (a base with the report
    // row's fields, positioned by its current index on tree level and parent key), unless it holds
    // some there already; with `recurse`, the levels below too. With `parentItems`, the posting items
    // are mapped as in the build.
    void WalkReportRows(uint32_t parentKey, int32_t level, TableDescr* target, RowCallback callback, void* argument,
                        bool recurse, const std::vector<int64_t>* parentItems);
    // The filter form's marks of the report base's tree rows (mark set 2911, by bookmark): every row
    // below the path, and the path's own row and its ancestors until one has another marked child.
    void MarkSubtree(uint32_t pathKey, int mark);
    void MarkAncestors(uint32_t pathKey, int mark);
    static constexpr uint32_t kMarkSet = 2911;
    AnalyticsUnion& Union() { return union_; }

    // Writes the row list into an empty report base (opened and built when closed), in one write;
    // nothing with direct rows.
    void FillReportTree();
    // Refills the workstation's report tables: the report base's rows (through the record filter when
    // the filter is on) into BdjRepEx, the data model's facts into BdjRepSm. False when a table could
    // not be written.
    bool FillReportSums(bool rebuild);

    // The literal followed by the engine's number: the name of one of its statements or work bases.
    std::string NumberedName(const char* literal) const;

    const ColumnMap& Columns() const { return columns_; }
    int32_t Budget() const { return budget_; }
    int32_t Structure() const { return structure_; }
    int32_t AnalyticCard() const { return analyticCard_; }
    int32_t ControllingBudget() const { return controlling_; }
    uint16_t Start() const { return start_; }
    uint16_t End() const { return end_; }
    int32_t Currency() const { return currency_; }
    bool FilterOn() const { return filterOn_ != 0; }
    void SetFilterOn(bool on) { filterOn_ = on ? 1 : 0; }
    int32_t CurrentFilterView() const { return currentView_; }
    // The view becomes current with its marks (view 0: none).
    void SelectFilterView(int32_t view) {
        LoadFilterMarks(view);
        currentView_ = view;
    }
    const std::set<uint32_t>& Marks() const { return marks_; }
    void SetDirectRows(bool direct) { directRows_ = direct ? 1 : 0; }

private:
    void LoadHeader(int32_t budget);
    void LoadAccounts();
    void AddColumn(const ColumnKey& key, const std::string& text, const TPeriod& period);
    bool WriteFactSums();
    void LoadUnmatchedLines();
    void OpenFilterOutline();
    void ToggleFilterMark(bool postRefresh);
    // Saves the view and its marks in one write; the answer of the form's event.
    int SaveFilterView();
    // Moves onto the first tree row of the level under the parent; false, with the position kept, when none.
    bool SeekFirstChild(int32_t level, int32_t parent);
    // Moves onto the row of the path; false when there is none.
    bool SeekPath(int32_t pathKey);
    // Climbs from the current row to its ancestor of the level (at most 10 steps).
    void ClimbToLevel(int32_t level);
    void ReturnToFormBookmark();
    // Matches the path of the path map ending at the level; false when its writes failed.
    bool MatchPath(uint32_t pathKey, int32_t level);

    uint32_t number_;
    TBdjData* model_ = nullptr;
    int32_t budget_ = 0;
    int32_t structure_ = 0;
    int32_t controlling_ = 0;
    int32_t analyticCard_ = 0;
    uint16_t start_ = 0;
    uint16_t end_ = 0;
    int32_t horizon_ = 0;
    int32_t columnPeriod_ = 0;
    int32_t currency_ = 0;
    uint8_t filterOn_ = 0;
    uint8_t sumsOnly_ = 0;
    uint8_t directRows_ = 0;
    int32_t currentView_ = 0;
    uint8_t sumsWritten_ = 0;
    uint32_t nextColumnId_;
    ColumnMap columns_;
    ReportSums sums_;
    std::set<uint32_t> marks_;

    // The structure's accounts ("qwBdjStrSch" + number): side, account, account line.
    LocFDLong accountSide_;
    LocFDLong account_;
    LocFDShort accountLine_;
    LocFDLong accountsStructure_;
    rt::TSimpleQuery accounts_;

    // The plan statements' parameters and their shared result fields.
    LocFDLong planBudget_;
    LocFDLong planLine_;
    LocFDLong lineKey_;
    LocFDDate periodStart_;
    LocFDDate periodEnd_;
    LocFDSum planSum_;
    LocFDStr planNote_;
    LocFDLong adjustment_;
    LocFDSum analytics_;  // an 8-byte integer: a sum of no decimals
    rt::TSimpleQuery planLines_;
    rt::TSimpleQuery planBalances_;
    PostingStatements postings_;

    AnalyticsUnion union_;
    TableDescr* reportBase_ = nullptr;
    std::vector<ReportRow> rows_;
    uint8_t rowsBuilt_ = 0;
    uint8_t flatRowsBuilt_ = 0;
    uint8_t matching_ = 0;
    std::set<std::pair<int32_t, int32_t>> unmatchedPlans_;
    std::set<std::pair<int32_t, int32_t>> unmatchedBalances_;
    std::map<int32_t, UnionItem> pathMap_;
    void* filterOutline_ = nullptr;
    int64_t formBookmark_ = 0;  // the filter form's row remembered when the grid's row moved, 0 for none
};

// The card's item of the level, owner and element: the stored one, or a new one; 0 when neither.
int64_t FindOrAppendItem(const UnionItem& element, int32_t card, int32_t level, int64_t owner);

// The view's stored marks of the budget replaced by the paths (none: only deleted), inside the
// caller's write; false when a write failed.
bool ReplaceViewMarks(int32_t view, int32_t budget, std::span<const int32_t> paths);

// The filter form's mark of the report row of that path key (in mark set kMarkSet).
bool IsPathMarked(int32_t pathKey);
void MarkPath(int32_t pathKey, int mark);

// How many tree builders are alive: the windows' members and the local builders of the import and the
// matching runs.
int32_t LivingTreeBuilders();

}  // namespace velta::budget
