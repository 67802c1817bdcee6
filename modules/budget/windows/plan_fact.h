// The plan/fact/deviation window of one budget: the report rows of its structure as an outline over a
// grid base with, per period, a plan column and, per account line, a fact and a deviation column, and
// the three totals. Plan cells of the last level are edited in place and written at once.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "budget_header.h"
#include "card_editor.h"
#include "date_rec.h"
#include "field_holders.h"
#include "plan_grid.h"
#include "rcv_item.h"
#include "register_task_state.h"
#include "report_engine.h"
#include "velta/abi/grid_records.h"
#include "velta/abi/procs/kavune.h"
#include "velta/form_frame.h"
#include "window_header.h"

namespace velta::budget {

class CFullBdjPlan final : public MeroBFrame {
public:
    enum ColumnKind : int32_t { kPlan = 1, kFact = 2, kDeviation = 3, kBalance = 4 };
    // A column of the grid: its period (both dates empty for a total), the value field of the current
    // row and the column total's field, its kind and, for a fact or deviation, its account line.
    struct Column {
        TDateRec start;
        TDateRec end;
        MeroFD* value = nullptr;
        MeroFD* total = nullptr;
        int32_t kind = 0;
        int32_t line = 0;
        std::string caption;
    };
    static constexpr uint32_t kFirstColumnId = 0x6000190;
    static constexpr uint32_t kGrid = 0x9000001;

    CFullBdjPlan(int32_t budget, int32_t structure, const char* form);
    ~CFullBdjPlan();
    CFullBdjPlan(const CFullBdjPlan&) = delete;
    CFullBdjPlan& operator=(const CFullBdjPlan&) = delete;

    CFullBdjPlan& SetJrn(int16_t journal) {
        journal_ = journal;
        return *this;
    }
    void SetSettings(RegisterTaskState* settings) { settings_ = settings; }
    // Without the journal's edit right the window only shows the budget: it takes no lock, so no plan
    // amount is edited.
    void SetReadOnly() { readOnly_ = true; }
    // Mode 1 shows plan, fact and deviation columns, 0 the plan columns only; runs the form modally.
    uint8_t Show(uint8_t mode);
    int OnEvent(int event, intptr_t argument) override;

    // Binds the header controls and reads the header (60500); 1 when it cannot be read.
    int BindHeader();
    // Builds columns, grid base, rows and sums (60101). Without `shown` the mode is the one given.
    void Open(uint8_t mode);
    // Frees the grid base and the record lock and clears the budget context (60102).
    void Close();
    // The value field of every column holds the sum of its children, the total fields those of level 1.
    void SumUpTree();
    // Carries a cell's change from old to new to the ancestors under the parent key and to the total.
    void PropagateChange(uint32_t parentKey, uint32_t column, int64_t oldAmount, int64_t newAmount);
    // The start of the plan period holding the date, 0 when none.
    uint16_t PeriodStartOf(uint16_t date) const;
    void SetPeriodByDate(uint16_t date);
    // Edits the plan or balance amount of the current row's cell of the column (353).
    void EditPlanAmount(uint32_t column);
    // True when the current row is of the last level and the column a period plan or the balance.
    bool CellEditable(uint32_t column) const;
    // The budget card over the header, read-only: nothing is written (1201).
    void EditHeader();
    // The structure's receivers in the receiver-order dialog, read-only (1401).
    void ShowReceivers();
    // Orders sibling rows by code or by name (1515, 1516).
    void Reorder(bool byName);

    PlanGrid& Grid() { return grid_; }
    // The outline's questions about the grid base's rows.
    int32_t OutlineProc(int32_t message, decl::kavune::OutlineNode* node);
    const std::map<uint32_t, Column>& Columns() const { return columns_; }
    // The columns taken into the grid base, in its order.
    const std::vector<uint32_t>& BaseColumns() const { return baseColumns_; }
    // The column of that caption, 0 when none.
    uint32_t ColumnOf(const std::string& title) const;
    // The grid base's row of the path key becomes current; false when there is none.
    bool GoToRow(uint32_t pathKey);
    int64_t Value(uint32_t column) const;
    int64_t Total(uint32_t column) const;
    bool EditForbidden() const { return editForbidden_; }
    bool Locked() const { return locked_; }
    int32_t ControllingBudget() const { return controlBudget_; }
    std::string Number() const { return headerFields_.Number(); }
    std::string Addition() const { return headerFields_.Addition(); }
    uint8_t Mode() const { return mode_; }

private:
    friend void PlanFactRowProc(void* window, std::span<const int64_t> rowItems);

    bool BuildColumns(bool showFact);
    bool AddColumn(int32_t& counter, const std::string& title, int32_t columnKind, const TPeriod& period, int32_t line,
                   bool visible);
    void DestroyColumns();
    void DropGridRecords();
    // The stored plans and balances of the engine's plan statements, summed per cell.
    void ReadPlans();
    bool CreateGridBase();
    void CloseGridBase();
    // Adds each compact posting into its item's sums by the plan period holding its date and its
    // account line.
    void SumPostingsByItem();
    // The row's cells from the stored plans and the postings of the items mapped onto it.
    void FillRow(std::span<const int64_t> rowItems);
    // How each grid base column of a row is computed.
    void LayRowSlots();
    bool VisaForbids();
    // A row of the path from the top to the current row.
    struct NodeStep {
        int32_t level;
        int32_t item;
        std::string code;
        std::string name;
    };
    using NodePath = std::deque<NodeStep>;
    NodePath CurrentPath();
    // The analytic card's items of the path, made where missing: the last one's id, 0 when one failed.
    int64_t PathItem(const NodePath& path);
    bool ControlAllows(const Column& column, uint32_t columnId, const NodePath& path, int64_t oldAmount,
                       int64_t newAmount);
    // The note of the cell's own stored row.
    std::string OwnNote(const Column& column, uint32_t line);
    // Shows a written change of the row's cell: the cell, the totals and deviations it moves, and their
    // ancestors and column totals.
    void ShowChange(uint32_t line, uint32_t columnId, int64_t oldAmount, int64_t newAmount);
    void CreateOutline();
    void DestroyOutline();
    void ShowOutline();
    // The row found becomes the path's entry of the level; false when none was found.
    bool KeepRow(bool found, int32_t level);
    // The current row's style and icon, as the grid draws it (60480).
    void ShowRowStyle();
    void BindColumnTotals();
    void RefreshMenus();
    void Bookmark();

    CBldBdjTreeAndCrc32 builder_;
    PlanGrid grid_;
    std::vector<uint32_t> baseColumns_;
    // The engine's stored plans: by (line, period start), and the balances by line.
    std::unordered_map<uint64_t, int64_t> plans_;
    std::unordered_map<int32_t, int64_t> balances_;
    // A grid base column as a row is filled: for a deviation, the base columns of its period's plan and
    // of its fact (kNoSlot when absent).
    struct RowSlot {
        int64_t* value;
        int32_t kind;
        uint16_t start;
        int32_t line;
        size_t plan;
        size_t fact;
    };
    static constexpr size_t kNoSlot = SIZE_MAX;
    std::vector<RowSlot> rowSlots_;
    // The row's facts by base column, reused from row to row.
    std::vector<int64_t> rowFacts_;
    // The postings of each posting item: (base column of the fact, amount).
    std::unordered_map<int64_t, std::vector<std::pair<size_t, int64_t>>> itemFacts_;
    std::map<uint32_t, Column> columns_;
    std::vector<std::pair<TDateRec, TDateRec>> periods_;
    RegisterTaskState* settings_ = nullptr;
    uint8_t mode_ = 0;
    RcvLevels receivers_;
    int32_t budget_;
    int32_t structure_;
    int32_t controlBudget_ = 0;
    TBdjHdr header_;
    int32_t mainPeriodType_ = 0;
    int32_t columnPeriodType_ = 0;
    uint8_t currency_ = 0;
    uint8_t periodGroup_ = 0;
    uint16_t periodDate_ = 0;
    bool editForbidden_ = false;
    TDateRec periodStart_;
    TDateRec periodEnd_;
    int16_t respCentre_ = 0;
    int16_t journal_ = 0;
    int64_t bookmark_ = 0;
    bool bookmarked_ = false;
    bool readOnly_ = false;
    bool locked_ = false;
    bool opened_ = false;
    int32_t previousBudget_ = 0;
    int32_t previousStructure_ = 0;
    decl::kavune::DsrGridRecord gridRecords_{};
    static constexpr int32_t kOutlineLevels = 255;
    // The outline's path: per level from 1, the parent path key its rows were opened under and the row
    // last visited there; rows of level n open under the row the path holds at level n - 1. The count
    // is the deepest level the path reaches.
    struct LevelEntry {
        uint32_t parent = 0;
        uint32_t key = 0;
    };
    struct LevelTable {
        std::array<LevelEntry, kOutlineLevels> entries{};
        int32_t count = 0;
        LevelEntry& At(int32_t level) { return entries[static_cast<size_t>(level - 1)]; }
    };
    void* outline_ = nullptr;
    LevelTable levelTable_;
    std::vector<LevelTable> outlineSaved_;
    std::string outlineCaption_;
    bool gridCreated_ = false;
    uint32_t nextColumnId_ = kFirstColumnId;
    WindowHeader headerFields_;
    LocFDStr summary_{"m_SummFld", 50};
    LocFDStr summary1_{"m_SummFld1", 10};
};

// The row walk's callback: fills the sums of a row of the last level before it is written, and keeps
// every row for the group sums.
void PlanFactRowProc(void* window, std::span<const int64_t> rowItems);

}  // namespace velta::budget
