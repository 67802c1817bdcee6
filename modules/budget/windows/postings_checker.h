// The postings checker: one ledger posting held against the budgets marked for checking that control
// its accounts. Each budget's plan, fact and deviation per side are shown in a dialog, and every budget
// whose fact would exceed its plan once the posting is added is told.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "field_holders.h"
#include "report_engine.h"
#include "velta/abi/forms.h"
#include "velta/query.h"

namespace velta::budget {

constexpr char kPostingsCheckerForm[] = "FIN\\wBdjPrwDlg";
constexpr char kCheckerNotReady[] = "Не проинициализирована таблица!\nВызовите функцию Init()";
constexpr char kCheckerNotReadyTitle[] = "Ошибка";
constexpr char kExcessTitle[] = "Внимание";
constexpr char kDebitExcess[] = "Сумма ДТ счета, бюджета: №%s - %s, превышает плановую ";
constexpr char kCreditExcess[] = "Сумма КТ счета, бюджета: №%s - %s, превышает плановую ";
constexpr char kBothSidesExcess[] = "Сумма ДТКТ счетов,бюджета: №%s - %s, превышает плановую ";

class CBdjPrwChecker final : public MeroBFrame {
public:
    static constexpr uint32_t kJournalCodeControl = 0x6000014;
    static constexpr uint32_t kJournalNameControl = 0x6000015;
    static constexpr uint32_t kBudgetsGrid = 0x9000001;
    static constexpr int kRestrictToJournal = 5501;
    static constexpr int16_t kAllJournals = -2;

    CBdjPrwChecker();
    ~CBdjPrwChecker();
    CBdjPrwChecker(const CBdjPrwChecker&) = delete;
    CBdjPrwChecker& operator=(const CBdjPrwChecker&) = delete;

    // Keeps the posting and reads the budgets that check it, each with an engine and its sums.
    void Init(int32_t debitAccount, int32_t creditAccount, int64_t debitItem, int64_t creditItem, uint16_t date,
              int64_t amount);
    // Runs the dialog (mode 1 extended) and answers its end code; before Init, tells so and answers 0.
    int Run(int mode);
    // Whether the posting exceeds the budget's plan (false for a budget without an engine); with 0,
    // whether it exceeds any budget's, every one checked and told.
    bool Check(int32_t budget);
    int OnEvent(int event, intptr_t argument) override;

    // The budgets statement's rows, read like a table.
    TableDescr* Budgets() { return budgets_.DataSet(); }
    const std::string& StatementName() const { return statementName_; }

private:
    // A budget's report engine with its plan by row and period.
    struct CheckedBudget {
        CBldBdjTreeAndCrc32 engine;
        std::map<std::pair<uint32_t, uint16_t>, int64_t> plans;
    };
    // Plan and fact of one side of the posting in one budget; `inScheme` false for an account outside
    // the budget's scheme on that side, whose sums are left out.
    struct SideSums {
        int64_t plan = 0;
        int64_t fact = 0;
        bool inScheme = false;
    };

    void LoadEngines();
    // The budget's plan lines summed by row and period.
    void ReadPlans(CheckedBudget& budget);
    void FreeEngines() { engines_.clear(); }
    void FillRow(CheckedBudget& budget);
    bool CheckBudget(CheckedBudget& budget);
    SideSums Side(CheckedBudget& budget, int64_t item, int32_t account, int32_t side);
    void RestrictToJournal();
    void ShowPeriod();
    void OpenCurrentBudget();

    int32_t debitAccount_ = 0;
    int32_t creditAccount_ = 0;
    int64_t debitItem_ = 0;
    int64_t creditItem_ = 0;
    uint16_t date_ = 0;
    int64_t amount_ = 0;
    uint8_t initialised_ = 0;
    std::string statementName_;
    int16_t journalFilter_ = kAllJournals;
    int16_t journalDocCode_;

    LocFDLong budget_{"Bdj_Rcd"};
    LocFDLong structure_{"BdjStr_Rcd"};
    LocFDStr number_{"Bdj_Nmr", 255};
    LocFDStr structureCode_{"BdjStr_Cd", 20};
    LocFDStr structureName_{"BdjStr_Nm", 255};
    LocFDShort journal_{"Bdj_Jrn"};
    LocFDStr journalCode_{"JR_Cd", 20};
    LocFDStr journalName_{"JR_Nm", 50};
    LocFDDate start_{"Bdj_DatStart"};
    LocFDDate end_{"Bdj_DatEnd"};
    LocFDSum debitPlan_;
    LocFDSum debitFact_;
    LocFDSum debitDeviation_;
    LocFDSum creditPlan_;
    LocFDSum creditFact_;
    LocFDSum creditDeviation_;
    LocFDDate dateParam_{"sBdj_Dat"};
    LocFDLong creditParam_{"sBdj_SchKt"};
    LocFDLong debitParam_{"sBdj_SchDt"};
    LocFDStr period_{"sBdj_P", 100};
    rt::TSimpleQuery budgets_;
    BFldStrUniq comboCode_{"mBdj_JrnCd", 20};
    BFldStrUniq comboName_{"mBdj_JrnNm", 50};
    std::map<int32_t, std::unique_ptr<CheckedBudget>> engines_;
};

}  // namespace velta::budget
