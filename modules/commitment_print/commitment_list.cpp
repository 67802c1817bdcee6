// Job 0: the legal commitments marked in the register (set 1701), in the marker's order, or every
// commitment when none is marked; band 49 each.
#include "commitment_rows.h"
#include "obligation_tables.h"
#include "print_jobs.h"
#include "report_session.h"
#include "velta/abi/procs/quentar.h"
#include "velta/proc.h"
#include "velta/saved_state.h"
#include "velta/tables.h"

namespace velta::ardelin_p {

namespace {

namespace ob = obligations;
namespace quentar = decl::quentar;
using namespace report_print;

constexpr uint32_t kMarkedCommitments = 1701;
constexpr uint32_t kCommitmentByRecord = 2;

void PrintRow() {
    FillRubRecRow();
    PrintBand(kBand49);
}

// Walks the marker instead of the table: each marked record number is put into RubRec's key field
// and looked up, which gives the marker's order.
void PrintMarked(TableDescr* commitments) {
    static rt::Proxy<quentar::s_GetFirstMarkRcd_> s_GetFirstMarkRcd_;
    static rt::Proxy<quentar::s_GetNextMarkRcd_> s_GetNextMarkRcd_;
    // XGetKey below searches the selected index, so it must be the one by record number.
    rt::XSetIndex(commitments, kCommitmentByRecord, VELTA_SOURCE_FILE, __LINE__);
    int32_t record = 0;
    for (uint8_t more = s_GetFirstMarkRcd_(kMarkedCommitments, &record); more != 0;
         more = s_GetNextMarkRcd_(kMarkedCommitments, &record)) {
        if (ReportBreak()) break;
        ob::g_rubRec.rcd = record;
        // A mark whose commitment can no longer be found is passed over and the walk goes on.
        if (rt::XGetKey(commitments, VELTA_SOURCE_FILE, __LINE__) != 0) PrintRow();
    }
}

void PrintAll(TableDescr* commitments) {
    rt::XTop(commitments);
    while (rt::XNext(commitments) != 0 && !ReportBreak()) PrintRow();
}

}  // namespace

void PrintRubRecList(CommitmentPrintCargo& cargo) {
    static rt::Proxy<quentar::s_SizeMarker_> s_SizeMarker_;
    TableDescr* commitments = &ob::g_rubRecTable;
    // PrintMarked changes the index and both walks move the position, so the register's state is
    // kept here and put back at the end.
    s_StoreBaseStt(commitments);
    Put(kIn, 0);
    Put(kOut, 0);
    if (OpenReport(ReportName(cargo.report).c_str())) {
        if (s_SizeMarker_(kMarkedCommitments, 2) != 0)
            PrintMarked(commitments);
        else
            PrintAll(commitments);
        // The job is marked as printed once the report has opened, even if the user stopped it
        // midway.
        cargo.job = kJobPrinted;
        CloseReport();
    }
    s_RestBaseStt(commitments);
}

}  // namespace velta::ardelin_p
