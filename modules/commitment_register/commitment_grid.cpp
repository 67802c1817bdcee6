/*
 * Feeds the commitments grid: one filter and one row buffer, shared by all grids here, are wrapped
 * in named fields that serve as the statement's parameters and columns. Opening a page resets the
 * filter and takes the current register day, then the period and accounting object are copied from
 * the task state. The grid reads each row into the buffer, where CurrentRow and the row's
 * commitment field find it. Marked rows are collected by moving the data set from bookmark to
 * bookmark.
 */
#include "commitment_grid.h"

#include "commitment_rows.h"
#include "obligation_tables.h"
#include "register_fields.h"
#include "statements.h"
#include "table_definition.h"
#include "task_state.h"
#include "velta/abi/procs/kavune.h"
#include "velta/abi/procs/quentar.h"
#include "velta/module.h"
#include "velta/procs/maltorn.h"
#include "velta/proxies.h"
#include "velta/tables.h"

namespace velta::ardelin {

CommitmentFilter g_filter;

namespace {

namespace ob = obligations;
namespace kavune = decl::kavune;
using ob::StoredField;

constexpr int32_t kTypeCode = 0x90301;

// A single buffer: it holds the row read last, so a reference from CurrentRow changes its content
// with the next read.
CommitmentRow g_row;

// Each field points into g_filter, so writing a member changes the parameter at once. The document
// must stay first, as DocumentFilterField takes it by position.
MeroFD g_filterFields[] = {
    StoredField("sFinPrmDocRcd", nullptr, &g_filter.document, ob::kInt32),
    StoredField("sFinPrmDatSpis", nullptr, &g_filter.writeOff, ob::kInt32),
    StoredField("sFinPrmPerRcd", nullptr, &g_filter.day, ob::kInt32),
    StoredField("sFinPrmTpCd", nullptr, &g_filter.typeCode, ob::kInt32),
    StoredField("sFinPrmFirmCd", nullptr, &g_filter.firm, ob::kInt32),
    StoredField("sFinPrmUsrCd", nullptr, &g_filter.user, ob::kInt32),
    StoredField("sFinPrmYear", nullptr, &g_filter.year, ob::kInt16),
    StoredField("sFinPrmOuRcd", nullptr, &g_filter.orgUnit, ob::kInt32),
    StoredField("sFinPrmDateBeg", nullptr, &g_filter.first, ob::kDate),
    StoredField("sFinPrmDateEnd", nullptr, &g_filter.last, ob::kDate),
};
// The order matters: ColumnsOf takes these fields by position, and entry 0 is also the row's key
// and the commitment field given to the editor.
MeroFD g_rowFields[] = {
    StoredField("RubRec_Rcd", nullptr, &g_row.rcd, ob::kInt32),
    StoredField("RubRec_DRcd", nullptr, &g_row.day, ob::kInt32),
    StoredField("RubRec_CdDoc", nullptr, &g_row.docCode, ob::kInt16),
    ob::TextField("RubRec_DcCd", nullptr, g_row.number),
    StoredField("RubRec_DtRub", nullptr, &g_row.date, ob::kDate),
    StoredField("RubRec_Err", nullptr, &g_row.err, ob::kInt8),
    StoredField("RubRec_Grp", nullptr, &g_row.group, ob::kInt32),
    StoredField("RubRec_GrpHd", nullptr, &g_row.groupHead, ob::kByte),
    StoredField("RubRec_Vc", nullptr, &g_row.vc, ob::kByte),
    StoredField("sFinRstDat", nullptr, &g_row.registerDate, ob::kDate),
};
MeroFD g_markField = StoredField("RUBREC_MB", nullptr, &g_row.mark, ob::kByte);
MeroFD g_linesField = ob::TextField("sFinRstShRz", nullptr, g_sums.obligationLines);

}  // namespace

// The name must match exactly, including case; an unknown one gives null.
MeroFD* FilterField(const char* name) {
    for (MeroFD& field : g_filterFields)
        if (std::string_view(field.name) == name) return &field;
    return nullptr;
}
MeroFD* DocumentFilterField() { return &g_filterFields[0]; }
MeroFD* RowCommitmentField() { return &g_rowFields[0]; }
const CommitmentRow& CurrentRow() { return g_row; }

// Returns the record numbers of the marked rows in the marker's order. With three marks `before`
// becomes 3; with none it becomes 0 and the current row is marked and returned, so the caller can
// tell a mark made here from the user's own.
std::vector<int32_t> MarkedCommitments(TableDescr* rows, uint32_t markSet, int* before) {
    namespace quentar = decl::quentar;
    static rt::Proxy<quentar::s_SizeMarker_> s_SizeMarker_;
    static rt::Proxy<quentar::s_MarkRecord_> s_MarkRecord_;
    static rt::Proxy<quentar::s_GetFirstMark_> s_GetFirstMark_;
    static rt::Proxy<quentar::s_GetNextMark_> s_GetNextMark_;
    std::vector<int32_t> marked;
    // Without a data set the count is 0, `before` is still filled, and the result is empty.
    const int count = rows != nullptr ? s_SizeMarker_(markSet, 2) : 0;
    if (before != nullptr) *before = count;
    if (rows == nullptr) return marked;
    if (count == 0) s_MarkRecord_(markSet, rows, 1, 0);
    const MeroFD* field = ob::FieldOf(*rows, "RubRec_Rcd");
    int64_t bookmark = 0;
    // Each step moves `rows` itself, so it is left away from where it stood. A bookmark that
    // cannot be reached is skipped, and the result may then be shorter than the count.
    for (int more = s_GetFirstMark_(markSet, &bookmark); more != 0 && field != nullptr;
         more = s_GetNextMark_(markSet, &bookmark))
        if (rt::XGotoBookmark(rows, bookmark) != 0) marked.push_back(*static_cast<const int32_t*>(field->storage));
    return marked;
}

// Must be called with the wanted register day current in RubD, since the day is taken from its
// buffer.
void OpenPageFilter() {
    const SystemInfo* info = maltorn::s_GetDornInfo_();
    // Assigning in place resets the values but keeps the addresses the filter fields point to.
    g_filter = {};
    g_filter.day = ob::g_rubD.rcd;
    g_filter.typeCode = kTypeCode;
    // Without system information the firm and user in the filter stay 0 and g_register keeps its
    // earlier values.
    if (info != nullptr) {
        g_filter.firm = static_cast<int32_t>(info->firm);
        g_filter.user = static_cast<int32_t>(info->user);
        g_register.site = static_cast<int32_t>(info->site);
        g_register.user = static_cast<int32_t>(info->user);
        g_register.firm = static_cast<int32_t>(info->firm);
    }
    // Comes after the reset above, which would otherwise wipe the year, accounting object and
    // dates.
    SetRubRecFilter();
}

// Copies only what depends on the task state, so it can be repeated after a change of period
// without losing the day or document.
void SetRubRecFilter() {
    g_filter.year = static_cast<int16_t>(g_taskState.year);
    g_filter.orgUnit = g_taskState.orgUnit;
    g_filter.first = g_taskState.periodFirst;
    g_filter.last = g_taskState.periodLast;
}

// The rows are read into the row's fields and the register's sums, never into RubRec's buffer, which
// a later write of RubRec would take for a whole record.
StatementGrid::Columns CommitmentGrid::ColumnsOf(Rows rows) {
    // Both kinds of grid share parameters and columns, and only the statement differs. The lists
    // are positional, so a field moved here must also move in both statements.
    return {rows == Rows::kDay ? sql::kDayCommitments : sql::kPeriodCommitments,
            {FilterField("sFinPrmDocRcd"), FilterField("sFinPrmPerRcd"), FilterField("sFinPrmOuRcd"),
             FilterField("sFinPrmDateBeg"), FilterField("sFinPrmDateEnd")},
            {&g_rowFields[0],
             &g_rowFields[1],
             &g_rowFields[2],
             &g_rowFields[3],
             &g_rowFields[4],
             &g_rowFields[5],
             &g_rowFields[6],
             &g_rowFields[7],
             &g_rowFields[8],
             &g_rowFields[9],
             SumField("sFinRstSm"),
             SumField("sFinRstSmIn"),
             SumField("sFinRstSmOut"),
             SumField("sFinRstSmPrFn"),
             SumField("sFinRstSmPaid"),
             SumField("sFinRstSmPRest"),
             SumField("sFinRstSmAnl"),
             SumField("sFinRstSmARest"),
             &g_linesField,
             &g_markField},
            &g_rowFields[0],
            "RubRec",
            RubRecReadRow,
            nullptr};
}

CommitmentGrid::CommitmentGrid(GridRecord& record, Rows rows) : grid_(record, ColumnsOf(rows)) {}

// The statement reads the row for its commitment alone, so the other rows are not read again.
void CommitmentGrid::RefreshRow() { grid_.RefreshRow(&g_filter.document); }

}  // namespace velta::ardelin
