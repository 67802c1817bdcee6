#include "plan_sum_import.h"

#include <algorithm>
#include <array>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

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

// A plan row of the budget as the import leaves it: the stored one (its bookmark) or a new one (0),
// with what the write needs beside its key.
struct PlanRow {
    int64_t bookmark = 0;
    int64_t sum = 0;  // BdjP_Sm's storage
    uint16_t end = 0;
    bool imported = false;
};
using PlanKey = std::pair<int32_t, uint16_t>;  // path key, period start
struct PlanKeyHash {
    size_t operator()(const PlanKey& key) const {
        return static_cast<size_t>(static_cast<uint32_t>(key.first)) << 16 ^ key.second;
    }
};

// The plan rows of the import by path and period, kept side by side in the order they were met and
// found through an index of their places.
class PlanRows {
public:
    struct Entry {
        PlanKey key;
        PlanRow row;
    };

    // The key's row, and whether it was added now.
    std::pair<PlanRow&, bool> Find(const PlanKey& key) {
        const auto [at, added] = places_.try_emplace(key, static_cast<uint32_t>(entries_.size()));
        if (added) entries_.push_back({key, {}});
        return {entries_[at->second].row, added};
    }

    // The rows in the order of their keys; nothing is found after.
    const std::vector<Entry>& Sorted() {
        places_.clear();
        std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
        return entries_;
    }

private:
    std::unordered_map<PlanKey, uint32_t, PlanKeyHash> places_;
    std::vector<Entry> entries_;
};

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
        if (auto [row, added] = rows.Find({g_bdjParam.chRcd, g_bdjParam.dateB}); added)
            row = PlanRow{g_bdjPBmrk, g_bdjParam.sm, g_bdjParam.dateE};
    return true;
}

class PlanImport {
public:
    PlanImport(PlanImportMode mode, CBldBdjTreeAndCrc32& engine) : mode_(mode), engine_(engine), paths_(engine) {}

    PlanRows& Rows() { return rows_; }

    // One record of the file into the rows.
    void Take() {
        PlannedSumRecord& record = Record();
        std::array<std::string, kLevelFields> codes;
        for (size_t i = 0; i < kLevelFields; ++i) codes[i] = rt::XStrTrim(record.codes[i]);
        const uint32_t path = paths_.Find(codes);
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
        static MeroFD* const planSum = PlanField("BdjP_Sm");
        auto [row, added] = rows_.Find({path, period.start.GetDateNum()});
        if (added)
            row.end = period.end.GetDateNum();
        else if (!row.imported && mode_ == PlanImportMode::kUpdate)
            row.sum = 0;
        row.imported = true;
        MeroFD into = *planSum;
        into.storage = &row.sum;
        IMeroStack_AddInto(&into, sum);
    }

    static void WriteLine(const std::string& line) { WriteRecordProtocol({line.c_str(), line.c_str()}); }

    PlanImportMode mode_;
    CBldBdjTreeAndCrc32& engine_;
    ImportPaths paths_;
    PlanRows rows_;
};

// A stored row takes its new sum by its own bookmark; a new one is inserted.
bool WriteRow(int32_t budget, const PlanKey& key, const PlanRow& row) {
    if (row.bookmark != 0) {
        g_bdjParam.sm = row.sum;
        g_bdjPBmrk = static_cast<int32_t>(row.bookmark);
        return RunStatement(kSetPlanSum, {PlanField("BdjP_Sm"), &g_moduleFields[3]}, {});
    }
    g_bdjParam = BdjParamRecord{};
    g_bdjParam.bdjRcd = budget;
    g_bdjParam.chRcd = key.first;
    g_bdjParam.dateB = key.second;
    g_bdjParam.dateE = row.end;
    g_bdjParam.sm = row.sum;
    return rt::XInsert(&g_bdjParamTable) != 0;
}

// The rows the import touched, by path and period, in one transaction with the replace mode's
// deletion; the count of rows written, or -1 when nothing was kept.
int32_t WriteBack(int32_t budget, PlanImportMode mode, PlanRows& rows) {
    const std::vector<PlanRows::Entry>& sorted = rows.Sorted();
    rt::TableTransaction run(&g_bdjParamTable);
    if (!run.IsOpen()) return -1;
    g_bdjParam.bdjRcd = budget;
    if (mode == PlanImportMode::kReplace && !RunStatement(kDeletePlans, {PlanField("Bdj_Rcd")}, {})) return -1;
    int32_t written = 0;
    for (const PlanRows::Entry& entry : sorted) {
        if (!entry.row.imported) continue;
        if (!WriteRow(budget, entry.key, entry.row)) return -1;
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
    PlanImport import(mode, engine);
    // The replace mode starts from an empty plan: what is stored goes with the write.
    if (mode != PlanImportMode::kReplace && !ReadStoredPlans(budget, import.Rows())) return;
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
}

uint16_t ImportBdjPlanSums(void* data, int32_t* count, uint8_t /*mode*/) {
    const PlanImportChoice choice = RunBdjImpDialog();
    if (choice.budget != 0) ImportPlanSums(choice.budget, choice.mode, data, count);
    return 0;
}

}  // namespace velta::budget
