/*
 * Posts a flow in parts, calling GenerateLine once for each statement line or payroll row. A
 * generator first calls BeginLineGeneration and goes on only when that answers true; it then puts
 * a line's values into the template fields, generates from that line's sum, and calls
 * EndLineGeneration once after the loop. The template fields and record buffers are shared globals
 * that the next line overwrites, so a line's values must be in place before its GenerateLine.
 * g_generation is only read here and has to be filled before a generator runs.
 */
#include "line_generators.h"

#include <string>

#include "advance_report_postings.h"
#include "flow_answered_fields.h"
#include "flow_tables.h"
#include "named_query.h"
#include "statements.h"
#include "table_definition.h"
#include "template_fields.h"
#include "velta/abi/procs/dezorav.h"
#include "velta/abi/procs/lantem.h"
#include "velta/abi/procs/peldor.h"
#include "velta/proc.h"
#include "velta/procs/maltorn.h"
#include "velta/tables.h"
#include "velta/values.h"

namespace velta::dobrant {

GenerationState g_generation;

namespace {

namespace ob = obligations;
namespace peldor = decl::peldor;

// Tested in the options byte handed to f_OperateSto_; the masked value, 0 or 2, goes on to the
// clearing calls.
constexpr uint8_t kKeepLoadingMode = 0x02;
constexpr uint8_t kPayrollDecimals = 6;

// The payroll list's row as qwLp gives it: sums of 0 decimals, as the list keeps them.
struct PayrollRow {
    int32_t rcd;
    int32_t tn;
    int64_t paid;
    int64_t due;
    char department[TextBytes(50)];
    int64_t dueExact;  // tLp_SmPrv2: the due sum by value at 6 decimals
};
PayrollRow g_payroll;
MeroFD g_payrollFields[] = {
    ob::StoredField("tLp_Rcd", nullptr, &g_payroll.rcd, ob::kInt32),
    ob::StoredField("tLp_Tn", nullptr, &g_payroll.tn, ob::kInt32),
    DataField("tLp_SmKVp", &g_payroll.paid, ob::kSum, 0, 0),
    DataField("tLp_SmPrv", &g_payroll.due, ob::kSum, 0, 0),
    ob::TextField("tLp_Pdr", nullptr, g_payroll.department),
    DataField("tLp_SmPrv2", &g_payroll.dueExact, ob::kSum, 0, kPayrollDecimals),
};
// These are positions in g_payrollFields, so both lists must keep the same order.
enum PayrollField : size_t { kRcd, kTn, kPaid, kDue, kDepartment, kDueExact };

MeroFD* FlowField(const char* name) { return ob::FieldOf(g_finFlowTable, name); }

// A line's employee by its tab number; a line without one keeps the flow's own party, never the
// previous line's employee.
void PutLineParty(int32_t tabNumber, const std::string& flowParty) {
    if (tabNumber != 0) {
        PutTemplateInt("PTN", tabNumber);
    } else {
        PutTemplateText("PTN", flowParty.c_str());
    }
}

// Answers a copy, which must be taken before the first PutLineParty of a run, since that call
// writes over PTN. A missing field or one that is not text gives an empty string.
std::string FlowParty() {
    const MeroFD* field = TemplateField("PTN");
    return field != nullptr && field->type == kTypeText ? static_cast<const char*>(field->storage) : "";
}

}  // namespace

// With g_generation.generate set, f_Entry_ClearPrwFull_ runs for g_generation.kind alone and the
// answer is true. Otherwise it runs a second time for editorClearKind, and the answer of
// f_Entry_Trans_ decides whether lines may be generated.
bool BeginLineGeneration(int32_t operation, int16_t editorClearKind) {
    static rt::Proxy<decl::lantem::f_OperateSto_> f_OperateSto_;
    static rt::Proxy<peldor::f_Entry_ClearPrwFull_> f_Entry_ClearPrwFull_;
    static rt::Proxy<peldor::f_Entry_Link_> f_Entry_Link_;
    static rt::Proxy<peldor::f_Entry_Trans_> f_Entry_Trans_;
    SystemInfo* info = maltorn::s_GetDornInfo_();
    uint8_t context = info != nullptr ? info->editorByte : 0;
    uint8_t options = 0;
    f_OperateSto_(&context, 0, 0, 0, &operation, 1, 0, 0, &options, 0);
    const int keepLoading = options & kKeepLoadingMode;
    f_Entry_ClearPrwFull_(operation, g_generation.kind, 0, 1, keepLoading, 0);
    if (g_generation.generate) return true;
    f_Entry_ClearPrwFull_(operation, editorClearKind, 0, 1, keepLoading, 0);
    f_Entry_Link_(0);
    return f_Entry_Trans_(operation, 0) != 0;
}

// Date, currency, rate and the flow's value come from g_flow and are the same for each line; lines
// differ only by the sum field and by the template fields put beforehand.
void GenerateLine(int32_t operation, MeroFD* sum) {
    static rt::Proxy<peldor::f_Entry_GenPrw_> f_Entry_GenPrw_;
    static rt::Proxy<peldor::f_Entry_EndUse_> f_Entry_EndUse_;
    const FlowRecord& f = g_flow;
    f_Entry_GenPrw_(operation, sum, f.val, f.oprDat, FlowField("Flow_ValCur"), f.curTyp, g_generation.kind, 1, 0, 0, 0);
    f_Entry_EndUse_(operation);
}

void EndLineGeneration() {
    static rt::Proxy<peldor::f_Entry_Collapse_> f_Entry_Collapse_;
    f_Entry_Collapse_(g_generation.kind, 0);
}

// The statement's lines were selected in FinRTrW when the flow's fields were filled.
int GenStatementLinePostings(int32_t operation) {
    if (!BeginLineGeneration(operation, 0)) return 1;
    StatementLineRecord& w = g_statementLine;
    const std::string flowParty = FlowParty();
    // The base record is tested first, so a flow without a base document fetches no row. Nothing
    // here rewinds the table: reading goes on from where the selection left it.
    while (g_generation.baseRecord != 0 && rt::XNext(&g_finRTrWTable) != 0) {
        PutAccountCode({"SCH_C", "CAS_SCH_C"}, w.sch);
        PutTemplateInt("ACRD", w.rcdCh);
        PutLineParty(w.tn, flowParty);
        // The lookup captures nothing and reads the statement line from the global buffer, so it
        // has to run while this line is still the current one.
        FillByLookup("PDR", [](MeroFD* field) {
            return ReadDepartment(&g_statementLine.tn, &g_statementLine.rcdCnt, g_statement.docDat, field);
        });
        GenerateLine(operation, ob::FieldOf(g_finRTrWTable, "FinRTrW_SmV"));
    }
    EndLineGeneration();
    return 1;
}

int GenPayrollListPostings(int32_t operation) {
    static rt::Proxy<decl::dezorav::f_GetValSm_> f_GetValSm_;
    if (!BeginLineGeneration(operation, 0)) return 1;
    // Cleared before the base record is put in, because rcd is the query's bound parameter; the
    // same field also receives the first column of each row.
    g_payroll = {};
    g_payroll.rcd = g_generation.baseRecord;
    ob::NamedQuery rows(sql::kPayrollRows, {&g_payrollFields[kRcd]},
                        {&g_payrollFields[kRcd], &g_payrollFields[kTn], &g_payrollFields[kPaid], &g_payrollFields[kDue],
                         &g_payrollFields[kDepartment]});
    const SystemInfo* info = maltorn::s_GetDornInfo_();
    uint8_t national = info != nullptr ? info->nationalCurrency : 0;
    MeroFD currency = DataField("tLp_Val", &national, ob::kByte);
    // Runs once, before a row is fetched, so dueExact is still 0 here; the loop then assigns each
    // row's sum to the same field.
    f_GetValSm_(&currency, &g_payrollFields[kDueExact], &g_payrollFields[kDueExact]);
    const std::string flowParty = FlowParty();
    // Without a base document the query is not run, yet the collapse below still happens and the
    // answer stays 1.
    if (g_generation.baseRecord != 0 && rows.Run()) {
        while (rows.Next()) {
            PutLineParty(g_payroll.tn, flowParty);
            PutTemplateText("PDR", g_payroll.department);
            // By value: the list's 150 is 150.000000 here, not its stored units read as 0.000150.
            rt::XFldAssign(&g_payrollFields[kDueExact], &g_payrollFields[kDue]);
            GenerateLine(operation, &g_payrollFields[kDueExact]);
        }
    }
    EndLineGeneration();
    return 1;
}

PostingGenerator GeneratorProcedure(FlowGenerator generator) {
    switch (generator) {
        case FlowGenerator::AdvanceReport:
            return &GenAdvanceReportPostings;
        case FlowGenerator::StatementLines:
            return &GenStatementLinePostings;
        case FlowGenerator::PayrollList:
            return &GenPayrollListPostings;
        case FlowGenerator::None:
            break;
    }
    return nullptr;
}

}  // namespace velta::dobrant
