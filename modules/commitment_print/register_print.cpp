// Job 1: the register of legal commitments by day. The register days of one day, of one register
// of a date, or of an organisation's period, by date and number; band 49 per KEKV line of a day,
// band 50 at the end unless the user stopped the report.
#include <string>

#include "Ardelin_P_statements.h"
#include "commitment_rows.h"
#include "obligation_tables.h"
#include "organisation.h"
#include "print_jobs.h"
#include "report_session.h"
#include "velta/abi/procs/maltorn_tables.h"
#include "velta/abi/utf8.h"
#include "velta/dates.h"
#include "velta/proc.h"
#include "velta/query.h"
#include "velta/saved_state.h"
#include "velta/tables.h"
#include "velta/text.h"

namespace velta::ardelin_p {

namespace {

namespace ob = obligations;
using namespace report_print;

constexpr uint32_t kCommitmentByRecord = 2;
// PrintDayLines ranges on the first segment of this index, the register day.
constexpr uint32_t kLinesByDay = 3;
constexpr uint32_t kDaysByDateAndNumber = 2;

constexpr ob::Statement kOneDay = sql::Under("SRubD2", "SRubD2Day");
constexpr ob::Statement kOneRegister = sql::Under("SRubD2", "SRubD2Register");
constexpr ob::Statement kPeriodDays = sql::Under("SRubD2", "SRubD2Period");

// The statement's parameters: built at their first use, kept for the process.
struct Selection {
    int32_t day = 0;
    int32_t organisation = 0;
    uint16_t firstDate = 0;
    uint16_t lastDate = 0;
    int32_t number = 0;
    MeroFD dayField = DataField("SRcd", &day, kTypeInt32);
    MeroFD organisationField = DataField("SOuRcd", &organisation, kTypeInt32);
    MeroFD firstDateField = DataField("SDate1", &firstDate, kTypeDate);
    MeroFD lastDateField = DataField("SDate2", &lastDate, kTypeDate);
    MeroFD numberField = DataField("SNmr", &number, kTypeInt32);
};

// The parameter fields hold the addresses of this object's members, so the object is static and
// each call overwrites the values in place.
Selection& Parameters(const CommitmentPrintCargo& cargo) {
    static Selection selection;
    selection.day = cargo.day;
    selection.organisation = cargo.organisation;
    selection.firstDate = cargo.firstDate;
    selection.lastDate = cargo.lastDate;
    selection.number = cargo.registerNumber;
    return selection;
}

// Prepares the form the selection asks for; false when it was refused.
bool PrepareDays(rt::TElementaryQuery& query, Selection& selection) {
    // The result columns are RubD's own fields, so stepping through the query's rows fills g_rubD,
    // which PutDay and PrintDayLines read.
    for (const char* name : {"RubD_Rcd", "RubD_OuRcd", "RubD_Date", "RubD_Nmr"})
        query.Fields().Add(ob::FieldOf(ob::g_rubDTable, name));
    const ob::Statement* statement = &kPeriodDays;
    // A given day outranks everything else: the organisation, dates and number are then not passed
    // at all.
    if (selection.day != 0) {
        statement = &kOneDay;
        query.Params().Add(&selection.dayField);
    } else {
        // Dates 10 May to 10 May with number 7 select that one register; the same dates with
        // number 0 select every register of the day through the period form.
        if (selection.firstDate == selection.lastDate && selection.number != 0) statement = &kOneRegister;
        query.Params().Add(&selection.organisationField).Add(&selection.firstDateField);
        // The third parameter depends on the form chosen above, so the parameters have to follow
        // the statement's choice.
        query.Params().Add(statement == &kOneRegister ? &selection.numberField : &selection.lastDateField);
    }
    return query.Prepare(statement->name, statement->text, 0) != 0;
}

void PutDay() {
    static rt::Proxy<decl::maltorn::f_Month_> f_Month_;
    const uint16_t date = ob::g_rubD.date;
    Put(kDay, XDay(date));
    Put(kYear, XYear(date));
    Clear(kMonth);
    // The month's name is written straight into the variable's storage, which is why it is cleared
    // first.
    f_Month_(XMonth(date), 1, static_cast<char*>(Var(kMonth)->storage));
    Put(kRpDate, date);
    Put(kUbRstNmr, ob::g_rubD.nmr);
}

// Where the walk is: the commitment and KEKV of the line before, carried over from day to day.
struct Previous {
    int32_t commitment = 0;
    int32_t kekv = 0;
};

// Prints one KEKV line and refreshes only what changed since the line before. For lines of
// commitments 5, 5, 8 the commitment's texts are filled at the first and third line and stay in
// the variables for the second.
void PrintLine(Previous& previous) {
    const ob::RubKekvRecord& line = ob::g_rubKekv;
    if (line.recRcd != previous.commitment) {
        // RubRec is looked up by the index on record number that PrintDayLines selected.
        ob::g_rubRec.rcd = line.recRcd;
        rt::XGetKey(&ob::g_rubRecTable, VELTA_SOURCE_FILE, __LINE__);
        FillCommitmentTexts(kCd);
        Put(kDtd, ob::g_rubRec.dtD);
        Put(kDtdBg, ob::g_rubRec.dtDBg);
        Put(kId, ob::g_rubRec.rcd);
        previous.commitment = line.recRcd;
    }
    // The code is read before the comparison, since the caption below is built from this variable.
    ReadKekvCode(line.kekRcd, Var(kKekvCd));
    if (line.kekRcd != previous.kekv) {
        char code[TextBytes(50)] = {};
        // Trimming is done on a local copy, so the printed code variable keeps its text.
        rt::XStrCopy(code, Text(kKekvCd), Var(kKekvCd)->length);
        PutText(kIsm, rt::FormattedText("Разом по КЕКВ %s", rt::XStrTrim(code)).c_str());
        previous.kekv = line.kekRcd;
    }
    TableDescr& lines = ob::g_rubKekvTable;
    PutSum(kSm, ob::FieldOf(lines, "RubKEK_KEKSm"));
    PutSum(kKekvOwp, ob::FieldOf(lines, "RubKEK_OwP"));
    PutSum(kKekvSm, ob::FieldOf(lines, "RubKEK_KEKSm"));
    PutField(kKekvRnum, ob::FieldOf(lines, "RubKEK_RegNum"));
    PutField(kKekvRdt, ob::FieldOf(lines, "RubKEK_RegDat"));
    PrintBand(kBand49);
}

void PrintDayLines(Previous& previous) {
    TableDescr* lines = &ob::g_rubKekvTable;
    rt::XSetIndex(&ob::g_rubRecTable, kCommitmentByRecord, VELTA_SOURCE_FILE, __LINE__);
    rt::XSetIndex(lines, kLinesByDay, VELTA_SOURCE_FILE, __LINE__);
    // The day's record number is the key value the range is built on, so it must be set before
    // XRange.
    ob::g_rubKekv.dRcd = ob::g_rubD.rcd;
    rt::XRange(lines, 1, VELTA_SOURCE_FILE, __LINE__);
    rt::XTop(lines);
    while (rt::XNext(lines) != 0) {
        Put(kNpp, ob::g_rubKekv.kekNpp);
        // A stop leaves only this day's loop; the range is still lifted below, and PrintDays skips
        // the closing band.
        if (ReportBreak()) break;
        PrintLine(previous);
    }
    rt::XRange(lines, 0, VELTA_SOURCE_FILE, __LINE__);
}

// Expects the first selected day already in g_rubD: the organisation and the date variables are
// filled from it before the report opens.
void PrintDays(CommitmentPrintCargo& cargo, TableDescr* days) {
    Put(kSm, 0);
    Put(kTotal, 0);
    ReadOrganisationWithAccount(static_cast<int16_t>(ob::g_rubD.ouRcd), kOuNm, kOuSch);
    // The text in the cargo may fill its whole field without a terminating zero, so its length is
    // bounded by the field size.
    PutText(kNmOu,
            std::string(cargo.organisationText, strnlen(cargo.organisationText, kOrganisationTextBytes)).c_str());
    PutDay();
    if (!OpenReport(ReportName(cargo.report).c_str())) return;
    // One object serves all days, so a commitment or KEKV that continues into the next day is not
    // filled again.
    Previous previous;
    // The caller has already stepped onto the first day to test for an empty result; going back to
    // the top keeps that day in the print.
    rt::XTop(days);
    while (rt::XNext(days) != 0) {
        PutDay();
        PrintDayLines(previous);
    }
    if (!ReportBreak()) PrintBand(kBand50);
    cargo.job = kJobPrinted;
    CloseReport();
}

}  // namespace

void PrintRubRegister(CommitmentPrintCargo& cargo) {
    Selection& selection = Parameters(cargo);
    // Only these two tables are kept: the days are walked in the query's own data set, not in the
    // days table.
    s_StoreBaseStt(&ob::g_rubRecTable);
    s_StoreBaseStt(&ob::g_rubKekvTable);
    rt::TElementaryQuery query;
    if (PrepareDays(query, selection)) {
        TableDescr* days = query.DataSet();
        // The index is defined before the statement runs and selected once the rows are there; it
        // gives the order by date, then number.
        rt::XDefineIndex(days, kDaysByDateAndNumber, "RubD_Date,RubD_Nmr");
        if (query.Execute() != 0) {
            rt::XSelectIndex(days, kDaysByDateAndNumber);
            rt::XTop(days);
            // This step both tests for an empty result and loads the first day that PrintDays
            // needs.
            if (rt::XNext(days) != 0) {
                PrintDays(cargo, days);
            } else if (OpenReport(ReportName(cargo.report).c_str())) {
                // An empty selection opens and closes a report without bands, and the job is not
                // marked as printed.
                CloseReport();
            }
        }
    }
    // Closing and restoring run on every path, also when the statement was refused or failed.
    query.Close();
    s_RestBaseStt(&ob::g_rubKekvTable);
    s_RestBaseStt(&ob::g_rubRecTable);
}

}  // namespace velta::ardelin_p
