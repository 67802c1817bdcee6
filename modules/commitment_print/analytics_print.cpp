// Job 3: every legal commitment by day, type and number with its KEKV lines and its analytic
// distribution: band 48 the commitment, band 49 each line, band 50 each analytic card.
#include <string>

#include "commitment_rows.h"
#include "obligation_tables.h"
#include "organisation.h"
#include "print_jobs.h"
#include "report_session.h"
#include "velta/abi/procs/norgai.h"
#include "velta/abi/procs/quentar.h"
#include "velta/dictionaries.h"
#include "velta/proc.h"
#include "velta/saved_state.h"
#include "velta/tables.h"

namespace velta::ardelin_p {

namespace {

namespace ob = obligations;
using namespace report_print;

// PrintCommitment finds the day by its record number, so this index has to stay selected on the
// days table for the whole run.
constexpr uint32_t kDayByRecord = 2;
constexpr uint32_t kCommitmentsByDay = 1;
constexpr uint32_t kLinesByCommitment = 1;
constexpr uint32_t kAnalyticsIndex = 1;
constexpr int16_t kCommitmentDocCode = 35;

// Prints one commitment in three passes: its texts and sum, then its KEKV lines, then its analytic
// cards. It expects the commitment in RubRec's buffer and the indexes that PrintRubRecAnalytics
// has selected.
void PrintCommitment() {
    static rt::Proxy<decl::norgai::f_LoadFinAnl_> f_LoadFinAnl_;
    const ob::RubRecRecord& rec = ob::g_rubRec;
    // Clearing comes first so that a variable left unset here, such as the organisation name when
    // the day is not found, does not show the previous commitment's value.
    rt::PicClearDataFlds(RubDictionary());
    ob::g_rubD.rcd = rec.dRcd;
    if (rt::XGetKey(&ob::g_rubDTable, VELTA_SOURCE_FILE, __LINE__) != 0) ReadOrganisationName(ob::g_rubD.ouRcd, kNmOu);
    FillCommitmentTexts(kDcCd);
    // With vc 0 and a sum of 500, kIn gets 500 and kOut is cleared; with any other vc it is the
    // reverse.
    PutSum(rec.vc == 0 ? kIn : kOut, ob::FieldOf(ob::g_rubRecTable, "RubRec_DcSm"));
    Clear(rec.vc == 0 ? kOut : kIn);
    PrintBand(kBand48);

    TableDescr* lines = &ob::g_rubKekvTable;
    // The commitment goes into the key field before the range is set, because the range takes its
    // bound from the record buffer.
    ob::g_rubKekv.recRcd = rec.rcd;
    rt::XRange(lines, 1, VELTA_SOURCE_FILE, __LINE__);
    rt::XTop(lines);
    while (rt::XNext(lines) != 0) {
        Put(kNpp, ob::g_rubKekv.kekNpp);
        ReadKekvCode(ob::g_rubKekv.kekRcd, Var(kKekvCd));
        PutField(kKekvOwp, ob::FieldOf(*lines, "RubKEK_OwP"));
        PutField(kKekvSm, ob::FieldOf(*lines, "RubKEK_KEKSm"));
        PrintBand(kBand49);
    }
    rt::XRange(lines, 0, VELTA_SOURCE_FILE, __LINE__);

    TableDescr* analytics = &ob::g_tFinAnlTable;
    f_LoadFinAnl_(kCommitmentDocCode, rec.rcd, 0);
    rt::XTop(analytics);
    while (rt::XNext(analytics) != 0) {
        Put(kRcdAnl, ob::g_finAnl.rcdAnl);
        PutField(kSmAnl, ob::FieldOf(*analytics, "FinAnl_Sm"));
        PrintBand(kBand50);
    }
    // The cards are dropped after each commitment, since the next one is loaded into the same
    // table.
    rt::XDeleteAll(analytics);
}

}  // namespace

void PrintRubRecAnalytics(CommitmentPrintCargo& cargo) {
    static rt::Proxy<decl::quentar::s_GetRepCargo_> s_GetRepCargo_;
    auto* current = reinterpret_cast<CommitmentPrintCargo*>(s_GetRepCargo_());
    // The report name is read from, and the printed mark written to, the same record: the current
    // cargo if there is one, else the argument.
    CommitmentPrintCargo& job = current != nullptr ? *current : cargo;
    const std::string path = "QZSRV:REP\\" + ReportName(job.report);
    TableDescr* analytics = &ob::g_tFinAnlTable;
    rt::XOpenEx(analytics, 2);
    rt::XSetIndex(analytics, kAnalyticsIndex, VELTA_SOURCE_FILE, __LINE__);
    rt::XDeleteAll(analytics);
    TableDescr* commitments = &ob::g_rubRecTable;
    TableDescr* days = &ob::g_rubDTable;
    TableDescr* lines = &ob::g_rubKekvTable;
    // The states are stored before the indexes change and restored at the end in reverse order,
    // whether or not the report opened.
    s_StoreBaseStt(commitments);
    s_StoreBaseStt(days);
    s_StoreBaseStt(lines);
    rt::XSetIndex(days, kDayByRecord, VELTA_SOURCE_FILE, __LINE__);
    rt::XSetIndex(commitments, kCommitmentsByDay, VELTA_SOURCE_FILE, __LINE__);
    rt::XSetIndex(lines, kLinesByCommitment, VELTA_SOURCE_FILE, __LINE__);
    for (RubVar sum : {kIn, kOut, kKekvOwp, kKekvFowp, kKekvSm, kSmAnl}) Put(sum, 0);
    if (OpenReport(path.c_str())) {
        rt::XTop(commitments);
        while (rt::XNext(commitments) != 0 && !ReportBreak()) PrintCommitment();
        job.job = kJobPrinted;
        CloseReport();
    }
    s_RestBaseStt(lines);
    s_RestBaseStt(days);
    s_RestBaseStt(commitments);
    rt::XClose(analytics);
}

}  // namespace velta::ardelin_p
