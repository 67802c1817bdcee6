// The import dialog of planned sums ("FIN\wBdjImp"): the journal, the budget template, the budget,
// picked in the budget picker, and the import mode.
#pragma once

#include <cstdint>

#include "field_holders.h"
#include "plan_sum_import.h"
#include "velta/abi/forms.h"
#include "velta/query.h"

namespace velta::budget {

constexpr char kPlanImportForm[] = "FIN\\wBdjImp";

// The budget templates, ordered by group, as a combo's list positioned on one template.
class CTmplCombo {
public:
    CTmplCombo();
    // Runs the list and positions it on the template; 1 also when the list cannot be prepared, 0
    // when it cannot run.
    uint8_t Open(int32_t id);
    // Positions the list on the template, running it anew; 0 when it cannot run.
    uint8_t Seek(int32_t id);
    MeroFD* CodeFD() { return code_.GetFD(); }
    MeroFD* NameFD() { return name_.GetFD(); }
    int32_t CurId() const;
    TableDescr* List() { return query_.DataSet(); }

private:
    bool Position(int32_t id);

    rt::TSimpleQuery query_;
    LocFDLong id_{"sBdjStr_Rcd"};
    LocFDLong group_{"BdjStr_Grp"};
    LocFDStr code_{"BdjStr_Cd", 50};
    LocFDStr name_{"BdjStr_Nm", 50};
};

// Positions the combo on the template and attaches its list to the code control.
void AttachTmplCombo(CTmplCombo& combo, uint32_t codeControl, uint32_t nameControl, int32_t id);

class CBdjImp final : public MeroBFrame {
public:
    static constexpr uint32_t kJournalCode = 0x6000001;
    static constexpr uint32_t kJournalName = 0x6000002;
    static constexpr uint32_t kTemplateCode = 0x6000003;
    static constexpr uint32_t kTemplateName = 0x6000004;
    static constexpr uint32_t kBudgetName = 0x6000005;
    static constexpr uint32_t kBudgetCode = 0x6000006;
    static constexpr uint32_t kModeCombo = 0x6000007;

    CBdjImp();
    ~CBdjImp() = default;
    CBdjImp(const CBdjImp&) = delete;
    CBdjImp& operator=(const CBdjImp&) = delete;

    int OnEvent(int event, intptr_t argument) override;

    int32_t Budget() const { return budget_; }
    PlanImportMode Mode() const { return static_cast<PlanImportMode>(mode_); }

private:
    void Open();
    void Bind();
    void PickBudget();

    LocFDStr journalCode_{"sJrnCd", 20};
    LocFDStr journalName_{"sJrnNm", 50};
    LocFDStr templateCode_{"sTmplCd", 50};
    LocFDStr templateName_{"sTmplNm", 50};
    LocFDStr budgetNumber_{"sBdjNum", 50};
    LocFDStr horizon_{"sHrz", 50};
    LocFDStr modeText_{"TypImp", 10};
    BFldLongUniq budgetCode_{"BdjK_BdjCd"};
    BFldStrUniq budgetName_{"BdjK_BdjNm", 50};
    CTmplCombo templates_;
    int16_t journal_ = 0;
    int32_t budget_ = 0;
    int32_t mode_ = static_cast<int32_t>(PlanImportMode::kUpdate);
    rt::TSimpleQuery modes_;
};

// The budget and mode the user chose; budget 0 when the dialog was cancelled.
struct PlanImportChoice {
    int32_t budget = 0;
    PlanImportMode mode = PlanImportMode::kUpdate;
};
PlanImportChoice RunBdjImpDialog();

}  // namespace velta::budget
