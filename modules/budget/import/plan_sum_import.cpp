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
#include "layout_values.h"
#include "named_query.h"
#include "obligation_run.h"
#include "obligation_tables.h"
#include "plan_import_dialog.h"
#include "plan_paths.h"
#include "record_loop.h"
#include "report_engine.h"
#include "stack_wrappers.h"
#include "velta/boxes.h"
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
constexpr const char* kWaitText = "Ожидайте, идет импорт плановых сумм, по бюджету...";
constexpr const char* kUnknownPath =
    "Ошибочные аналитические реквизиты: cd1=%s,cd2=%s,cd3=%s,cd4=%s,cd5=%s,cd6=%s,cd7=%s,cd8=%s,cd9=%s,cd10=%s ";
constexpr const char* kOutsidePeriods = "Сумма на дату \"%s\", не попадает ни в один период.";
constexpr const char* kNothingTitle = "Внимание";
constexpr const char* kNothingImported = "В файле нет сумм для импорта. Плановые суммы бюджета не изменены.";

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

// What the file gives a path and period: the sum of its sums, and the period's end.
struct PlanRow {
    int64_t sum = 0;  // BdjP_Sm's storage
    uint16_t end = 0;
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
        int64_t bookmark = 0;  // the stored row it replaces; 0 for a new one
    };

    // The key's row, and whether it was added now.
    std::pair<PlanRow&, bool> Find(const PlanKey& key) {
        const auto [at, added] = places_.try_emplace(key, static_cast<uint32_t>(entries_.size()));
        if (added) entries_.push_back({key, {}});
        return {entries_[at->second].row, added};
    }
    // The key's entry when the file gave it, else null.
    Entry* Given(const PlanKey& key) {
        const auto at = places_.find(key);
        return at == places_.end() ? nullptr : &entries_[at->second];
    }
    bool Empty() const { return entries_.empty(); }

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

// `sum` (BdjP_Sm's storage) plus the value of a field, on the value stack.
void AddInto(int64_t& sum, const MeroFD* value) {
    static MeroFD* const planSum = PlanField("BdjP_Sm");
    MeroFD into = *planSum;
    into.storage = &sum;
    IMeroStack_AddInto(&into, value);
}

// The budget's stored rows of the paths and periods the file gives, the first of each, read inside
// the write so that an edit another station committed meanwhile is what the import adds to or
// replaces: each gives its bookmark, and in the add mode its sum too.
bool ReadStoredPlans(int32_t budget, PlanImportMode mode, PlanRows& rows) {
    static MeroFD* const planSum = PlanField("BdjP_Sm");
    g_bdjParam.bdjRcd = budget;
    ob::NamedQuery stored(kStoredPlans, {PlanField("Bdj_Rcd")},
                          {PlanField("Bdj_Rcd"), PlanField("BdjP_DateB"), PlanField("BdjP_DateE"),
                           PlanField("BdjCh_Rcd"), planSum, PlanField("BdjP_Owner"), PlanField("BdjP_Add"),
                           PlanField("BdjK_Rcd"), PlanField("BdjP_Anl"), &g_moduleFields[2], &g_moduleFields[3]});
    if (!stored.Run()) return false;
    while (stored.Next()) {
        PlanRows::Entry* entry = rows.Given({g_bdjParam.chRcd, g_bdjParam.dateB});
        if (entry == nullptr || entry->bookmark != 0) continue;
        entry->bookmark = g_bdjPBmrk;
        if (mode == PlanImportMode::kAdd) AddInto(entry->row.sum, planSum);
    }
    return true;
}

class PlanImport {
public:
    explicit PlanImport(CBldBdjTreeAndCrc32& engine) : engine_(engine), paths_(engine) {}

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
            auto [row, added] = rows_.Find({static_cast<int32_t>(path), period.start.GetDateNum()});
            if (added) row.end = period.end.GetDateNum();
            AddInto(row.sum, record.sums[j]);
        }
    }

private:
    static void WriteLine(const std::string& line) { WriteRecordProtocol({line.c_str(), line.c_str()}); }

    CBldBdjTreeAndCrc32& engine_;
    ImportPaths paths_;
    PlanRows rows_;
};

// A stored row takes its new sum by its own bookmark; a new one is inserted.
bool WriteRow(int32_t budget, const PlanRows::Entry& entry) {
    if (entry.bookmark != 0) {
        g_bdjParam.sm = entry.row.sum;
        g_bdjPBmrk = static_cast<int32_t>(entry.bookmark);
        return RunStatement(kSetPlanSum, {PlanField("BdjP_Sm"), &g_moduleFields[3]}, {});
    }
    g_bdjParam = BdjParamRecord{};
    g_bdjParam.bdjRcd = budget;
    g_bdjParam.chRcd = entry.key.first;
    g_bdjParam.dateB = entry.key.second;
    g_bdjParam.dateE = entry.row.end;
    g_bdjParam.sm = entry.row.sum;
    return rt::XInsert(&g_bdjParamTable) != 0;
}

// The rows the file gave, by path and period, in one transaction with what they replace: the
// replace mode's deletion, or the stored rows read. The count of rows written, or -1 when nothing
// was kept.
int32_t WriteBack(int32_t budget, PlanImportMode mode, PlanRows& rows) {
    rt::TableTransaction run(&g_bdjParamTable);
    if (!run.IsOpen()) return -1;
    g_bdjParam.bdjRcd = budget;
    if (mode == PlanImportMode::kReplace ? !RunStatement(kDeletePlans, {PlanField("Bdj_Rcd")}, {})
                                         : !ReadStoredPlans(budget, mode, rows))
        return -1;
    int32_t written = 0;
    for (const PlanRows::Entry& entry : rows.Sorted()) {
        if (!WriteRow(budget, entry)) return -1;
        ++written;
    }
    return run.Commit() == 1 ? written : -1;
}

}  // namespace

void ImportPlanSums(int32_t budget, PlanImportMode mode, void* data, int32_t* count) {
    CBldBdjTreeAndCrc32 engine;
    engine.LoadBudget(nullptr, budget, 0);
    engine.SetDirectRows(true);
    engine.BuildAnalyticsUnion(true);
    PlanImport import(engine);
    WaitMsgStart(kWaitText);
    const LoopEnd end = RunRecordLoop(BudgetImport::kPlannedSums, data, count, [&] {
        import.Take();
        return RecordOutcome::kWritten;
    });
    if (end != LoopEnd::kStop) {
        // A replace deletes nothing for a file that gives nothing in its place.
        if (mode == PlanImportMode::kReplace && import.Rows().Empty()) {
            rt::XMessBoxStr(kNothingTitle, "%s", 0, 0, kNothingImported);
        } else {
            const int32_t written = WriteBack(budget, mode, import.Rows());
            *count = written < 0 ? 0 : written;
            if (written < 0) ob::TellNotSaved();
        }
    }
    FinishCoffee();
}

uint16_t ImportBdjPlanSums(void* data, int32_t* count, uint8_t /*mode*/) {
    const PlanImportChoice choice = RunBdjImpDialog();
    if (choice.budget != 0) ImportPlanSums(choice.budget, choice.mode, data, count);
    return 0;
}

}  // namespace velta::budget
