// The full-budget window's save: its header row and its receivers' placements.
#include <initializer_list>
#include <memory>

#include "Quilmar_statements.h"
#include "amount_scale.h"
#include "budget_tables.h"
#include "data_cache.h"
#include "full_bdj.h"
#include "named_query.h"
#include "obligation_tables.h"
#include "record_guards.h"
#include "velta/proc.h"
#include "velta/procs/maltorn_tables.h"
#include "velta/source_file.h"
#include "velta/tables.h"
#include "velta/text.h"

namespace velta::budget {

namespace {

using obligations::FieldOf;
using obligations::NamedQuery;
using obligations::Statement;

constexpr Statement kInsertHeader = sql::Named("pBdjS");
constexpr Statement kUpdateHeader = sql::Under("pBdjS", "pBdjSUpdate");
constexpr Statement kErasePlacements = sql::Named("RcvParamEra");
constexpr Statement kInsertPlacement = sql::Named("pQwrPlace");
constexpr int32_t kSavedPlace = 1;
constexpr int32_t kTextSize = 255;

MeroFD* BdjField(const char* name) { return FieldOf(g_bdjTable, name); }

}  // namespace

void CFullBdj::SetNumberAndAddition(const char* number, const char* addition) {
    headerFields_.SetNumberAndAddition(number, addition);
}

// Fills Bdj's record buffer and runs the insert or the update over the same fields in the same
// order. The values must be in the buffer before Run. They overwrite what it held, so a caller
// that needs the old contents has to keep them, as SaveBudget does with its guard.
bool CFullBdj::WriteHeader(int32_t number, bool inserting) {
    g_bdj.rcd = number;
    g_bdj.strRcd = structure_;
    g_bdj.jrn = journal_;
    g_bdj.datStart = periodStart_.GetDateNum();
    g_bdj.datEnd = periodEnd_.GetDateNum();
    rt::XStrCopy(g_bdj.nmr, headerFields_.Number().c_str(), kTextSize);
    rt::XStrCopy(g_bdj.add, headerFields_.Addition().c_str(), kTextSize);
    g_bdj.tmpl = template_;
    g_bdj.co = respCentre_;
    g_bdj.cntr = controlBudget_;
    NamedQuery header(inserting ? kInsertHeader : kUpdateHeader, {}, {});
    for (const char* field : {"Bdj_Rcd", "BdjStr_Rcd", "Bdj_Jrn", "Bdj_DatStart", "Bdj_DatEnd", "Bdj_Nmr", "Bdj_Add",
                              "Bdj_Tmpl", "Bdj_CO", "Bdj_Cntr"})
        header.Params().Add(BdjField(field));
    return header.Run(rt::StatementUse::kChangesRows);
}

// Replaces the stored placements as a whole: the old rows are erased first, so a receiver no
// longer placed leaves none behind. A failure midway returns false with the erase already run, so
// this belongs inside a transaction, which SaveBudget then does not commit.
bool CFullBdj::WritePlacements(int32_t number) {
    g_bdj.rcd = number;
    if (!NamedQuery(kErasePlacements, {BdjField("Bdj_Rcd")}, {}).Run(rt::StatementUse::kChangesRows)) return false;
    LocFDLong receiver("BdjSR_Rcv");
    LocFDLong place("BdjSR_Place");
    LocFDLong analytic("BdjPR_AnlRcd");
    FldRef_SetLong(FldRef{&place}, kSavedPlace);
    for (const auto& [receiverKind, placement] : placements_) {
        // With receiver 5 at {1, 77} and receiver 6 at {0, 77}, one row is written, for receiver 5
        // with analytic 77.
        if (placement.first != kSavedPlace) continue;
        FldRef_SetLong(FldRef{&receiver}, receiverKind);
        FldRef_SetLong(FldRef{&analytic}, placement.second);
        NamedQuery insert(kInsertPlacement, {BdjField("Bdj_Rcd"), receiver.GetFD(), place.GetFD(), analytic.GetFD()},
                          {});
        if (!insert.Run(rt::StatementUse::kChangesRows)) return false;
    }
    return true;
}

// Pushes the plan cells of the first store onto the undo stack, each as an edit whose new sum is
// the amount the cell already has.
void CFullBdj::QueueNewBudgetCells() {
    // The model holds the cells in the accounting currency's decimals, as the records do.
    const int32_t decimals = AccountingDecimals();
    data_.First().CollectCells(
        [&](uint16_t date, uint32_t rowKey, int64_t value) {
            CObjUPrm params(decimals);
            params.rowKey = rowKey;
            params.SetNewSum(value);
            // The column must be set before the commit kind below, which is looked up by it.
            params.columnId = data_.FindPeriodByDate(date);
            params.note = CellNote(params.CellKeyOf());
            params.commitKind = data_.First().GetColumnKind(params.columnId);
            undo_->Push(std::make_unique<CBdjFullDSREdtUndo<CFullBdj>>(*this, params));
        },
        kSlotPlan);
}

// The window's own state changes only after the commit, so a save that fails leaves budget_ and
// newBudget_ as they were, and the next attempt again chooses rightly between insert and update.
bool CFullBdj::SaveBudget() {
    static rt::Proxy<decl::maltorn::s_InsertRecordPrm_> s_InsertRecordPrm_;
    // The statements bind Bdj's record buffer, which holds the caller's current budget.
    const RecBufGuard keepCurrent(&g_bdjTable);
    // Declared after the guard and therefore destroyed before it: the record buffer gets its old
    // contents back only once the transaction object is gone.
    rt::TableTransaction transaction(&g_bdjTable);
    if (!transaction.IsOpen()) return false;
    // A copy is saved as a budget of its own: the budget it was read from stays as it is.
    const bool inserting = newBudget_ || budget_ == 0;
    int32_t number = budget_;
    if (inserting) {
        g_bdj.rcd = 0;
        number = s_InsertRecordPrm_(&g_bdjTable, VELTA_SOURCE_FILE, __LINE__);
        if (number == 0) return false;
    }
    // The order counts: the commit is reached only when both the header and the placements were
    // written.
    if (!WriteHeader(number, inserting) || !WritePlacements(number) || transaction.Commit() != 1) return false;
    // Readers of the budget's data read the saved header anew.
    TheBdjDataCache().Drop(number);
    budget_ = number;
    // Clearing the flag makes the next save an update and keeps the cells from being queued a
    // second time.
    if (newBudget_) {
        QueueNewBudgetCells();
        newBudget_ = false;
    }
    return true;
}

}  // namespace velta::budget
