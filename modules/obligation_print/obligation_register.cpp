/*
 * Prints the register from the selection in the cargo. PrintRubFinRegister saves the shared
 * tables, lets the user confirm the selection, fills the header and opens the report;
 * PrintObligations then runs the query. Each fetched row lands in the record buffers of RubFin,
 * RubRec and RubD, and PrintObligationLines reads them from there to print that obligation's
 * lines. Those buffers are the only link between the query and the lines, so nothing may overwrite
 * them in between. The tables are restored at the end, also when the user cancels.
 */
#include "obligation_register.h"

#include <string>

#include "Lunofar_P_statements.h"
#include "obligation_functions/exports.h"
#include "obligation_tables.h"
#include "organisation.h"
#include "report_session.h"
#include "rub_variables.h"
#include "velta/abi/procs/gribal.h"
#include "velta/abi/procs/maltorn_tables.h"
#include "velta/dates.h"
#include "velta/dictionaries.h"
#include "velta/proc.h"
#include "velta/query.h"
#include "velta/saved_state.h"
#include "velta/tables.h"

namespace velta::lunofar_p {

namespace {

namespace ob = obligations;
using namespace report_print;

constexpr uint32_t kByRecordOrLine = 2;
constexpr int kKekvDictionary = 2;

constexpr ob::Statement kObligations = sql::Named("SRubD2");

// The statement's parameters: built at their first use, kept for the process.
struct Selection {
    int32_t organisation = 0;
    uint16_t firstDate = 0;
    uint16_t lastDate = 0;
    int32_t number = 0;
    // The fields point at the members above, so an instance must not be copied or moved; a new
    // selection is made by assigning the members.
    MeroFD organisationField = DataField("SOuRcd", &organisation, kTypeInt32);
    MeroFD firstDateField = DataField("SDate1", &firstDate, kTypeDate);
    MeroFD lastDateField = DataField("SDate2", &lastDate, kTypeDate);
    MeroFD numberField = DataField("SNmr", &number, kTypeInt32);
};

// The user confirms or changes the selection in the cargo; false when cancelled. The form is handed
// aligned copies of the packed record's values.
bool Confirmed(ObligationPrintCargo& cargo) {
    static rt::Proxy<decl::keltrin::f_RfoSelectInfo_> f_RfoSelectInfo_;
    uint8_t type = cargo.type;
    int16_t organisation = cargo.organisation;
    uint16_t firstDate = cargo.firstDate;
    uint16_t lastDate = cargo.lastDate;
    int32_t number = cargo.registerNumber;
    // The cargo is written only after this test, so a cancelled form leaves it unchanged.
    if (f_RfoSelectInfo_(&type, &organisation, &firstDate, &lastDate, &number) == 0) return false;
    cargo.type = type;
    cargo.organisation = organisation;
    cargo.firstDate = firstDate;
    cargo.lastDate = lastDate;
    cargo.registerNumber = number;
    return true;
}

// The header of the confirmed selection: its organisation, register number, first date.
void PutHeader(const ObligationPrintCargo& cargo) {
    // Runs after the confirmation, because the user may have changed the organisation, number or
    // dates in the form.
    static rt::Proxy<decl::maltorn::f_Month_> f_Month_;
    ReadOrganisationWithAccount(cargo.organisation, kOuNm, kOuSch);
    PutText(kRegNum, std::to_string(cargo.registerNumber).c_str());
    Put(kDcDate, cargo.firstDate);
    for (RubVar sum : {kKekvSm, kKekvOwp, kKekvFowp, kTotal}) PutSum(sum, nullptr);
    Put(kDay, XDay(cargo.firstDate));
    Put(kYear, XYear(cargo.firstDate));
    // The month's name is written straight into the variable's storage, so the old text is emptied
    // first.
    Clear(kMonth);
    f_Month_(XMonth(cargo.firstDate), 1, static_cast<char*>(Var(kMonth)->storage));
}

// Binds the columns to the fields of the shared record buffers. Whatever FillLine prints from
// RubFin, RubRec or RubD has to be among these fields, or it would show what the buffer held
// before.
bool PrepareObligations(rt::TElementaryQuery& query, Selection& selection) {
    for (const char* name : {"RubFin_Rcd", "RubFin_Dt", "RubFin_PtnRcd", "RubFin_ShtRcd", "RubFin_RegDat",
                             "RubFin_RgDocDt", "RubFin_RegNum"})
        query.Fields().Add(ob::FieldOf(ob::g_rubFinTable, name));
    for (const char* name : {"RubRec_Rcd", "RubRec_DtRub", "RubRec_DcDate", "RubRec_DcCd"})
        query.Fields().Add(ob::FieldOf(ob::g_rubRecTable, name));
    query.Fields().Add(ob::FieldOf(ob::g_rubFinTable, "RubFin_NmrR"));
    query.Fields().Add(ob::FieldOf(ob::g_rubDTable, "RubD_Nmr"));
    for (const char* name : {"RubFin_PtnEg", "RubFin_PtnCd", "RubFin_PtnNm", "RubFin_PtnAcc", "RubFin_ZprPbk",
                             "RubFin_MskPrsD", "RubFin_Date"})
        query.Fields().Add(ob::FieldOf(ob::g_rubFinTable, name));
    query.Params()
        .Add(&selection.firstDateField)
        .Add(&selection.lastDateField)
        .Add(&selection.numberField)
        .Add(&selection.organisationField);
    return query.Prepare(kObligations.name, kObligations.text, 0) != 0;
}

void PrintDictionaryKekvs() {
    static rt::Proxy<decl::gribal::s_SP_FirstNext_> s_SP_FirstNext_;
    // Templates without this band skip the walk over the dictionary.
    if (!TemplateHasBand(kBand49)) return;
    int32_t handle = 0;
    // The first call passes 0 to start and the later ones 1 to continue; the handle carries the
    // position between them. Each call puts its code into the variable the band prints.
    for (int next = 0; s_SP_FirstNext_(kKekvDictionary, &handle, Var(kKekvCd), 0, next) != 0; next = 1)
        PrintBand(kBand49);
}

void PrintObligations(ObligationPrintCargo& cargo) {
    // Static, so the members are set again on every call; values of an earlier print would remain
    // otherwise.
    static Selection selection;
    selection.organisation = cargo.organisation;
    selection.firstDate = cargo.firstDate;
    selection.lastDate = cargo.lastDate;
    // The register number counts only for a single day: number 7 with equal dates is passed as 7,
    // but with a period of several days as 0.
    selection.number = cargo.firstDate == cargo.lastDate ? cargo.registerNumber : 0;
    rt::TElementaryQuery query;
    if (PrepareObligations(query, selection) && query.Execute() != 0) {
        TableDescr* rows = query.DataSet();
        // One counter for the whole report, so line numbers run on from one obligation to the
        // next.
        int32_t number = 1;
        // The break is tested between obligations, so one that has been started prints all its
        // lines.
        rt::XTop(rows);
        while (rt::XNext(rows) != 0 && !ReportBreak()) PrintObligationLines(number);
    }
    PrintDictionaryKekvs();
    // Tells the holder of the cargo that the job is done. A cancelled form or a report that did
    // not open never gets here, and the job keeps its value.
    cargo.job = kJobPrinted;
    query.Close();
}

}  // namespace

// The statement's columns overwrite the record buffers of RubFin, RubRec and RubD2, and the walk
// reads RubFKEK and RubKEKV: each keeps its state and its record buffer for the caller.
void PrintRubFinRegister(ObligationPrintCargo& cargo) {
    const std::string path = "QZSRV:REP\\" + ReportName(cargo.report);
    TableDescr* const kept[] = {&ob::g_rubFkekTable, &ob::g_rubKekvTable, &ob::g_rubFinTable, &ob::g_rubRecTable,
                                &ob::g_rubDTable};
    // Saving comes before the index changes below, so that the caller's own indexes are what is
    // restored.
    for (TableDescr* table : kept) {
        s_StoreBaseStt(table);
        s_StoreBaseFld(table);
    }
    for (TableDescr* table : {&ob::g_rubFinTable, &ob::g_rubFkekTable, &ob::g_rubKekvTable})
        rt::XSetIndex(table, kByRecordOrLine, VELTA_SOURCE_FILE, __LINE__);
    // Empties what an earlier print left in the variables; it has to precede PutHeader, whose
    // values would be lost otherwise.
    rt::PicClearDataFlds(RubDictionary());
    if (Confirmed(cargo)) {
        PutHeader(cargo);
        if (OpenReport(path.c_str())) {
            PrintObligations(cargo);
            CloseReport();
        }
    }
    // Goes through the tables in reverse order of saving. A cancelled form and an unopened report
    // come here too, so do not add an early return above.
    for (auto table = std::rbegin(kept); table != std::rend(kept); ++table) {
        s_RestBaseStt(*table);
        s_RestBaseFld(*table);
    }
}

}  // namespace velta::lunofar_p
