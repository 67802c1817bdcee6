// The export run: the workstation's old rows deleted, then one walk over the tree whose last visitor
// writes each node's rows, all in one write transaction.
#include "budget_export.h"

#include <string>
#include <vector>

#include "amount_scale.h"
#include "data_cache.h"
#include "data_loader.h"
#include "export_tables.h"
#include "level_records.h"
#include "tree_keys.h"
#include "velta/procs/maltorn.h"
#include "velta/query.h"
#include "velta/tables.h"
#include "velta/text.h"
#include "write_failure.h"

namespace velta::budget {

namespace {

constexpr uint32_t kKeyIndex = 1;
constexpr int kOpenMode = 2;

// Adds up the facts under the key whose date lies in the period, both ends included; a key without
// entries gives 0. For a January column the caller passes January of the year before.
int64_t PreviousSum(const PreviousFacts& previous, uint32_t forwardKey, const TPeriod& yearBefore) {
    int64_t sum = 0;
    const uint16_t first = yearBefore.start.GetDateNum();
    const uint16_t last = yearBefore.end.GetDateNum();
    const auto [from, to] = previous.equal_range(forwardKey);
    for (auto entry = from; entry != to; ++entry)
        if (entry->second.date >= first && entry->second.date <= last) sum += entry->second.amount;
    return sum;
}

// The workstation's rows while the run writes them: opened for the run when the module has not.
class ExportTable {
public:
    // A table the module already had open leaves `open_` at its default true and is not closed by
    // the destructor; only an opening made here is undone.
    ExportTable() : openedHere_(rt::XIsOpen(&g_bdjXmlTable) == 0) {
        if (openedHere_) open_ = maltorn::s_OpenBase_(&g_bdjXmlTable, 0, kOpenMode) != 0;
    }
    ~ExportTable() {
        if (openedHere_ && open_) maltorn::s_CloseBase_(&g_bdjXmlTable, 0);
    }
    ExportTable(const ExportTable&) = delete;
    ExportTable& operator=(const ExportTable&) = delete;
    bool Open() const { return open_; }

private:
    bool openedHere_;
    bool open_ = true;
};

}  // namespace

// Columns that start on the same date meet in one entry, so a period's plan and fact end up in one
// row. A node whose columns are all zero gives an empty map. When negated, plan 500 and fact 200
// become -500 and -200, and the difference the caller forms is -300.
NodeTotals TotalsOfNode(std::span<const ExportColumn> columns, const PreviousFacts& previous, uint32_t forwardKey,
                        bool negated) {
    NodeTotals totals;
    const int64_t sign = negated ? -1 : 1;
    for (const ExportColumn& column : columns) {
        int64_t plan = 0;
        int64_t fact = 0;
        int64_t previousFact = 0;
        if (column.kind == kColumnPlan) {
            plan = column.sum;
            if (plan == 0) continue;
        } else if (column.kind == kColumnFact) {
            fact = column.sum;
            previousFact = PreviousSum(previous, forwardKey, column.yearBefore);
            // Money in the previous year alone is enough for an entry, so the comparison is not
            // lost when this year has no fact.
            if (fact == 0 && previousFact == 0) continue;
        } else {
            continue;
        }
        auto [entry, added] = totals.try_emplace(column.period.start.GetDateNum());
        // The first column to reach a start date gives the entry its period; later ones only add
        // their sums.
        if (added) entry->second.period = column.period;
        entry->second.plan += sign * plan;
        entry->second.fact += sign * fact;
        entry->second.previousFact += sign * previousFact;
    }
    return totals;
}

void CRecStackForm::Visit(uint8_t level, const TFullBdjRec& record) {
    // Each visit overwrites the slot of its depth. As parents come before their children, slots 0
    // to `level` then describe the path of the current node; depths beyond the array are ignored.
    if (level < records_.size()) records_[level] = record;
}

// Holds references to the arrays the other visitors fill, so these must outlive it. The columns
// and their ids are collected once, since only the sums change from node to node.
CScanXML::CScanXML(uint32_t exportKey, TBdjData& model, const LevelArray& keys, const LevelArray& forwardKeys,
                   const CRecStackForm::Records& records, const PreviousFacts& previous, TableDescr* table)
    : exportKey_(exportKey),
      model_(model),
      keys_(keys),
      forwardKeys_(forwardKeys),
      records_(records),
      previous_(previous),
      table_(table),
      scale_(AmountScale()) {
    // Only plan and fact columns count; their periods are the same for every node.
    for (uint32_t column = TBdjData::kFirstColumnId; column <= model_.ColIdEnd(); ++column) {
        const int32_t kind = model_.GetColumnKind(column);
        if (kind != kColumnPlan && kind != kColumnFact) continue;
        ExportColumn& added = columns_.emplace_back(ExportColumn{kind, model_.GetPeriodRange(column), {}, 0});
        if (kind == kColumnFact) {
            // Needed for fact columns only, as TotalsOfNode looks up the previous year for no
            // other kind.
            added.yearBefore = added.period;
            added.yearBefore.start.AddYears(-1);
            added.yearBefore.end.AddYears(-1);
        }
        // Runs parallel to `columns_`: Visit relies on the same index meaning the same column in
        // both, so they must grow together.
        ids_.push_back(column);
    }
}

void CScanXML::FillPath(uint8_t level) {
    // Cleared first because the record is reused: without it a node at depth 1 written after one
    // at depth 3 would keep the deeper codes and names.
    rt::XClearRecord(table_);
    for (uint8_t i = 0; i <= level; ++i) {
        const std::string code = TrimmedName(records_[i].code);
        const std::string name = TrimmedName(records_[i].name);
        rt::XStrCopy(g_bdjXml.cd[i], code.c_str(), sizeof g_bdjXml.cd[i]);
        rt::XStrCopy(g_bdjXml.nm[i], name.c_str(), sizeof g_bdjXml.nm[i]);
        rt::XStrCopy(g_bdjXml.st[i], (code + "." + name).c_str(), sizeof g_bdjXml.st[i]);
    }
}

void CScanXML::Visit(uint8_t level, const TFullBdjRec& record) {
    // A failed insert does not stop the walk itself, so the remaining nodes are passed over here.
    if (failed_ || level >= kPrescanLevels) return;
    const uint32_t key = keys_[level];
    if (!model_.HasKey(key)) return;
    for (size_t i = 0; i < ids_.size(); ++i) columns_[i].sum = model_.GetSum1(ids_[i], key);
    // Two keys serve one node: the ancestry key found this year's sums in the model, the forward
    // key finds the previous year's facts.
    const NodeTotals totals = TotalsOfNode(columns_, previous_, forwardKeys_[level], record.kind == 2);
    if (totals.empty()) return;
    FillPath(level);
    for (const auto& [start, sums] : totals) {
        // The scale brings the model's sums back to the 6 decimals of stored amounts: with 2
        // decimals it is 10000, and 12345 is written as 123450000.
        g_bdjXml.plan = sums.plan * scale_;
        g_bdjXml.fact = sums.fact * scale_;
        g_bdjXml.factO = sums.previousFact * scale_;
        g_bdjXml.delt = (sums.plan - sums.fact) * scale_;
        g_bdjXml.year = static_cast<int16_t>(sums.period.start.Year());
        g_bdjXml.monthB = sums.period.start.GetDateNum();
        g_bdjXml.monthE = sums.period.end.GetDateNum();
        // FillPath has cleared the whole record, so the station's key is put in again; the cast
        // keeps its 32 bits.
        g_bdjXml.rcd = static_cast<int32_t>(exportKey_);
        if (rt::XInsert(table_) == 0) {
            failed_ = true;
            return;
        }
    }
}

// Shifts copies of the run's dates, leaving the members as they are. When the loader fails the map
// stays empty and the export goes on with zeros for the previous year.
PreviousFacts BudgetScanRun::LoadPreviousYear() const {
    PreviousFacts previous;
    TDateRec start = start_;
    TDateRec end = end_;
    start.AddYears(-1);
    end.AddYears(-1);
    BudgetDataLoader loader(budget_);
    if (loader.BdjRead(start, end, budget_) && loader.LoadAll()) {
        const auto [first, last] = loader.FactRange(0);
        for (auto fact = first; fact != last; ++fact)
            previous.insert({fact->first, {fact->second.periodStart, fact->second.amount}});
    }
    return previous;
}

bool BudgetScanRun::Run() {
    const uint32_t station = rt::XGetStation();
    // The key depends on the station number alone, so a later run finds the rows of an earlier
    // one. The number is folded as two ids, upper half first: 0x00010002 gives 1, then 2.
    exportKey_ = CrcKeyPair(~0U, station >> 16, station & 0xFFFFU);
    const PreviousFacts previous = LoadPreviousYear();
    TheBdjDataCache().Clear();

    // Declared before the transaction and so destroyed after it: the table is closed only when the
    // transaction object is gone.
    ExportTable open;
    TableDescr* table = &g_bdjXmlTable;
    if (!open.Open()) return false;
    rt::TableTransaction transaction(table);
    if (!transaction.IsOpen() || rt::XSetIndex(table, kKeyIndex, __FILE_NAME__, __LINE__) == 0) return false;
    // The key must be in the record before the range is set, as the range on the first index field
    // takes its value from there.
    g_bdjXml.rcd = static_cast<int32_t>(exportKey_);
    // The range answers 0 when it holds no row as well as when it cannot be set: without it the
    // table must show no row, or other stations' rows would be taken for this one's.
    // A range that holds rows deletes some, or the new rows would go in beside the old.
    if (rt::XRange(table, 1, __FILE_NAME__, __LINE__) != 0) {
        if (rt::XDeleteAll(table) <= 0) return obligations::Saved(false);
    } else if (rt::YSize(table) != 0) {
        return false;
    }
    // Lifts the restriction to the old rows before the walk inserts the new ones.
    rt::XRange(table, 0, __FILE_NAME__, __LINE__);

    LevelArray keys{};
    LevelArray ids{};
    LevelArray forwardKeys{};
    CRecStackForm::Records records;
    CCrcPrescanForm keyForm(keys);
    CRecStackForm recordForm(records);
    CRcdForm idForm(ids);
    CCrcFPrescanForm forwardForm(forwardKeys);
    CScanXML rows(exportKey_, model_, keys, forwardKeys, records, previous, table);
    // The row writer stands last because it reads what the others store for the same node; placed
    // earlier, it would pair a node with the key and record of the one visited before it.
    tree_.WalkSlice({&keyForm, &recordForm, &idForm, &forwardForm, &rows}, tree_.FullSlice());
    // The commit is tried only when every insert succeeded; after a failed one the short circuit
    // skips it and the run answers as not saved.
    return obligations::Saved(!rows.Failed() && transaction.Commit() != 0);
}

}  // namespace velta::budget
