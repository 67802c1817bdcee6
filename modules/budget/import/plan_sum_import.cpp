#include "plan_sum_import.h"

#include <array>
#include <map>
#include <string>
#include <utility>

#include "Quilmar_statements.h"
#include "budget_tables.h"
#include "dictionaries.h"
#include "host_procedures.h"
#include "import_layouts.h"
#include "import_stop.h"
#include "layout_values.h"
#include "named_query.h"
#include "obligation_run.h"
#include "obligation_tables.h"
#include "plan_import_dialog.h"
#include "plan_paths.h"
#include "record_loop.h"
#include "report_engine.h"
#include "stack_wrappers.h"
#include "velta/exchange.h"
#include "velta/tables.h"
#include "velta/text.h"
#include "wait_message.h"
#include "write_failure.h"

namespace velta::budget {

namespace {

namespace ob = obligations;

constexpr ob::Statement kStoredPlans = sql::Named("qwBdjParam");
constexpr ob::Statement kDeletePlans = sql::Named("qwBdjParamDel");
constexpr ob::Statement kSetPlanSum = sql::Named("qwBdjParamSm");

constexpr size_t kLevelFields = 10;
constexpr size_t kPeriodFields = 12;
constexpr size_t kPathBytes = 1024;
constexpr const char* kWaitText = "Ожидайте, идет импорт плановых сумм, по бюджету...";
constexpr const char* kUnknownPath =
    "Ошибочные аналитические реквизиты: cd1=%s,cd2=%s,cd3=%s,cd4=%s,cd5=%s,cd6=%s,cd7=%s,cd8=%s,cd9=%s,cd10=%s ";
constexpr const char* kOutsidePeriods = "Сумма на дату \"%s\", не попадает ни в один период.";

// The _BDJIMP fields the import reads, found once: the codes of levels 1 to 10 and the twelve pairs
// of a date and a sum.
struct PlannedSumRecord {
    std::array<char*, kLevelFields> codes;
    std::array<uint16_t*, kPeriodFields> dates;
    std::array<MeroFD*, kPeriodFields> sums;
};

PlannedSumRecord& Record() {
    static PlannedSumRecord record = [] {
        ob::ImportLayout& layout = PlannedSumFields();
        PlannedSumRecord fields{};
        for (size_t i = 0; i < kLevelFields; ++i)
            fields.codes[i] = LayoutText(layout, ("E_BDJ_CD" + std::to_string(i + 1)).c_str());
        for (size_t j = 0; j < kPeriodFields; ++j) {
            const std::string number = std::to_string(j + 1);
            fields.dates[j] = LayoutValue<uint16_t>(layout, ("E_BDJ_DATEB" + number).c_str());
            fields.sums[j] = layout.Field("E_BDJ_SM" + number);
        }
        return fields;
    }();
    return record;
}

// A plan row of the budget as the import leaves it: the stored one (its bookmark) or a new one (0).
struct PlanRow {
    int64_t bookmark = 0;
    BdjParamRecord values{};
    bool imported = false;
};
using PlanKey = std::pair<int32_t, uint16_t>;  // path key, period start
using PlanRows = std::map<PlanKey, PlanRow>;

MeroFD* PlanField(const char* name) { return ob::FieldOf(g_bdjParamTable, name); }

// The budget's stored plan rows, the first of each path and period.
bool ReadStoredPlans(int32_t budget, PlanRows& rows) {
    g_bdjParam.bdjRcd = budget;
    ob::NamedQuery stored(kStoredPlans, {PlanField("Bdj_Rcd")},
                          {PlanField("Bdj_Rcd"), PlanField("BdjP_DateB"), PlanField("BdjP_DateE"),
                           PlanField("BdjCh_Rcd"), PlanField("BdjP_Sm"), PlanField("BdjP_Owner"), PlanField("BdjP_Add"),
                           PlanField("BdjK_Rcd"), PlanField("BdjP_Anl"), &g_moduleFields[2], &g_moduleFields[3]});
    if (!stored.Run()) return false;
    while (stored.Next())
        rows.try_emplace({g_bdjParam.chRcd, g_bdjParam.dateB}, PlanRow{g_bdjPBmrk, g_bdjParam, false});
    return true;
}

class PlanImport {
public:
    PlanImport(int32_t budget, PlanImportMode mode, CBldBdjTreeAndCrc32& engine, TableDescr* paths)
        : budget_(budget), mode_(mode), engine_(engine), paths_(paths) {}

    PlanRows& Rows() { return rows_; }

    // One record of the file into the rows.
    void Take() {
        PlannedSumRecord& record = Record();
        std::array<std::string, kLevelFields> codes;
        for (size_t i = 0; i < kLevelFields; ++i) codes[i] = rt::XStrTrim(record.codes[i]);
        const uint32_t path = FindImportPath(paths_, codes, engine_.LevelCount());
        if (path == 0) {
            const std::string line = rt::FormattedText(
                kUnknownPath, codes[0].c_str(), codes[1].c_str(), codes[2].c_str(), codes[3].c_str(), codes[4].c_str(),
                codes[5].c_str(), codes[6].c_str(), codes[7].c_str(), codes[8].c_str(), codes[9].c_str());
            WriteLine(line);
            return;
        }
        for (size_t j = 0; j < kPeriodFields && *record.dates[j] != 0; ++j) {
            TPeriod period;
            if (engine_.FindPeriod(*record.dates[j], &period) == 0) {
                WriteLine(rt::FormattedText(kOutsidePeriods, rt::FormattedText("%v", *record.dates[j]).c_str()));
                continue;
            }
            Add(static_cast<int32_t>(path), period, record.sums[j]);
        }
    }

private:
    void Add(int32_t path, const TPeriod& period, MeroFD* sum) {
        auto [at, added] = rows_.try_emplace({path, period.start.GetDateNum()});
        PlanRow& row = at->second;
        if (added) {
            row.values.bdjRcd = budget_;
            row.values.chRcd = path;
            row.values.dateB = period.start.GetDateNum();
            row.values.dateE = period.end.GetDateNum();
        } else if (!row.imported && mode_ == PlanImportMode::kUpdate) {
            row.values.sm = 0;
        }
        row.imported = true;
        MeroFD into = *PlanField("BdjP_Sm");
        into.storage = &row.values.sm;
        IMeroStack_AddInto(&into, sum);
    }

    static void WriteLine(const std::string& line) { WriteRecordProtocol({line.c_str(), line.c_str()}); }

    int32_t budget_;
    PlanImportMode mode_;
    CBldBdjTreeAndCrc32& engine_;
    TableDescr* paths_;
    PlanRows rows_;
};

// A stored row takes its new sum by its own bookmark; a new one is inserted.
bool WriteRow(const PlanRow& row) {
    g_bdjParam = row.values;
    if (row.bookmark == 0) return rt::XInsert(&g_bdjParamTable) != 0;
    g_bdjPBmrk = static_cast<int32_t>(row.bookmark);
    return RunStatement(kSetPlanSum, {PlanField("BdjP_Sm"), &g_moduleFields[3]}, {});
}

// The rows the import touched, in one transaction with the replace mode's deletion; the count of
// rows written, or -1 when nothing was kept.
int32_t WriteBack(int32_t budget, PlanImportMode mode, const PlanRows& rows) {
    rt::TableTransaction run(&g_bdjParamTable);
    if (!run.IsOpen()) return -1;
    g_bdjParam.bdjRcd = budget;
    if (mode == PlanImportMode::kReplace && !RunStatement(kDeletePlans, {PlanField("Bdj_Rcd")}, {})) return -1;
    int32_t written = 0;
    for (const auto& [key, row] : rows) {
        if (!row.imported) continue;
        if (!WriteRow(row)) return -1;
        ++written;
    }
    return run.Commit() == 1 ? written : -1;
}

// True when the file refused a record: its stop is told and the import keeps nothing.
bool FileRefusedRecord() {
    char path[kPathBytes] = "";
    rt::ExGetFile(path, sizeof path);
    const ob::ImportStop stop = ob::UnreadRecord(path);
    if (stop.record == 0) return false;
    const std::string text = ob::ImportStopText(stop);
    WriteRecordProtocol({text.c_str(), text.c_str()});
    ob::ShowImportStop(text);
    return true;
}

}  // namespace

void ImportPlanSums(int32_t budget, PlanImportMode mode, void* data, int32_t* count) {
    CBldBdjTreeAndCrc32 engine;
    engine.LoadBudget(nullptr, budget, 0);
    engine.SetDirectRows(true);
    engine.BuildAnalyticsUnion(true);
    TableDescr* paths = BdjImpBase_Open();
    if (paths == nullptr) return;
    FillImportPaths(engine, paths);
    PlanImport import(budget, mode, engine, paths);
    // The replace mode starts from an empty plan: what is stored goes with the write.
    if (mode != PlanImportMode::kReplace && !ReadStoredPlans(budget, import.Rows())) {
        BdjImpBase_Free();
        return;
    }
    WaitMsgStart(kWaitText);
    RunRecordLoop(BudgetImport::kPlannedSums, data, count, [&] {
        import.Take();
        return true;
    });
    if (!FileRefusedRecord()) {
        const int32_t written = WriteBack(budget, mode, import.Rows());
        *count = written < 0 ? 0 : written;
        if (written < 0) ob::TellNotSaved();
    }
    FinishCoffee();
    BdjImpBase_Free();
}

uint16_t ImportBdjPlanSums(void* data, int32_t* count, uint8_t /*mode*/) {
    const PlanImportChoice choice = RunBdjImpDialog();
    if (choice.budget != 0) ImportPlanSums(choice.budget, choice.mode, data, count);
    BdjImpBase_Free();
    return 0;
}

}  // namespace velta::budget
