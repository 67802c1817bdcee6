// TestDobrantRoutines: Dobrant's routines with a module state of their own, callable by name.
#include <cstring>

#include "analytics_context.h"
#include "dictionaries.h"
#include "flow_card.h"
#include "flow_posting_editor.h"
#include "flow_postings.h"
#include "flow_tables.h"
#include "operation_codes.h"
#include "paid_documents.h"
#include "routines_exports.h"
#include "task_state.h"
#include "velta/dictionaries.h"
#include "velta/module.h"
#include "velta/tables.h"
#include "work_bases.h"

// Wraps Dobrant's internal routines in plain functions that answer an int32_t and publishes them
// in an export table, so that a test can call each by name. The module frame at the end gives the
// runtime that table, the module's tables and Init, which links Dobrant's dictionaries and one
// that plays a host template's. The wrappers work on Dobrant's own globals: those given a
// FlowRecord copy it into g_flow before they call on, and those that need the working bases open
// them first and close them before returning. State left in the globals therefore carries over
// from one call to the next.
VELTA_MODULE_RECORD("TestDobrantRoutines", "TEST DOBRANT ROUTINES", "TST", Direct)

namespace {

namespace test_dobrant_routines = velta::decl::test_dobrant_routines;
namespace dob = velta::dobrant;

// The 1 says only that the call came back; what the routine did has to be looked for elsewhere,
// such as in the message boxes.
int32_t TermXAnl() {
    dob::f_TermXAnl();
    return 1;
}

// The state goes on by reference, so corrected dates land in the caller's own record. The 1 is no
// verdict on whether anything was corrected.
int32_t CheckWorkingDates(dob::FlowTaskState* state, uint16_t serverDate) {
    dob::CheckWorkingDates(*state, serverDate);
    return 1;
}

int32_t CommandStates(const dob::CommandInputs* inputs, dob::CommandStates* states) {
    *states = dob::CommandStatesOf(*inputs);
    return 1;
}

int32_t FlowClosed(uint8_t type, uint8_t templateCode, uint8_t side) {
    return dob::FlowClosed(type, templateCode, side) ? 1 : 0;
}

int32_t LoadFlowAccounts(const dob::PaidFlow* flow, int32_t* rows) {
    dob::OpenWorkingBases();
    const bool loaded = dob::LoadFlowAccounts(*flow);
    *rows = static_cast<int32_t>(velta::rt::YRecCount(&dob::g_flowAccountsBase));
    dob::CloseWorkingBases();
    return loaded ? 1 : 0;
}

// Takes a flow through the whole life of its card: the record goes into g_flow, the card is built
// for the object kind, the script runs for the event, and the card is released before the record
// is copied out.
int32_t RunFlowCard(dob::FlowRecord* flow, uint8_t objectKind, int32_t event) {
    std::memcpy(&dob::g_flow, flow, sizeof *flow);
    dob::BuildFlowDocCard(objectKind);
    const bool accepted = dob::RunFlowPreTransScript(static_cast<dob::FlowScriptEvent>(event));
    dob::ReleaseFlowDocCard();
    // Copied back whether or not the script accepted, so the caller sees in its own record
    // whatever the card and the script left in g_flow.
    std::memcpy(flow, &dob::g_flow, sizeof *flow);
    return accepted ? 1 : 0;
}

int32_t FlowOperationCode(uint8_t objectKind, uint8_t operation) {
    return dob::FlowOperationCode(objectKind, operation);
}

int32_t FlowOperationKind(uint8_t kindFlags, uint8_t side, uint8_t objectKind) {
    return dob::FlowOperationKind(kindFlags, side, objectKind);
}

int32_t ChooseFlowGenerator(const dob::GeneratorInputs* inputs) {
    return static_cast<int32_t>(dob::ChooseFlowGenerator(*inputs));
}

// Document kind and record number are taken from the same record that fills g_flow, so the
// arguments and the global agree. It does not open the working bases; the two wrappers below do
// that around it.
int32_t GenFlowPostings(const dob::FlowRecord* flow, int32_t operation) {
    std::memcpy(&dob::g_flow, flow, sizeof *flow);
    // The null last argument means no generator is handed back here; RunEditorGenerator passes a
    // variable in that place.
    return dob::GenFlowPostings(flow->cdDoc, static_cast<int32_t>(flow->rcd), {true, operation, true}, nullptr);
}

// With the working bases open, as the register window holds them: NORGAI loads the advance
// report's lines into WrkAvnOpr.
int32_t GenAdvanceReport(const dob::FlowRecord* flow, int32_t operation) {
    dob::OpenWorkingBases();
    // Two arguments select the wrapper above, not Dobrant's function of the same name, which takes
    // four.
    const int32_t result = GenFlowPostings(flow, operation);
    dob::CloseWorkingBases();
    return result;
}

// Puts the given paid accounts into the flow accounts base before generating, so the postings are
// made with those rows present. A count of 0 skips the loop and leaves the base as
// OpenWorkingBases made it.
int32_t GenFlowPostingsPaying(const dob::FlowRecord* flow, const dob::FlowAccount* paid, int32_t count,
                              int32_t operation) {
    dob::OpenWorkingBases();
    for (int32_t i = 0; i < count; ++i) {
        // XInsert is given only the base, so the row travels through the global record and has to
        // be set anew before every insert.
        dob::g_flowAccount = paid[i];
        velta::rt::XInsert(&dob::g_flowAccountsBase);
    }
    const int32_t result = GenFlowPostings(flow, operation);
    dob::CloseWorkingBases();
    return result;
}

// Gets the generator back as a pointer, finds out which of three kinds it is, and runs it itself
// with the working bases still open. The answer is the kind's number, or 0 if no generator came
// back or it is none of the three.
int32_t RunEditorGenerator(const dob::FlowRecord* flow, int32_t operation) {
    dob::OpenWorkingBases();
    std::memcpy(&dob::g_flow, flow, sizeof *flow);
    // Starts as null so that a call that sets nothing can be told apart; both checks below rely on
    // it.
    velta::PostingGenerator generator = nullptr;
    dob::GenFlowPostings(flow->cdDoc, static_cast<int32_t>(flow->rcd), {false, 0, true}, &generator);
    int32_t which = 0;
    // The pointer carries no kind, so it is recognised by comparing it with the procedure
    // registered for each kind.
    for (auto kind :
         {dob::FlowGenerator::AdvanceReport, dob::FlowGenerator::StatementLines, dob::FlowGenerator::PayrollList})
        if (generator != nullptr && generator == dob::GeneratorProcedure(kind)) which = static_cast<int32_t>(kind);
    // Runs even when no kind matched; only a null pointer is skipped.
    if (generator != nullptr) generator(operation);
    dob::CloseWorkingBases();
    return which;
}

int32_t EditFlowPostings(int32_t record) {
    dob::OpenWorkingBases();
    const bool kept = dob::EditFlowPostingsOf(record);
    dob::CloseWorkingBases();
    return kept ? 1 : 0;
}

// A host template's own dictionary: fields only the template declares, and namesakes of the
// module's fields.
char g_namesakeDocName[velta::TextBytes(5)];
int16_t g_namesakeCode;
// Behind S_KRM, S_KRP and S_KOM, in that order.
int64_t g_templateSums[3];
// Fields of the advance report's and the payroll list's templates.
int64_t g_orderSums[3];
uint16_t g_orderDate;
char g_department[velta::TextBytes(50)];
// Rows 0 to 3 serve SCH, SCH_RET, SCH_C and CAS_SCH_C, and row 4 serves SCH_ZBL. The 20 here must
// match the width given in the field list.
char g_accountCodes[5][velta::TextBytes(20)];
int64_t g_accountCard;
int64_t g_taxSums[2];
int64_t g_balances[2];
// Each entry ties a field name to the buffer above that holds its value. Entries are picked by
// index below, so inserting one in the middle shifts the ones after it.
velta::MeroFD g_templateFields[] = {
    velta::DataField("SNM_DOC", g_namesakeDocName, velta::kTypeText, 5),
    velta::DataField("FIN_OPR_CD", &g_namesakeCode, velta::kTypeInt16),
    velta::DataField("S_KRM", &g_templateSums[0], velta::kTypeSum, 0, 6),
    velta::DataField("S_KRP", &g_templateSums[1], velta::kTypeSum, 0, 6),
    velta::DataField("S_KOM", &g_templateSums[2], velta::kTypeSum, 0, 6),
    velta::DataField("AVN_SUMORD", &g_orderSums[0], velta::kTypeSum, 0, 6),
    velta::DataField("AVN_ORD_SMR", &g_orderSums[1], velta::kTypeSum, 0, 6),
    velta::DataField("AVN_ORD_SMV", &g_orderSums[2], velta::kTypeSum, 0, 6),
    velta::DataField("AVN_ORD_DAT", &g_orderDate, velta::kTypeDate),
    velta::DataField("PDR", g_department, velta::kTypeText, 50),
    velta::DataField("SCH", g_accountCodes[0], velta::kTypeText, 20),
    velta::DataField("SCH_RET", g_accountCodes[1], velta::kTypeText, 20),
    velta::DataField("SCH_C", g_accountCodes[2], velta::kTypeText, 20),
    velta::DataField("CAS_SCH_C", g_accountCodes[3], velta::kTypeText, 20),
    velta::DataField("ACRD", &g_accountCard, velta::kTypeInt64),
    velta::DataField("SCH_ZBL", g_accountCodes[4], velta::kTypeText, 20),
    velta::DataField("S_NDS", &g_taxSums[0], velta::kTypeSum, 0, 6),
    velta::DataField("TAXBS_ASSIGNED", &g_taxSums[1], velta::kTypeSum, 0, 6),
    velta::DataField("CUA_FE_SmC", &g_balances[0], velta::kTypeSum, 0, 6),
    velta::DataField("CUA_FE_SmP", &g_balances[1], velta::kTypeSum, 0, 6),
};
// Lists all twenty fields, 0 to 19, by address; a field added above is not in the dictionary until
// it is added here too.
velta::rt::Dictionary g_namesakeDictionary(
    "_TST_NAMES", {&g_templateFields[0],  &g_templateFields[1],  &g_templateFields[2],  &g_templateFields[3],
                   &g_templateFields[4],  &g_templateFields[5],  &g_templateFields[6],  &g_templateFields[7],
                   &g_templateFields[8],  &g_templateFields[9],  &g_templateFields[10], &g_templateFields[11],
                   &g_templateFields[12], &g_templateFields[13], &g_templateFields[14], &g_templateFields[15],
                   &g_templateFields[16], &g_templateFields[17], &g_templateFields[18], &g_templateFields[19]});
// The null pointer ends the list. It stands below the dictionary because Chain is called on an
// object that must already be constructed.
velta::PIC* const g_testDictionaries[] = {g_namesakeDictionary.Chain(), nullptr};

// The template's dictionary is linked last, so its namesakes come after the module's own fields in
// linking order.
void Init() {
    velta::rt::XLinkPicList(dob::g_firstDictionaries);
    velta::rt::XLinkPicList(dob::g_laterDictionaries);
    velta::rt::XLinkPicList(g_testDictionaries);
}

// Each line pairs a declared export with the wrapper that serves it, and the empty entry ends the
// table. A new wrapper cannot be called by name until it has a line here.
const velta::ExportEntry g_exports[] = {
    velta::ExportOf<test_dobrant_routines::f_TermXAnl_>(TermXAnl),
    velta::ExportOf<test_dobrant_routines::f_CheckWorkingDates_>(CheckWorkingDates),
    velta::ExportOf<test_dobrant_routines::f_CommandStates_>(CommandStates),
    velta::ExportOf<test_dobrant_routines::f_FlowClosed_>(FlowClosed),
    velta::ExportOf<test_dobrant_routines::f_LoadFlowAccounts_>(LoadFlowAccounts),
    velta::ExportOf<test_dobrant_routines::f_RunFlowCard_>(RunFlowCard),
    velta::ExportOf<test_dobrant_routines::f_FlowOperationCode_>(FlowOperationCode),
    velta::ExportOf<test_dobrant_routines::f_FlowOperationKind_>(FlowOperationKind),
    velta::ExportOf<test_dobrant_routines::f_ChooseFlowGenerator_>(ChooseFlowGenerator),
    velta::ExportOf<test_dobrant_routines::f_GenFlowPostings_>(GenFlowPostings),
    velta::ExportOf<test_dobrant_routines::f_GenAdvanceReport_>(GenAdvanceReport),
    velta::ExportOf<test_dobrant_routines::f_GenFlowPostingsPaying_>(GenFlowPostingsPaying),
    velta::ExportOf<test_dobrant_routines::f_RunEditorGenerator_>(RunEditorGenerator),
    velta::ExportOf<test_dobrant_routines::f_EditFlowPostings_>(EditFlowPostings),
    {},
};

// The paid documents' statement reads the flows; the line-by-line postings the advance reports and
// statements.
velta::TableDescr* const g_tables[] = {&dob::g_finFlowTable, &dob::g_avnFlwTable, &dob::g_finRTrTable,
                                       &dob::g_finRTrWTable, &dob::g_flowPayTable};

}  // namespace

// Defined outside the unnamed namespace because it is the runtime's own variable, declared in
// velta::rt.
const velta::rt::ModuleFrame velta::rt::kModuleFrame = {.exports = g_exports, .lifetimeTables = g_tables, .init = Init};
