// The adjustment history: the grid lists the adjustments the plan rows of the budget, line and period
// start name, read with the module's budget fields as the statement's parameters.
#include "adjustment_history.h"

#include "Quilmar_statements.h"
#include "budget_tables.h"
#include "form_runs.h"
#include "obligation_tables.h"
#include "velta/abi/procs/dezorav.h"
#include "velta/proc.h"
#include "velta/site.h"
#include "velta/source_file.h"
#include "velta/tables.h"

namespace velta::budget {

namespace {

using obligations::FieldOf;

constexpr uint32_t kGrid = 0x9000001;
constexpr int32_t kGridKind = 3;
constexpr uint32_t kByDate = 2;
constexpr const char* kAdjustmentColumns[] = {"BdjK_OpDat", "BdjK_Rcd",  "BdjK_OdlSm", "BdjK_NewSm", "BdjK_Nmr",
                                              "BdjK_Jrn",   "BdjK_User", "BdjK_Stat",  "BdjK_EnDat", "BdjK_Add"};
constexpr const char* kBudgetFields[] = {"Bdj_Rcd", "BdjCh_Rcd", "BdjP_DateB"};

// The rows by adjustment date, equal dates by record.
int OrderByDate(decl::kavune::DsrxList* list) {
    if (list == nullptr || list->dataSet == nullptr) return 0;
    // The index is defined only when the data set lacks it; a repeated call for the same set just
    // selects it.
    if (rt::XHasIndex(list->dataSet, kByDate) == 0) rt::XDefineIndex(list->dataSet, kByDate, "BdjK_OpDat,BdjK_Rcd");
    return rt::XSetIndex(list->dataSet, kByDate, VELTA_SOURCE_FILE, __LINE__);
}

}  // namespace

// Only keeps the cell's values; the query is prepared and run when the opened event reaches Open.
CSelvanKHist::CSelvanKHist(int32_t budget, int32_t line, const TPeriod& period, const char* form)
    : MeroBFrame(form, &rt::g_meroModule), budget_(budget), line_(line), period_(period) {}

int CSelvanKHist::Run(int mode) { return XRunFormByMode(this, mode); }

int CSelvanKHist::OnEvent(int event, intptr_t argument) {
    static rt::Proxy<decl::kavune::s_DSRX_Proc_> s_DSRX_Proc_;
    // Once the list has a data set it sees each event first, and a non-zero answer ends the
    // handling here. Until Open has set one, the null pointer keeps events away from a list that
    // is not initialised.
    if (grid_.dataSet != nullptr && s_DSRX_Proc_(&grid_, event, argument) != 0) return 1;
    switch (event) {
        case kEventOpened:
            return Open();
        case kEventClosing: {
            static rt::Proxy<decl::kavune::s_DSRX_Term_> s_DSRX_Term_;
            if (grid_.dataSet != nullptr) s_DSRX_Term_(&grid_);
            return 0;
        }
        default:
            return 0;
    }
}

// Answers 1 when the statement cannot be prepared or the list cannot be initialised, otherwise 0.
// The order matters: fields and parameters are added before Prepare, the list takes the data set
// of the prepared query, and the parameter values are in place before Execute.
int CSelvanKHist::Open() {
    static rt::Proxy<decl::dezorav::f_GetValSm_> f_GetValSm_;
    static rt::Proxy<decl::kavune::s_DSRX_Init_> s_DSRX_Init_;
    static rt::Proxy<decl::kavune::s_DSRX_SetAfterBuildBaseProc_> s_DSRX_SetAfterBuildBaseProc_;
    static rt::Proxy<decl::kavune::s_DSRX_Refresh_> s_DSRX_Refresh_;
    // Both sums shown in the national currency.
    uint8_t national = rt::XSystemInfo().nationalCurrency;
    MeroFD currency = DataField("SVl_Cd", &national, kTypeByteNumber);
    f_GetValSm_(&currency, FieldOf(g_bdjKTable, "BdjK_OdlSm"), nullptr);
    f_GetValSm_(&currency, FieldOf(g_bdjKTable, "BdjK_NewSm"), nullptr);

    for (const char* column : kAdjustmentColumns) rows_.Fields().Add(FieldOf(g_bdjKTable, column));
    for (const char* field : kBudgetFields) rows_.Params().Add(FieldOf(g_bdjParamTable, field));
    const obligations::Statement statement = sql::Named("qwBdjKHist");
    if (rows_.Prepare(statement.name, statement.text, 1) == 0) return 1;

    grid_.frame = this;
    grid_.grid = kGrid;
    grid_.task = static_cast<int32_t>(rt::XSystemInfo().taskCode);
    grid_.twenty = kGridKind;
    // Both state pointers share the one member, which outlives this call as the list does.
    grid_.firstState = &gridState_;
    grid_.secondState = &gridState_;
    grid_.dataSet = rows_.DataSet();
    if (s_DSRX_Init_(&grid_, rt::g_meroModule) == 0) {
        // Taking the data set back keeps OnEvent from passing events to, or terminating, a list
        // whose initialisation failed.
        grid_.dataSet = nullptr;
        return 1;
    }
    // Registered ahead of the execute and the refresh, so that the procedure is in place for the
    // first fill.
    s_DSRX_SetAfterBuildBaseProc_(&grid_, OrderByDate);
    // The module's budget fields keep the history's values after the window.
    g_bdjParam.bdjRcd = budget_;
    g_bdjParam.chRcd = line_;
    // Only the period's start goes into the query; its end plays no part.
    g_bdjParam.dateB = period_.start.GetDateNum();
    rows_.Execute();
    s_DSRX_Refresh_(&grid_, 0);
    return 0;
}

}  // namespace velta::budget
