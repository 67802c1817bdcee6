// The register of budgets ("FIN\wSelvanC"): a grid over Bdj under a journal and a structure selector,
// from which budgets are opened, copied, deleted, moved, approved and printed. It always runs through
// a picker that derives from it.
#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "field_holders.h"
#include "register_task_state.h"
#include "velta/abi/forms.h"
#include "velta/abi/procs/kavune.h"
#include "velta/query.h"

namespace velta::budget {

class CFullBdj;
class CSelvanCEdt;

class CSelvanCWindow : public MeroBFrame {
public:
    static constexpr uint32_t kGrid = 0x9000001;
    static constexpr uint32_t kJournalCode = 0x6000001;
    static constexpr uint32_t kJournalName = 0x6000002;
    static constexpr uint32_t kStructureCode = 0x6000003;
    static constexpr uint32_t kStructureName = 0x6000004;
    // The grid's kinds: 0 and 2 a journal's budgets of a structure, 1 and 4 a structure's budgets over a
    // date range (4 within a journal).
    enum GridKey : int32_t { kAllBudgets = 0, kStructureInRange = 1, kPickerBudgets = 2, kJournalInRange = 4 };
    // The register's commands and the menus that hold them.
    enum Command : int {
        kEdit = 10,
        kCheckFlag = 11,
        kMatch = 12,
        kCopyToStructure = 272,
        kMarked = 275,
        kChangeStatus = 287,
        kPlainOpen = 318,
        kCopy = 319,
        kDelete = 322,
        kCreate = 338,
        kRefreshList = 351,
        kMove = 995,
        kPlanFactSwitch = 1520,
        kView = 1917,
        kPlainOpenAlt = 1940,
        kPrint = 1949,
        kTakeSelection = 5501,
    };
    enum Menu : int { kPlanFactMenu = 2, kCommandMenu = 3, kHeaderMenu = 29, kMatchMenu = 81 };

    explicit CSelvanCWindow(const char* form);
    ~CSelvanCWindow();
    CSelvanCWindow(const CSelvanCWindow&) = delete;
    CSelvanCWindow& operator=(const CSelvanCWindow&) = delete;

    int OnEvent(int event, intptr_t argument) override;
    virtual void BindFields();
    virtual bool Select();

    // The structure selector's list, positioned on the task state's structure; true also when the
    // list cannot be prepared, false when it cannot run.
    bool FillTmplCombo();
    // The structure list stands on the structure (its first when it lacks it), which sBdjStr_Rcd takes.
    void SeekTemplate(int32_t structure);

    RegisterTaskState& TaskState() { return state_; }
    void SetGridKey(int32_t key) { gridKey_ = key; }
    int32_t GridKey() const { return gridKey_; }
    // The grid's rows, null before the opening or when the statement failed.
    TableDescr* Rows() const { return grid_.dataSet; }
    // The text of the key's grid statement.
    static const char* GridText(int32_t key);
    // Runs the key's statement into the grid's data set with its index 2 by budget; false when it fails.
    bool RunGrid(int32_t key);
    // Positions the grid on the budget by index 2; false when it has no such row.
    bool SeekBudget(int32_t budget);

protected:
    // The opening (60101); 1 when the grid cannot be set up.
    int Open(int event, intptr_t argument);
    // The opening of a picker over a structure's budgets in the date range of the module variables
    // (grid key 1 or 4), with the structure selector or without; 1 when the grid cannot be set up.
    int OpenRange(int event, intptr_t argument, int32_t key, bool structureSelector);
    // Runs the form (mode 1 the extended run) in the register's task context: task code 468 and the
    // task state loaded and saved; true when it ended with OK.
    bool RunInTaskContext(int mode);
    // The grid's own handling of an event (a row picked becomes current).
    void PositionGrid(int event, intptr_t argument);
    // Fills the grid block with the key and sets the list up over the key's statement; false when it
    // cannot be.
    bool InitGrid(int32_t key);
    // Runs the grid's statement anew (full) or reads its rows again, keeping the current budget.
    void Refresh(bool full);
    // The grid's current row into Bdj's buffer; false without one or when it is budget 0.
    bool CurrentRow();
    // The structure selector: the template list's data set, code and name in the combo.
    void AttachStructureCombo();
    void AttachJournalCombo();
    void ShowStructure();
    void ClearMarks();
    int32_t MarkedCount();
    void OpenWindowTables();
    void CloseWindowTables();

private:
    // The form of the budget windows the register opens; the process of its journal combo, of its
    // moves between journals and of its access by responsibility centre.
    static constexpr char kBudgetForm[] = "FIN\\wSelvanCObj";
    static constexpr uint8_t kJournalProcess = 30;

    int HandleCommand(int event, intptr_t argument);
    // The register's commands on budgets; every code answers 0.
    int RunCommand(int event);
    void TakeSelection();
    void MenuStates();
    void ShowRow();
    void OpenBudget(int command);
    void CopyBudget(int32_t structure, bool refresh);
    // A budget of the register's structure and journal through the card editor, opened once saved.
    void CreateBudget();
    int32_t SaveCreated(CFullBdj& budget, CSelvanCEdt& editor, const char* number, const char* addition) const;
    void OpenCreated(int32_t budget, int32_t structure, int32_t controlBudget);
    // The marked budgets the grid has and the journal allows, the register's check journal or (own)
    // each budget's own.
    std::set<int32_t> MarkedBudgets(int mode, int action, bool ownJournal);
    // Unmarks the budgets and drops their rows.
    void DropRows(const std::set<int32_t>& ids);
    void DeleteBudgets();
    void ChangeStatus();
    void MoveBudgets();
    void SwitchCheckFlag();
    void SwitchPlanFact();
    void PrintSelection();
    // The journal whose rights a command asks: the register's, or the row's with every journal.
    int16_t CheckJournal() const;
    bool JournalAllows(int16_t journal, int mode, int action) const;

    int32_t gridKey_ = 0;
    BFldStrUniq journalCode_{"m_JrnCd", 20};
    BFldStrUniq journalName_{"m_JrnNm", 50};
    BFldStrUniq structureCode_{"m_GCd", 255};
    BFldStrUniq structureName_{"m_GNm", 255};
    decl::kavune::DsrxList grid_{};
    rt::TSimpleQuery templates_;
    rt::TSimpleQuery rows_;
    RegisterTaskState state_{};
    int16_t journalKind_ = kBudgetJournalKind;
    // The statement-only tables this register opened, to close at its closing.
    std::vector<TableDescr*> openedTables_;
};

}  // namespace velta::budget
