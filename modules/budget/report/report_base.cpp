// The report engine's work base of report rows and the filling of the workstation's report tables.
#include <string_view>

#include "amount_scale.h"
#include "budget_data.h"
#include "budget_tables.h"
#include "bulk_load.h"
#include "column_tables.h"
#include "obligation_tables.h"
#include "report_bulk.h"
#include "report_engine.h"
#include "velta/abi/procs/kavune.h"
#include "velta/dates.h"
#include "velta/fields.h"
#include "velta/procs/maltorn.h"
#include "velta/query.h"
#include "velta/tables.h"
#include "velta/text.h"
#include "work_base.h"

namespace velta::budget {

namespace {

constexpr const char* kReportBase = "m_BdjRepEx";
constexpr const char* kSumsBase = "tBdjRepSm";

// The engine whose report base the record filter is installed on.
const CBldBdjTreeAndCrc32* g_filtering = nullptr;

// The handler receives no engine, so it asks the one in g_filtering. Commands other than the row
// filter get 0, and a row is shown unless the engine rejects it.
int ReportRowFilterProc(TableDescr* /*table*/, int command, int /*flag*/) {
    if (command != kHandlerRowFilter || g_filtering == nullptr) return 0;
    return g_filtering->FilterRecord() == decl::kavune::kListEntryRejected ? kRowSkipped : kRowShown;
}

// Returns a view into the argument's characters, so the argument must outlive it. A name of blanks
// only gives an empty view.
std::string_view TrimmedName(std::string_view name) {
    constexpr std::string_view kBlanks = " \t\r\n";
    const size_t first = name.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    return name.substr(first, name.find_last_not_of(kBlanks) - first + 1);
}

}  // namespace

bool CBldBdjTreeAndCrc32::OpenReportBase(bool build) {
    CloseReportBase();
    reportBase_ = OpenWorkBase(&g_bdjRepExTable, NumberedName(kReportBase));
    if (reportBase_ == nullptr) return false;
    // Index 2 keeps the children of one parent together, ordered by code and name, which is what
    // the outline walks. Index 3 finds any child of a parent, and index 4 a row by its path key.
    // The filter form relies on these numbers and on the order of the fields.
    const std::pair<uint32_t, const char*> indexes[] = {{1, "BdjR_Typ,BdjR_CRCRcd,BdjR_CRCPRcd"},
                                                        {2, "BdjR_Typ,BdjR_TreeLev,BdjR_CRCPRcd,BdjR_Cd,BdjR_Nm "},
                                                        {3, "BdjR_Typ,BdjR_CRCPRcd"},
                                                        {4, "BdjR_Typ,BdjR_CRCRcd"}};
    for (const auto& [number, fields] : indexes)
        if (rt::XHasIndex(reportBase_, number) == 0) rt::XDefineIndex(reportBase_, number, fields);
    if (build) Build();
    return true;
}

void CBldBdjTreeAndCrc32::CloseReportBase() {
    FreeWorkBase(reportBase_);
    reportBase_ = nullptr;
}

bool CBldBdjTreeAndCrc32::InsertReportRow(const ReportRow& row) {
    if (reportBase_ == nullptr) return false;
    // Cleared first, since the buffer is shared and would otherwise carry values over from the row
    // handled before.
    g_bdjRepEx = {};
    g_bdjRepEx.station = static_cast<int32_t>(rt::XGetStation());
    g_bdjRepEx.bdjRcd = budget_;
    g_bdjRepEx.strRcd = structure_;
    g_bdjRepEx.crcRcd = static_cast<int32_t>(row.pathKey);
    g_bdjRepEx.crcPRcd = static_cast<int32_t>(row.parentKey);
    g_bdjRepEx.crcFLev = static_cast<int32_t>(row.firstLevelKey);
    g_bdjRepEx.fRcd = row.item;
    g_bdjRepEx.fOwn = row.parentGroup;
    rt::XStrCopy(g_bdjRepEx.cd, row.code.c_str(), sizeof g_bdjRepEx.cd);
    // Right-justified so that codes sort by value in index 2: padded with a blank, 9 comes before
    // 10.
    rt::XJustD(obligations::FieldOf(g_bdjRepExTable, "BdjR_Cd"), rt::kJustifyRight);
    rt::XStrCopy(g_bdjRepEx.nm, std::string(TrimmedName(row.name)).c_str(), sizeof g_bdjRepEx.nm);
    g_bdjRepEx.lev = row.level;
    g_bdjRepEx.treeLev = row.treeLevel;
    g_bdjRepEx.typ = row.type;
    g_bdjRepEx.sprId = row.kind;
    return rt::XInsert(reportBase_) != 0;
}

// With direct rows the row goes to the base at once. Otherwise it waits in rows_ until
// FillReportTree writes the whole batch.
void CBldBdjTreeAndCrc32::AddReportRow(const ReportRow& row) {
    if (directRows_ != 0)
        InsertReportRow(row);
    else
        rows_.push_back(row);
}

void CBldBdjTreeAndCrc32::FillReportTree() {
    if (directRows_ != 0) return;
    // Opening with true runs Build before the loop below goes through rows_.
    if (reportBase_ == nullptr) OpenReportBase(true);
    // A base that already has rows is left alone, so a repeated call does not insert the tree
    // twice.
    if (reportBase_ == nullptr || rt::YSize(reportBase_) != 0) return;
    BulkWrite write(reportBase_);
    if (!write.Open()) return;
    // A failed insert returns without Commit, so the base does not keep half a tree.
    for (const ReportRow& row : rows_)
        if (!InsertReportRow(row)) return;
    write.Commit();
}

int CBldBdjTreeAndCrc32::FilterRecord() const {
    return FilterRow(static_cast<uint32_t>(g_bdjRepEx.crcRcd), g_bdjRepEx.typ);
}

// Clears the station's report tables, then loads the rows and the sums. The sums are attempted
// even if the rows failed, and the answer is true only when both went in.
bool CBldBdjTreeAndCrc32::FillReportSums(bool rebuild) {
    ClearReportTables(0);
    if (reportBase_ == nullptr || rt::YSize(reportBase_) == 0) FillReportTree();
    if (reportBase_ == nullptr) return false;
    // The flat rows come from every tree row, so they are made before the filter hides any.
    if (flatRowsBuilt_ == 0 || rebuild) ComputeTreeLevels();
    if (filterOn_ != 0) {
        // The engine is set before the handler that needs it. Both are taken off right after the
        // load, so that later walks see every row again.
        g_filtering = this;
        rt::XSetHandler(reportBase_, &ReportRowFilterProc);
    }
    // The filter form may have left the base restricted to tree rows, and the flat rows have to be
    // loaded too.
    rt::XRange(reportBase_, 0, __FILE_NAME__, __LINE__);
    const bool rowsLoaded = DtBulkLoadAll(&g_bdjRepExTable, reportBase_);
    if (filterOn_ != 0) {
        rt::XSetHandler(reportBase_, nullptr);
        g_filtering = nullptr;
    }
    const bool sumsLoaded = WriteFactSums();
    sumsWritten_ = 1;
    return rowsLoaded && sumsLoaded;
}

// Every fact of the data model's first store, one row per column and row key, as a stored sum.
bool CBldBdjTreeAndCrc32::WriteFactSums() {
    TableDescr* sums = OpenWorkBase(&g_bdjRepSmTable, NumberedName(kSumsBase));
    if (sums == nullptr) return false;
    // Without a model the sums base is loaded as it is, and that still counts as success.
    bool written = true;
    if (model_ != nullptr) {
        const int64_t scale = AmountScale();
        const ColumnTables& columns = ModuleColumnTables();
        TBdjRows& store = model_->First();
        // Lives in this inner block so that its destructor clears the bulk flag before
        // FreeWorkBase releases the base below.
        BulkWrite write(sums);
        written = write.Open();
        for (const auto& [cell, amount] : store.Values()) {
            if (!written) break;
            const auto [column, rowKey] = cell;
            if (store.GetColumnKind(column) != kColumnFact) continue;
            const uint16_t start = store.GetColumnDate(column);
            const auto source = columns.sources.find(column);
            g_bdjRepSm = {};
            g_bdjRepSm.station = static_cast<int32_t>(rt::XGetStation());
            g_bdjRepSm.bdjRcd = budget_;
            g_bdjRepSm.strRcd = structure_;
            g_bdjRepSm.crcRcd = static_cast<int32_t>(rowKey);
            // A column without a date keeps both dates at 0; otherwise they span the month of its
            // date, so one in mid-March gives the 1st and the 31st.
            g_bdjRepSm.dtBeg = start != 0 ? rt::XMonthStart(start) : 0;
            g_bdjRepSm.dtEnd = start != 0 ? rt::XMonthEnd(start) : 0;
            g_bdjRepSm.smF = amount * scale;
            // A column missing from the source table is written with number 0.
            g_bdjRepSm.nppF = static_cast<int8_t>(source != columns.sources.end() ? source->second : 0);
            written = rt::XInsert(sums) != 0;
        }
        written = written && write.Commit();
    }
    // Loaded only if the inserts and the commit succeeded. The base is freed whatever the outcome.
    written = written && DtBulkLoadAll(&g_bdjRepSmTable, sums);
    FreeWorkBase(sums);
    return written;
}

}  // namespace velta::budget
