// The full-budget window: one budget with its tree, data model, header and undo stack, as the budget
// register builds it, sets it up and runs it. Its event handler and commands are in full_bdj_*.cpp.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "anl_items.h"
#include "budget_data.h"
#include "budget_header.h"
#include "date_rec.h"
#include "field_holders.h"
#include "full_tree.h"
#include "level_loader.h"
#include "prescan_data.h"
#include "rcv_item.h"
#include "report_engine.h"
#include "undo_stack.h"
#include "velta/form_frame.h"
#include "window_header.h"

namespace velta::budget {

class ControlledBudgetLinker;
class CSelvanCEdt;
struct PrescanHooks;
struct PrescanInput;
struct PrescanSettings;
struct WindowPrescan;

// Receiver kind -> (place flag, analytic record); flag 1 is saved.
using PlacementMap = std::map<uint16_t, std::pair<int32_t, int32_t>>;

constexpr char kQuickViewImpossible[] = "Быстрый просмотр невозможен.";
constexpr char kQuickViewTitle[] = "Внимание";

class CFullBdj final : public MeroBFrame {
public:
    CFullBdj(int32_t budget, int32_t structure, const char* form);
    ~CFullBdj();
    CFullBdj(const CFullBdj&) = delete;
    CFullBdj& operator=(const CFullBdj&) = delete;

    // The form's events: opening and closing, the cell edits, their undo and the save.
    int OnEvent(int event, intptr_t argument) override;
    // Binds the header's controls and fills them from the header (60500); 1 when it cannot be read.
    int BindHeader();
    // Builds the information with sums (the form opens): the period columns, the stored rows, the
    // prescan; an editable window on a saved budget takes the budget's record lock, or else becomes
    // read-only.
    void OpenSums();
    // Stores the display filter (a saved budget only), releases the grid and the lock, and gives the
    // budget context back to what it was when the window opened.
    void CloseSums();
    // Edits the cell of the open line in the column: a plan cell is checked and written at once, a
    // balance cell waits on the undo stack. Nothing in a read-only window or for a budget whose status
    // or structure type is not 0.
    void EditCell(uint32_t column);
    // Takes back the latest pending edit.
    void UndoLastEdit();
    // Saves the header when it is new or changed, then the pending edits; 1 when the header cannot be
    // saved, a controlled line is not fully distributed or the edits cannot be written (they then stay
    // pending and a closing window stays open), else 0.
    int Save();
    // Offers to save pending changes: what the save answered, or 0.
    int CloseQuery();
    bool CanEditSums() const;
    // The outline's questions about its lines, answered by the tree; with the display filter on, 112
    // answers whether the current line is marked in the filter view.
    int32_t OutlineCallback(int32_t message, decl::kavune::OutlineNode* argument);
    // Walks the outline's lines until the one of the key is current; false, the outline where it was,
    // when none has it.
    bool LocateLine(void* outline, uint32_t key);
    // Rebuilds tree, columns, sums and outline, and finds the line that was current again (351).
    void RebuildView();
    // Rebuilds the tree alone, by code or by name, and finds the current line again (1515, 1516).
    void Reorder(bool byName);
    void* Outline() const { return outline_; }
    // The line the outline's cursor stands on, into the header's line text and icon and the grid's
    // column fields: a line of the last level with its cell styles, any other with its totals (60480).
    void ShowCurrentLine();
    // The grid's current row moved: the line of the report row's key, shown as a group line (60108).
    void ShowReportLine();
    void ToggleDisplayFilter();

    // The prescan of the open tree over the stored rows (and, in quick view, the budget's facts and
    // postings); false when no level is open.
    bool PrescanThreaded(const RowSums& rows, int32_t slices);
    // The prescan's waits; their showWaitIndicator is called after the window has shown its own.
    PrescanSettings& PrescanOptions();
    PrescanHooks& PrescanHookPoints();

    void SetReadOnly() { readOnly_ = true; }
    void SetJrn(int16_t journal) { journal_ = journal; }
    void SetCnBdj(int32_t controlBudget) { controlBudget_ = controlBudget; }
    // View mode 1 also makes the window read-only; a window already read-only stays so.
    void SetViewMode(ViewMode mode);
    void SetNewBudget(bool flag) { newBudget_ = flag; }
    void SetTemplate(int32_t value) { template_ = value; }
    void SetRespCentre(int16_t code) { respCentre_ = code; }
    void SetPlacements(const PlacementMap& placements) { placements_ = placements; }
    // The structure's main period type (kPeriodMonth to kPeriodYear), which the header gives.
    void SetPeriodType(int32_t type) { mainPeriodType_ = type; }
    // The period of the period type that holds the day: month, quarter, half-year or year; for another
    // type the start stays and the end is the day.
    void SetPeriodByDate(uint16_t date);
    // Fills the header from the header cache (a saved budget) or from the journal and the period's end
    // (a new one): number, addition, journal, template, responsibility centre, period, the data model's
    // period set-up and currency, structure type and status; then tells the handler (event 316). A
    // header that cannot be read leaves the fields not yet set as they were.
    void InitHeaderFields();
    int32_t PeriodType() const { return mainPeriodType_; }
    uint8_t PeriodGroup() const { return periodGroup_; }
    int32_t StructureType() const { return structureType_; }
    int32_t Status() const { return status_; }
    std::string Number() const { return headerFields_.Number(); }
    std::string Addition() const { return headerFields_.Addition(); }
    std::string JournalCode() const { return headerFields_.JournalCode(); }
    std::string JournalName() const { return headerFields_.JournalName(); }
    std::string CentreCode() const { return headerFields_.CentreCode(); }
    std::string CentreName() const { return headerFields_.CentreName(); }
    // The budget's number and addition, into their form fields.
    void SetNumberAndAddition(const char* number, const char* addition);
    // Writes the header row (a new budget under the number the kernel draws) and the placements of
    // flag 1 in one write transaction; true only after its commit. A new budget then takes its number,
    // queues its cells on the undo stack for the commit of the stack, and is new no more.
    bool SaveBudget();
    const TDateRec& PeriodStart() const { return periodStart_; }
    const TDateRec& PeriodEnd() const { return periodEnd_; }

    // The tree of the structure's receivers, one level each, elements ordered by code or (byName) by
    // name; link rules are not read yet. False when the receivers cannot be read, there are none or
    // more than the tree's levels, or a receiver's kind has no reference; true with no levels when a
    // level cannot be loaded or is empty.
    bool BuildTree(bool byName);
    // Builds the tree by code and runs the window's form; without a tree tells the user and answers
    // false.
    virtual bool QuickView(uint8_t flag);

    int32_t BudgetId() const { return budget_; }
    bool IsReadOnly() const { return readOnly_; }
    bool IsNewBudget() const { return newBudget_; }
    FT::CFullTree& Tree() { return tree_; }
    TBdjData& Data() { return data_; }
    CellTexts& CellNotes() { return cellNotes_; }
    // The note of the cell, empty when it has none.
    std::string CellNote(uint32_t cellKey) const;
    RcvLevels& Levels() { return levels_; }

    UndoStack& GetUndoStack() { return *undo_; }
    // Applies the cell entries and writes the plan edits they queued; false when there was none or the
    // write failed.
    bool UndoStack_CommitCellObjects();

    // The filter's items: every tree level with its receiver's kind and name and no item.
    void FillRcvMap(TAnlStrMap& map) const;

    // The states of the commands for the cursor's line and column (30100).
    void SetMenuStates();
    // Prints and the export (1947, 1949, 1951, 1962): 1949 offers to save pending edits and exports
    // the budget when the report asks for it, 1962 rebuilds the report tables when they are stale;
    // each then hands the budget's fields to the report.
    int PreparePrint(int event);
    // After the cash-flow articles' reference changed, carries the plan sums onto the articles' new
    // paths on the first level of such articles, if the user agrees (288).
    void Actualise();
    // Converts the old view access records when there are no views yet (12).
    void ConvertViewAccess();
    // Diagnostics: the model's sum of the cursor's cell (5); the engine's tree levels (8) and report
    // sums (20).
    void ShowModelSum();
    // The engine's posting sum of the cursor's cell (7) and a try of the postings checker (17).
    void ShowEngineSum();
    void RunPostingsCheck();
    void ComputeTreeLevels();
    void FillReportSums();
    // Loads the budget's facts and postings anew and puts them onto the tree's lines (275).
    void LoadFacts();
    // The postings view of the fact cell of the open last-level line in the column, over the postings
    // the facts were loaded with that fall within the column's period (10).
    void ShowCellPostings(uint32_t column);
    // The adjustment history of the plan cell of the open last-level line in the column (369).
    void ShowCellHistory(uint32_t column);
    // Lets the user place the structure's receivers on other levels and relinks the view in that order,
    // keeping the sums before for 1402 (1401).
    void EditPlacements();
    // Back to the structure's placements and the sums before 1401 (1402).
    void RestorePlacements();
    // Lets the user choose one element per receiver and shows only the lines of those elements, the
    // edits of sums stopped while the filter stands (389).
    void ApplyAnalyticFilter();
    // Runs the card editor over the header; when the user accepts in a window that may change, the
    // header takes the editor's values and waits for the next save (1201).
    void EditHeader();
    // Turns the display filter off and gives back the sums and lines before the analytic filter (391).
    void RemoveAnalyticFilter();
    // Marks the engine's report tables as stale: the sums or the view changed.
    void ReportStale() { builder_.MarkReportStale(); }

private:
    // The cell of the open line: the keys from the first level down, the line's key and kind.
    struct EditTarget {
        std::vector<uint32_t> keys;
        uint32_t line;
        int32_t kind;
        uint32_t cell;
    };
    // Holds what the prescan keeps between runs, of types the window's users need not see.
    struct PrescanHolder {
        PrescanHolder();
        ~PrescanHolder();
        std::unique_ptr<WindowPrescan> state;
    };

    std::optional<EditTarget> TargetOf(uint32_t column) const;
    bool VisaForbids();
    bool RunSumEditor(uint32_t column, const EditTarget& target, int64_t& sum, std::string& note);
    void ApplySum(uint32_t column, const EditTarget& target, int64_t oldSum, int64_t newSum);
    void EditPlanCell(uint32_t column);
    ControlledBudgetLinker MakeLinker() const;
    // The line's cells of the plan columns within the control period of the column's period.
    int64_t PlannedBeside(ControlledBudgetLinker& linker, uint32_t column, uint32_t line, bool withColumn);
    bool ControlAllows(uint32_t column, const EditTarget& target, int64_t oldSum, int64_t newSum);
    // False after telling the user of the first controlled line whose sum is not fully distributed.
    bool Distributed();
    static std::string LineName(const std::deque<TFullBdjRec>& path);
    // The records of the leaf combination whose ancestry key is the line; none when no leaf has it.
    std::deque<TFullBdjRec> LeafPath(uint32_t line) const;
    bool LoadControlledLinks(PrescanInput& input);
    PostingList& PostingsOfLines();
    void StoreDisplayFilter();
    // A new budget's number: the largest numeric one stored plus one; unchanged when there is none.
    void ProposeNumber();
    void ShowGroupLine(uint32_t line);
    // The total line's fields from the model, bound to the grid again.
    void ShowTotals();
    void ShowOutline();
    // Relinks the sums of the view in its current order and filter into both stores, the sums before
    // kept on their snapshot stacks.
    void RelinkFiltered();
    // Back to the structure's placements and the sums before 1401, when the view was restructured.
    void TakeBackPlacements();
    void TakeOverHeader(CSelvanCEdt& editor, const char* number, const char* addition);
    void CreateOutline();
    void DestroyOutline();
    // Period set-up, columns, stored rows and prescan of 60101 and 351.
    void BuildSums();

    bool WriteHeader(int32_t number, bool inserting);
    bool WritePlacements(int32_t number);
    void QueueNewBudgetCells();
    void ReadHeader();
    void ExportForReport();
    void PrepareReportTables();
    // Read-only, a restructured view, a status or a structure type other than 0 forbid it.
    bool CanActualise() const;

    int32_t structure_;
    std::unique_ptr<UndoStack> undo_ = std::make_unique<UndoStack>();
    RcvLevels levels_;
    bool dataLoaded_ = false;
    bool newBudget_ = false;
    ViewMode viewMode_ = ViewMode::kNormal;
    int32_t controlBudget_ = 0;
    FT::CFullTree tree_;
    TBdjData data_{0, 0};
    CellTexts cellNotes_;
    std::unordered_set<uint32_t> adjustedCells_;
    uint16_t startDate_ = 0;
    TBdjHdr header_;
    int32_t mainPeriodType_ = 0;
    uint8_t periodGroup_ = 0;
    uint8_t quickView_ = 1;
    int32_t budget_;
    int32_t structureType_ = 0;
    int32_t status_ = 0;
    bool readOnly_ = false;
    bool cellsChanged_ = false;
    bool headerChanged_ = false;
    bool treeChanged_ = false;
    TDateRec periodStart_;
    TDateRec periodEnd_;
    PlacementMap placements_;
    int32_t template_ = 0;
    int16_t respCentre_ = 0;
    int16_t journal_ = 0;
    WindowHeader headerFields_;
    // The total line's cells, fields of the window's own that only the grid shows.
    LocFDStr summary_{"m_SummFld", 50};
    LocFDStr summary1_{"m_SummFld1", 10};
    CBldBdjTreeAndCrc32 builder_;
    PrescanHolder prescan_;
    bool displayFilter_ = false;
    // The levels were moved (1401) until the old view comes back (1402).
    bool viewRestructured_ = false;
    // An analytic filter shows a filtered copy of the sums (389) until it is removed (391).
    bool analyticFilter_ = false;
    bool locked_ = false;
    void* outline_ = nullptr;
    bool opened_ = false;
    // The budget context current when the window opened, given back when it closes.
    int32_t previousBudget_ = 0;
    int32_t previousStructure_ = 0;
    TBdjData* previousModel_ = nullptr;
};

}  // namespace velta::budget
