// TestQuilmarRoutines' procedures over the budget report engine.
#include <cstring>
#include <iterator>
#include <memory>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "budget_data.h"
#include "budget_tables.h"
#include "obligation_tables.h"
#include "report_engine.h"
#include "report_routines.h"
#include "velta/abi/procs/quentar.h"
#include "velta/fields.h"
#include "velta/proc.h"
#include "velta/tables.h"
#include "velta/text.h"

namespace velta::test_quilmar {

namespace test_quilmar_report = decl::test_quilmar_report;
namespace bdj = budget;

namespace {

// The rows of a data set; with `keys`, the BdjCh_Rcd of each in the current index's order.
void LocalRows(TableDescr* rows, int32_t* count, int32_t* keys, int32_t width, int64_t* total = nullptr) {
    *count = -1;
    // A null table leaves the count at -1, so a statement that did not run stays distinct from one
    // that ran and gave 0 rows.
    if (rows == nullptr) return;
    *count = 0;
    // Either field may be missing from the table; its part is then skipped and the rows are still
    // counted. The storage pointers are taken once, and each XNext puts the current row's values
    // behind them.
    const MeroFD* key = obligations::FieldOf(*rows, "BdjCh_Rcd");
    const MeroFD* amount = obligations::FieldOf(*rows, "BdjP_Sm");
    rt::XTop(rows);
    while (rt::XNext(rows) != 0) {
        // Keys past `width` are dropped while the count goes on, so *count can exceed the number
        // of keys written: 7 rows with a width of 5 give 5 keys and a count of 7.
        if (keys != nullptr && *count < width && key != nullptr)
            keys[*count] = *static_cast<const int32_t*>(key->storage);
        // Adds to what *total already holds; the caller zeroes it first.
        if (total != nullptr && amount != nullptr) *total += *static_cast<const int64_t*>(amount->storage);
        ++*count;
    }
}

}  // namespace

int32_t ReportEngine(const test_quilmar_report::ReportRequest* request, test_quilmar_report::ReportView* out) {
    *out = {};
    bdj::CBldBdjTreeAndCrc32 engine;
    engine.LoadBudget(nullptr, request->budget, request->sumsOnly);
    out->structure = engine.Structure();
    for (const auto& [key, column] : engine.Columns()) {
        // Columns beyond the view's 64 are left out, and `count` then stays at 64.
        if (out->count == static_cast<int32_t>(std::size(out->columns))) break;
        test_quilmar_report::ReportColumnView& view = out->columns[out->count++];
        view = {
            key.start, key.kind, key.line, column.id, column.period.start.GetDateNum(), column.period.end.GetDateNum(),
            {}};
        rt::XStrCopy(view.caption, column.caption.c_str(), sizeof view.caption);
    }
    for (size_t i = 0; i < std::size(request->dates); ++i) {
        // A fresh period for each date, so that a date without a match can't show the bounds found
        // for the date before it.
        bdj::TPeriod period;
        out->found[i] = engine.FindPeriod(request->dates[i], &period);
        out->foundFrom[i] = period.start.GetDateNum();
        out->foundTo[i] = period.end.GetDateNum();
    }
    for (size_t i = 0; i < std::size(request->accounts); ++i)
        out->accountLines[i] = engine.FindRowByAccount(request->accounts[i].account, request->accounts[i].side);
    out->filterView = engine.CurrentFilterView();
    out->marks = static_cast<int32_t>(engine.Marks().size());
    for (size_t i = 0; i < std::size(request->rows); ++i)
        out->filter[i] = engine.FilterRow(request->rows[i].pathKey, request->rows[i].type);
    // Comes last because it builds the columns again; everything above has by then been answered
    // from the columns LoadBudget left.
    out->rebuilt = engine.BuildPeriodColumns() ? 1 : 0;
    return 1;
}

int32_t ReportSums(test_quilmar_report::SumsRequest* request) {
    bdj::CBldBdjTreeAndCrc32 engine;
    engine.LoadBudget(nullptr, request->budget, 1);
    std::vector<bdj::PostingRow> postings;
    // postingCount must be at most 6, the size of `postings`, since the loop relies on it alone.
    for (int32_t i = 0; i < request->postingCount; ++i) {
        const test_quilmar_report::SumsRequest::Posting& p = request->postings[i];
        postings.push_back(
            {p.date, p.amount, p.currency, p.rate, p.debitItem, p.creditItem, p.debitLine, p.creditLine});
    }
    bdj::PostingItemPaths items;
    // Item 0 marks an unused slot. If an item is given twice, the later pathKey replaces the
    // earlier one.
    for (const test_quilmar_report::SumsRequest::Item& item : request->items)
        if (item.item != 0) items[item.item] = item.pathKey;
    engine.AccumulateSums(postings, items);
    for (test_quilmar_report::SumsRequest::Cell& cell : request->cells)
        cell.sum = engine.GetCellSum(bdj::ReportCellKey(cell.pathKey, cell.kind, cell.period, cell.line));
    return 1;
}

int32_t ReportClear(int32_t budget, void (*between)(void*), void* context) {
    bdj::CBldBdjTreeAndCrc32 engine;
    engine.ClearReportTables(budget);
    // The engine is still alive here, so the callback sees the tables after the clear but before
    // the engine's destructor has run.
    between(context);
    return 1;
}

int32_t ReportPlanLines(int32_t budget, int32_t line, int32_t* lines, int32_t* balances, int32_t* keys, int32_t width,
                        int64_t* planTotal) {
    bdj::CBldBdjTreeAndCrc32 engine;
    engine.LoadBudget(nullptr, budget, 1);
    engine.LoadPlanSums(line);
    *planTotal = 0;
    // LocalRows sets both row counts itself but only adds to the total, hence the zeroing just
    // before. The balances below are counted only, with no keys or total taken.
    LocalRows(engine.PlanLines(), lines, keys, width, planTotal);
    LocalRows(engine.PlanBalances(), balances, nullptr, 0);
    return 1;
}

int32_t ReportPostings(test_quilmar_report::PostingsRequest* request) {
    bdj::CBldBdjTreeAndCrc32 engine;
    engine.LoadBudget(nullptr, request->budget, 1);
    // Either loader leaves its rows behind Postings(), so the row count below is taken the same
    // way in both modes.
    if (request->compact != 0)
        engine.LoadFactSums();
    else
        engine.LoadPostings();
    LocalRows(engine.Postings(), &request->postings, nullptr, 0);
    LocalRows(engine.PostingItems(), &request->items, nullptr, 0);
    for (test_quilmar_report::PostingsRequest::Mapping& m : request->mappings) {
        // A zero pathKey marks an unused slot, whose `mapped` keeps the value the caller put
        // there.
        if (m.pathKey == 0) continue;
        // MapPostingItems takes a list of owners; each mapping here passes a list of one.
        const int64_t owners[] = {m.owner};
        m.mapped = static_cast<int32_t>(engine.MapPostingItems(m.level, owners, m.element, m.pathKey).size());
    }
    if (request->compact != 0 && engine.Postings() != nullptr) {
        // `row` refers to the engine's own record, which every XNext refills, so it is bound once
        // and copied out after each move.
        const bdj::CompactPostingRecord& row = engine.CompactPosting();
        rt::XTop(engine.Postings());
        for (test_quilmar_report::PostingsRequest::CompactRow& out : request->compactRows) {
            // With fewer than 6 rows the remaining slots keep the caller's contents; rows past the
            // sixth are not read.
            if (rt::XNext(engine.Postings()) == 0) break;
            out = {row.date, row.account, row.item, row.amount, row.line};
        }
    }
    // Works on the engine's own postings and item paths, unlike ReportSums, which passes both in.
    // It follows the mapping loop so that the items mapped there already have their paths when the
    // amounts are added.
    engine.AccumulateSums();
    for (test_quilmar_report::PostingsRequest::ItemPath& path : request->itemPaths)
        if (path.item != 0) path.pathKey = engine.FindRowByKey(path.item);
    for (test_quilmar_report::SumsRequest::Cell& cell : request->cells)
        cell.sum = engine.GetCellSum(bdj::ReportCellKey(cell.pathKey, cell.kind, cell.period, cell.line));
    return 1;
}

int32_t ReportFill(int32_t budget, const test_quilmar_report::FactCell* facts, int32_t count, int32_t* levels,
                   int32_t* listed, void (*between)(void*), void* context) {
    constexpr int32_t kQuarter = 102;
    constexpr int32_t kMonths = 101;
    // Declared before the engine so that it is destroyed after it: the engine gets only a raw
    // pointer to the model. With no facts it stays null, as in the other routines.
    std::unique_ptr<bdj::TBdjData> model;
    if (count > 0) model = std::make_unique<bdj::TBdjData>(kQuarter, kMonths);
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t column = model->RegisterColumn(facts[i].period, bdj::kColumnFact);
        model->AddSum(column, facts[i].rowKey, facts[i].amount, bdj::kCellSet);
    }
    bdj::CBldBdjTreeAndCrc32 engine;
    engine.LoadBudget(model.get(), budget, 0);
    // The answer is kept in a local because `between` has to run after the fill and before the
    // engine's destructor.
    const int32_t filled = engine.FillReportSums(false) ? 1 : 0;
    *levels = engine.LevelCount();
    *listed = static_cast<int32_t>(engine.RowList().size());
    between(context);
    return filled;
}

int32_t ReportWalk(int32_t budget, int32_t* counts) {
    bdj::CBldBdjTreeAndCrc32 engine;
    engine.LoadBudget(nullptr, budget, 1);
    engine.BuildAnalyticsUnion(true);
    TableDescr* target = rt::DmFindFD(&bdj::g_bdjRepExTable, "WalkTarget");
    // Without the work table the routine answers 0 and leaves `counts` untouched.
    if (target == nullptr || rt::XOpen(target, 0) == 0) return 0;
    rt::XDefineIndex(target, 5, "BdjR_TreeLev,BdjR_CRCPRcd");
    rt::XSelectIndex(target, 5);
    int32_t calls = 0;
    // The lambda captures nothing; its counter travels through the void* argument, which is &calls
    // in every walk.
    const bdj::CBldBdjTreeAndCrc32::RowCallback count = [](void* argument, std::span<const int64_t>) {
        ++*static_cast<int32_t*>(argument);
    };
    engine.WalkReportRows(0, 1, target, count, &calls, false, nullptr);
    counts[0] = static_cast<int32_t>(rt::YRecCount(target));
    // Repeats the first walk without emptying the target, so counts[1] against counts[0] shows
    // whether walking again adds rows.
    engine.WalkReportRows(0, 1, target, count, &calls, false, nullptr);
    counts[1] = static_cast<int32_t>(rt::YRecCount(target));
    // Index 5 sorts by level first and only level 1 has been walked, so this loads a level 1 row
    // into g_bdjRepEx; its crcRcd is the parent for the next walk.
    rt::XTop(target);
    rt::XNext(target);
    engine.WalkReportRows(static_cast<uint32_t>(bdj::g_bdjRepEx.crcRcd), 2, target, count, &calls, false, nullptr);
    // Still includes the level 1 rows, as the target has not been emptied yet.
    counts[2] = static_cast<int32_t>(rt::YRecCount(target));
    rt::XDeleteAll(target);
    engine.WalkReportRows(0, 1, target, count, &calls, true, nullptr);
    counts[3] = static_cast<int32_t>(rt::YRecCount(target));
    // Sums the callbacks of all four walks, since `calls` is never reset.
    counts[4] = calls;
    rt::XClose(target);
    rt::DmFreeBase(target);
    return 1;
}

int32_t ReportMarks(int32_t budget, int32_t* marked) {
    static rt::Proxy<decl::quentar::s_IsRecordMarkedAbs_> s_IsRecordMarkedAbs_;
    bdj::CBldBdjTreeAndCrc32 engine;
    engine.LoadBudget(nullptr, budget, 0);
    engine.FillReportTree();
    TableDescr* base = engine.ReportBase();
    const std::vector<bdj::ReportRow>& rows = engine.RowList();
    // The steps below use rows 0, 1 and 2 of the list; with fewer rows the answer is 0 and
    // `marked` is not written.
    if (base == nullptr || rows.size() < 3) return 0;
    // Rescans the whole base each time, looking up each row's crcRcd in kMarkSet, and so moves the
    // base's current row.
    const auto count = [&] {
        int32_t marks = 0;
        rt::XTop(base);
        while (rt::XNext(base) != 0)
            if (s_IsRecordMarkedAbs_(bdj::CBldBdjTreeAndCrc32::kMarkSet, bdj::g_bdjRepEx.crcRcd) != 0) ++marks;
        return marks;
    };
    engine.MarkAncestors(rows[1].pathKey, 1);
    marked[0] = count();
    // Marks are not cleared between steps, so this count includes those set for the first row's
    // ancestors.
    engine.MarkAncestors(rows[2].pathKey, 1);
    marked[1] = count();
    engine.MarkSubtree(rows[0].pathKey, 1);
    marked[2] = count();
    engine.MarkSubtree(rows[0].pathKey, 0);
    marked[3] = count();
    return 1;
}

int32_t FilterOutline(int32_t budget, const char* steps, char* out, uint32_t size) {
    bdj::CBldBdjTreeAndCrc32 engine;
    engine.LoadBudget(nullptr, budget, 0);
    // The steps run between the opened and closing events, so the outline is asked only while the
    // form counts as open.
    engine.OnEvent(kEventOpened, 0);
    uint8_t key[decl::kavune::kOutlineKeyBytes] = {};
    decl::kavune::OutlineNode node{key, 0, 1};
    std::string written;
    std::istringstream all{std::string(steps)};
    std::string step;
    // "3 1;4 2" gives two steps: message 3 at level 1, then message 4 at level 2. A trailing ";"
    // adds no step, while an empty one in the middle runs as message 0 at level 0.
    while (std::getline(all, step, ';')) {
        std::istringstream words(step);
        int message = 0;
        int level = 0;
        words >> message >> level;
        node.level = static_cast<uint16_t>(level);
        // Reset for each step; otherwise a caption from an earlier step would be written again for
        // one that gives none.
        node.caption = nullptr;
        written += std::to_string(engine.FilterOutline(message, &node));
        if (node.caption != nullptr) written += std::string(" ") + node.caption;
        written += "\n";
    }
    engine.OnEvent(kEventClosing, 0);
    rt::XStrCopy(out, written.c_str(), size - 1);
    return 1;
}

int32_t ReportMatch(int32_t budget) {
    bdj::CBldBdjTreeAndCrc32 engine(nullptr, budget);
    // Set before Build, which does the matching that UnmatchedPlans reports on.
    engine.SetMatchingMode();
    engine.Build();
    return static_cast<int32_t>(engine.UnmatchedPlans().size());
}

int32_t ReportCells(int32_t budget, test_quilmar_report::CellSink* sink, void* context) {
    bdj::CBldBdjTreeAndCrc32 engine;
    engine.LoadBudget(nullptr, budget, 1);
    engine.Build();
    engine.AccumulateSums();
    for (const auto& [key, amount] : engine.Sums())
        sink(context, static_cast<uint32_t>(key >> 32), static_cast<uint16_t>(key >> 8), static_cast<uint8_t>(key),
             amount);
    return 1;
}

int32_t ReportEngineNames(char* first, char* second, int32_t width) {
    const bdj::CBldBdjTreeAndCrc32 one;
    rt::XStrCopy(first, one.NumberedName("qwBdjStrSch").c_str(), static_cast<size_t>(width));
    // The first engine is still alive here, so the two names come from engines that exist side by
    // side.
    const bdj::CBldBdjTreeAndCrc32 two;
    rt::XStrCopy(second, two.NumberedName("qwBdjStrSch").c_str(), static_cast<size_t>(width));
    return 1;
}

}  // namespace velta::test_quilmar
