/*
 * Brings an estimate's sums into line on the user's request, with the window's save and refresh
 * callbacks around the database work. The detail setting decides whether sums come from the annual
 * estimate or are corrected by statements; both ways end by recomputing month totals. Saving comes
 * first, because the statements work on stored rows.
 */
#include "sum_control.h"

#include "annual_sums.h"
#include "estimate_tables.h"
#include "module_fields.h"
#include "named_query.h"
#include "settings.h"
#include "velta/boxes.h"
#include "velta/tables.h"
#include "window_statements.h"
#include "working_rows.h"
#include "write_failure.h"

namespace velta::estimates {

namespace {

constexpr const char* kTitle = "Внимание!";
constexpr uint8_t kEstimateRows = 1;

// Runs the statements in order inside one transaction, each with the current estimate's id. The
// first failure returns before the commit.
bool RunAll(std::initializer_list<const obligations::Statement*> statements) {
    rt::TableTransaction transaction(&g_kshDetTable);
    if (!obligations::Saved(transaction.IsOpen())) return false;
    for (const obligations::Statement* statement : statements)
        if (!obligations::NamedQuery(*statement, {&g_prmKshDocRcd}, {}).Run(0, 0)) return false;
    return obligations::Saved(transaction.Commit() == 1);
}

bool WorkingMonthsMatch() {
    int32_t row = 0;
    MeroFD rowField = DataField("pRcd", &row, kTypeInt32);
    obligations::NamedQuery query(sql::kUnequalMonths, {&g_prmKshStation, &g_prmKshDocRcd}, {&rowField});
    // True when the query for unequal months ran and found nothing; a failed query counts as no
    // match, so success is not announced by mistake.
    return query.Run() && !query.Next();
}

// The monthly plan's annual sums from the annual estimate.
void TakeAnnualSums(const SumControlWindow& window) {
    window.refresh();
    const int32_t annual = GetAnnualEstimate();
    if (annual == 0) {
        rt::XMessBoxStr(kTitle, " Отсутствует годовая смета.", 0, 0);
        return;
    }
    TransferAnnualSums(annual, g_values.docRcd);
    // The working rows are rebuilt from the transferred sums before the comparison below reads
    // them.
    BuildTmpD(g_values.docRcd, kEstimateRows, 0);
    window.refresh();
    if (WorkingMonthsMatch()) rt::XMessBoxStr(kTitle, "Cуммы месячного плана равны суммам годовой сметы.", 0, 0);
}

}  // namespace

void ControlEstimateSums(const SumControlWindow& window) {
    if (ReadDetailKind() != 0) {
        // Either plan flag is enough to go on.
        if (g_tervane.glPlan == 0 && g_tervane.orPlan == 0) {
            rt::XMessBoxStr(kTitle, "Контроль проводится только для Главного или Первоначального плана!", 0, 0);
            return;
        }
        if (!window.save()) return;
        if (g_tervane.detail == 0) TakeAnnualSums(window);
    } else {
        if (!window.save()) return;
        if (!RunAll({&sql::kCorrectEstimateSums, &sql::kCorrectChangeSums})) return;
        window.refresh();
    }
    // Also reached when no annual estimate was found.
    if (RunAll({&sql::kEstimateMonthTotals})) window.refresh();
}

}  // namespace velta::estimates
