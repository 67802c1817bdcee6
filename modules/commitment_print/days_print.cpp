// Job 2: the register days, band 48 each.
#include "obligation_tables.h"
#include "print_jobs.h"
#include "report_session.h"
#include "rub_variables.h"
#include "velta/saved_state.h"
#include "velta/tables.h"

namespace velta::ardelin_p {

using namespace report_print;

// Walks the days table in whatever order its current index gives, as no index is selected here.
// The stored state brings the caller's position back afterwards.
void PrintRubDays(CommitmentPrintCargo& cargo) {
    TableDescr* days = &obligations::g_rubDTable;
    s_StoreBaseStt(days);
    for (RubVar sum : {kIn, kOut, kRtbf, kRtaf}) Put(sum, 0);
    if (OpenReport(ReportName(cargo.report).c_str())) {
        rt::XTop(days);
        // The stop request is checked before each band, so a stopped report ends between two days.
        while (rt::XNext(days) != 0 && !ReportBreak()) {
            Put(kDate, obligations::g_rubD.date);
            PrintBand(kBand48);
        }
        cargo.job = kJobPrinted;
        CloseReport();
    }
    s_RestBaseStt(days);
}

}  // namespace velta::ardelin_p
