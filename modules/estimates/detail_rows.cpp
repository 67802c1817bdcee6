/*
 * Loads a document's working rows into grid 1 and reads their sums back for totals and checks. The
 * query's result fields are those of the working-row table, so moving through the data set refills
 * the one buffer g_kshTmpD, from which the sums are then read. Refresh has to succeed before there
 * are rows; until then reading gives empty values.
 */
#include "detail_rows.h"

#include <cstdlib>
#include <cstring>

#include "detail_filters.h"
#include "estimate_tables.h"
#include "module_fields.h"
#include "row_sum_fields.h"
#include "typed_sum.h"
#include "velta/abi/procs/maltorn_boxes.h"
#include "velta/boxes.h"
#include "velta/controls.h"
#include "velta/tables.h"
#include "window_statements.h"

namespace velta::estimates {

namespace {

// Tests the KEKV of the row now in the working-row buffer, so it must run after the move to that
// row. A failed query or a missing row counts as no parent.
bool HasParentKekv() {
    int32_t parent = 0;
    MeroFD kekvField = DataField("KshTmpD_KEKVRcd", &g_kshTmpD.kekvRcd, kTypeInt32);
    MeroFD parentField = DataField("PayEKRcdPar", &parent, kTypeInt32);
    obligations::NamedQuery query(sql::kParentKekv, {&kekvField}, {&parentField});
    return query.Run() && query.Next() && parent != 0;
}

}  // namespace

bool DetailRows::Refresh(MeroBFrame* frame, uint8_t type) {
    type_ = type;
    MeroFD typeField = DataField("prmKshTypDoc", &type_, kTypeInt32);
    auto query = std::make_unique<obligations::NamedQuery>(
        sql::kGridRows,
        std::initializer_list<MeroFD*>{&g_prmKshStation, &typeField, &g_prmKshDocRcd, &g_prmKshKEKV, &g_prmKshKPKV,
                                       &g_prmKshOrg, &g_prmKshKDB, &g_prmKshKEKVDop},
        std::initializer_list<MeroFD*>{});
    for (MeroFD* const* field = g_kshTmpDTable.fields; *field != nullptr; ++field) query->Results().Add(*field);
    // The grid lets go of the old data set before the query that owns it is destroyed.
    rt::XBindGrid(frame, kRowsGrid, nullptr);
    query_.reset();
    // On failure the grid stays unbound and Rows() returns null, as the old query is already gone.
    if (!query->Run()) return false;
    query_ = std::move(query);
    rt::XBindGrid(frame, kRowsGrid, query_->DataSet());
    rt::XTop(query_->DataSet());
    return true;
}

void DetailRows::Close() { query_.reset(); }

TableDescr* DetailRows::Rows() { return query_ ? query_->DataSet() : nullptr; }

void DetailRows::Read(Values& values) {
    values = {};
    std::vector<bool> child;
    if (TableDescr* rows = Rows(); rows != nullptr) {
        // The grid's current row stays current, and in the row buffer.
        const int64_t current = rt::XBookmark(rows);
        void* buffer = rt::XSaveRecBuf(rows);
        rt::XTop(rows);
        while (rt::XNext(rows) != 0) {
            SumRow sums;
            ReadRowSums(sums);
            values.sums.emplace_back();
            std::memcpy(values.sums.back().data(), sums, sizeof sums);
            child.push_back(HasParentKekv());
            values.lines.push_back(g_kshTmpD.parRcd);
        }
        rt::XGotoBookmark(rows, current);
        // Restored after the jump to the bookmark, so that the buffer ends with its contents from
        // before the walk, including anything not yet stored.
        if (buffer != nullptr) rt::XRestRecBuf(rows, buffer);
        std::free(buffer);
    }
    // The rows point into sums, so they are built only once sums is full; growing the vector
    // during the walk would move the arrays and leave the pointers dangling.
    for (size_t i = 0; i < values.sums.size(); ++i) values.rows.push_back({values.sums[i].data(), child[i]});
}

// Read puts the grid's position and the buffer back, so totals can be taken while a row is being
// edited.
std::vector<int64_t> DetailRows::Totals() {
    Values values;
    Read(values);
    return ColumnTotals(values.rows, kSumColumns);
}

// The column is recognised by the name of the field the grid control yields, so kRowSumNames must
// keep the order of the sum columns.
int EditedSumColumn(MeroBFrame* frame) {
    const MeroFD* field = rt::XCtlFD(frame, kRowsGrid);
    if (field == nullptr || field->name == nullptr) return -1;
    for (int column = 0; column < kSumColumns; ++column)
        if (std::strcmp(field->name, kRowSumNames[column]) == 0) return column;
    return -1;
}

int TypedSumColumn(MeroBFrame* frame) {
    const int column = EditedSumColumn(frame);
    // Columns outside the sums give -1 and their cell is left as typed.
    if (column >= 0) obligations::RoundTypedSum(rt::XCtlFD(frame, kRowsGrid));
    return column;
}

// The save runs only after the user answers yes, and its result becomes the answer.
bool SavedForCards(bool modified, bool (*save)()) {
    if (!modified) return true;
    return rt::XQueryBoxStr("Внимание!",
                            "Для разнесения аналитических карточек необходимо сохранить документ! Сохранить?", 0,
                            0) == decl::maltorn::kAnswerYes &&
           save();
}

// The months fill the first 12 places, the year goes to index 12 and the total to index 13;
// WriteRowSums relies on the same layout.
void ColumnsOf(const RowSums& from, SumRow& sums) {
    std::memcpy(sums, from.month, sizeof from.month);
    sums[kMonths] = from.year;
    sums[kMonths + 1] = from.total;
}

void ReadRowSums(SumRow& sums) { ColumnsOf(g_kshTmpD.sums, sums); }

void WriteRowSums(const SumRow& sums) {
    std::memcpy(g_kshTmpD.sums.month, sums, sizeof g_kshTmpD.sums.month);
    g_kshTmpD.sums.year = sums[kMonths];
    g_kshTmpD.sums.total = sums[kMonths + 1];
}

}  // namespace velta::estimates
