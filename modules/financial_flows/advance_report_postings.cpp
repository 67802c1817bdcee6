/*
 * Generates the postings of an advance report line by line. Each operation line fills the template
 * fields, takes its sum from the report's cash orders in turn, gets its own tax rows and is then
 * handed to GenerateLine. The orders lie in a temporary table, and the rest of a partly used order
 * is carried from line to line in module-wide variables, so the lines must be handled in sequence
 * and the variables reset for each report. FillAdvanceOrderFields reads further flows through the
 * shared flow buffer and puts the buffer and position back when it ends.
 */
#include "advance_report_postings.h"

#include "base_documents.h"
#include "flow_tables.h"
#include "line_generators.h"
#include "named_query.h"
#include "statements.h"
#include "table_definition.h"
#include "template_fields.h"
#include "velta/abi/procs/brisel.h"
#include "velta/abi/procs/dezorav.h"
#include "velta/abi/procs/gribal.h"
#include "velta/abi/procs/jalpek.h"
#include "velta/abi/procs/weskaf.h"
#include "velta/proc.h"
#include "velta/saved_state.h"
#include "velta/source_file.h"
#include "velta/tables.h"
#include "velta/values.h"
#include "work_bases.h"

namespace velta::dobrant {

AdvanceOrder g_advanceOrder;

namespace {

namespace ob = obligations;
using ob::kByte;
using ob::kDate;
using ob::kInt16;
using ob::kInt32;
using ob::kSum;
using ob::StoredField;

constexpr uint32_t kWorkOpen = 2 | kOpenTemporaryTable;
constexpr uint32_t kOrdersByKind = 2;
constexpr uint8_t kRunningDecimals = 8;
constexpr uint8_t kPaidByStatement = 3;
constexpr uint8_t kStatementTemplate = 5;

// Another name for the public g_advanceOrder, which is also the record buffer of the orders table:
// reading a row changes a, and assigning to a changes what the next insert or update stores.
AdvanceOrder& a = g_advanceOrder;
// In the statement's column order.
MeroFD g_orderFields[] = {
    StoredField("Avn_TypeDoc", nullptr, &a.typeDoc, kByte), StoredField("Avn_RcdFlw", nullptr, &a.rcdFlw, kInt32),
    StoredField("Avn_OrdDat", nullptr, &a.ordDat, kDate),   StoredField("Avn_SttRP", nullptr, &a.sttRP, kByte),
    StoredField("Avn_OrdDoc", nullptr, &a.ordDoc, kInt16),  StoredField("Avn_TypePay", nullptr, &a.typePay, kByte),
    StoredField("Avn_RcdDoc", nullptr, &a.rcdDoc, kInt32),  ob::TextField("Avn_OrdNmr", nullptr, a.ordNmr),
    StoredField("Avn_OprDat", nullptr, &a.oprDat, kDate),   StoredField("Avn_SmPayPO", nullptr, &a.smPayPO, kSum),
    StoredField("Avn_OrdSm", nullptr, &a.ordSm, kSum),      StoredField("Avn_OrdSmS", nullptr, &a.ordSmS, kSum),
    StoredField("Avn_SmBal", nullptr, &a.smBal, kSum),      StoredField("Avn_PrObr", nullptr, &a.prObr, kByte),
};
constexpr FieldList g_orderList = FieldsOf(g_orderFields);
// 1 by flow; 2 by kind and date, the orders (kind 0) first.
constexpr uint8_t kOrderIndexes[] = {2, 1, Duplicates(1), 1, 2, Duplicates(2), 0, 2};

// Record buffer of the temporary tax table; FillLineTaxes fills it once per tax of the current
// line.
struct LineTax {
    int32_t code;
    int32_t rate;
    char rateName[TextBytes(8)];
    int64_t sum;
    int64_t tax;
};
LineTax g_tax;
MeroFD g_taxFields[] = {
    StoredField("TaxDoc_Cd", nullptr, &g_tax.code, kInt32),  StoredField("TaxDoc_Rate", nullptr, &g_tax.rate, kInt32),
    ob::TextField("TaxDoc_RateNm", nullptr, g_tax.rateName), StoredField("TaxDoc_Sm", nullptr, &g_tax.sum, kSum),
    StoredField("TaxDoc_SmTax", nullptr, &g_tax.tax, kSum),
};
constexpr FieldList g_taxList = FieldsOf(g_taxFields);
constexpr uint8_t kTaxIndexes[] = {1, 1, Duplicates(1), 0};

// The line's sum still to allocate and what is left of the order it meets ("SumTekOpr",
// "SumTekOrd"), at 8 decimals.
struct Running {
    // Sum of the line not yet covered by an order; AllocateLine sets it anew for each line.
    int64_t line;
    // Rest of the current order, which lasts from one line to the next.
    int64_t order;
};
Running g_running;
MeroFD g_runningFields[] = {
    DataField("SumTekOpr", &g_running.line, kSum, 0, kRunningDecimals),
    DataField("SumTekOrd", &g_running.order, kSum, 0, kRunningDecimals),
};
// The order whose rest "SumTekOrd" holds; another order starts at its own sum.
int64_t g_runningOrder = 0;

// The fields FillAdvanceOrderFields fills. It clears them first, and AllocateLine does too, so a
// field added there belongs in this list or it would keep an earlier order's value.
const char* const kOrderTemplateFields[] = {"AVN_ORD_TYPE", "AVN_ORD_DAT",   "AVN_ORD_VAL", "AVN_ORD_VALCUR",
                                            "AVN_ORD_SMV",  "AVN_ORD_VCURR", "AVN_ORD_SMR"};

MeroFD* OrderField(const char* name) { return ob::FieldOf(g_advanceOrdersBase, name); }
MeroFD* OperationField(const char* name) { return ob::FieldOf(g_advanceOperationsBase, name); }
MeroFD* FlowField(const char* name) { return ob::FieldOf(g_finFlowTable, name); }

// Finds a flow by its record number through index 1 and leaves it in g_flow. Record 0 means no
// flow and returns before the buffer is touched; otherwise whatever g_flow held is replaced, so
// callers must first copy what they still need.
bool ReadFlow(int32_t record) {
    if (record == 0) return false;
    rt::XSelectIndex(&g_finFlowTable, 1);
    g_flow.rcd = static_cast<uint32_t>(record);
    return rt::XGetKeyRaw(&g_finFlowTable) != 0;
}

// The report's orders and paid flows into WrkAvnFlw, restricted to the orders; false without one.
bool LoadOrders(int32_t report) {
    TableDescr* orders = &g_advanceOrdersBase;
    rt::XSelectIndex(orders, kOrdersByKind);
    int32_t reportRecord = report;
    MeroFD reportField = StoredField("Avn_Rcd", nullptr, &reportRecord, kInt32);
    // The result fields are the table's own fields, so each Next puts a complete row into the
    // buffer and XInsert can store it at once.
    ob::NamedQuery rows(sql::kAdvanceOrders, {&reportField}, g_orderFields);
    if (rows.Run())
        while (rows.Next()) rt::XInsert(orders);
    // The empty buffer is the key of the range: kind 0, the orders, under the first part of the
    // kind-and-date index. Without it the last row read would decide which kind stays visible.
    a = {};
    rt::XRange(orders, 1, VELTA_SOURCE_FILE, __LINE__);
    return rt::YSize(orders) != 0;
}

void StartOrder() {
    // The bookmark tells AllocateLine whether the rest in g_running still belongs to the order it
    // meets.
    g_runningOrder = rt::XBookmark(&g_advanceOrdersBase);
    // Assigned from field to field, not as a raw integer, because the running field has its own 8
    // decimals.
    rt::XFldAssign(&g_runningFields[1], OrderField("Avn_OrdSm"));
}

void PutRunning(const MeroFD& running) { PutTemplate("AVN_SUMORD", &running); }

// The line's sum from the orders in turn: an order the line does not use up keeps its rest for
// the next line; one it uses up is marked and the line goes on to the next.
void AllocateLine() {
    TableDescr* orders = &g_advanceOrdersBase;
    // A line that meets no order left posts no order's sum: not the previous line's.
    ClearTemplate("AVN_SUMORD");
    for (const char* name : kOrderTemplateFields) ClearTemplate(name);
    // A line of 100 meeting orders of 60 and 70 uses up and marks the first, goes on with 40, and
    // leaves 30 of the second for the next line.
    rt::XFldAssign(&g_runningFields[0], OperationField("AvnOpr_Sm"));
    // Each line starts again from the first order and relies on the mark to pass over used ones.
    // If the template has no AVN_SUMORD, the loop ends before its first step and no order is
    // consumed.
    for (rt::XTop(orders); TemplateField("AVN_SUMORD") != nullptr && rt::XNext(orders) != 0;) {
        if (a.prObr != 0) continue;
        // Only a change of order loads a full sum. Meeting the same order again keeps its rest, so
        // the 30 left by one line is not turned back into 70.
        if (rt::XBookmark(orders) != g_runningOrder) StartOrder();
        if (g_running.line < g_running.order) {
            PutRunning(g_runningFields[0]);
            // Both running sums have the same 8 decimals, so they can be subtracted as plain
            // integers.
            g_running.order -= g_running.line;
            FillAdvanceOrderFields();
            return;
        }
        g_running.line -= g_running.order;
        PutRunning(g_runningFields[1]);
        FillAdvanceOrderFields();
        a.prObr = 1;
        // Stores the mark in the row; the next line reads the rows afresh and would otherwise take
        // this order again.
        rt::XUpdate(orders);
    }
}

void FillOperationFields() {
    static rt::Proxy<decl::gribal::s_SP_Read_> s_SP_Read_;
    static rt::Proxy<decl::dezorav::f_Ptn_Read_> f_Ptn_Read_;
    static rt::Proxy<decl::dezorav::f_FindVal_> f_FindVal_;
    AdvanceOperation& o = g_advanceOperation;
    PutAccountCode({"SCH_C", "AVN_SCH_C"}, o.account);
    PutTemplateInt("ACRD", o.accountCard);
    MeroFD* itemCode = TemplateField("AVN_CPAY");
    MeroFD* itemName = TemplateField("AVN_CPAYNM");
    // The lookup writes code and name together, so it runs only when the template has both fields.
    // They are cleared first, which leaves them blank for a line without an article instead of
    // showing the previous line's.
    if (itemCode != nullptr && itemName != nullptr) {
        rt::XClearFld(itemCode);
        rt::XClearFld(itemName);
        if (o.article != 0) s_SP_Read_(&o.article, itemCode, itemName, 1, 1);
        // The lookup filled just the one field it was given; the template may hold others of the
        // same name.
        CopyToNamesakes(itemCode);
        CopyToNamesakes(itemName);
    }
    PutTemplateText("AVN_NOTE", o.note);
    ClearTemplate("AVNOPR_CNTCD");
    ClearTemplate("AVNOPR_CNTNM");
    // Both fields were cleared above, so a line with no counterparty shows none.
    if (MeroFD* code = TemplateField("AVNOPR_CNTCD"); code != nullptr && o.counterparty != 0) {
        MeroFD* name = TemplateField("AVNOPR_CNTNM");
        f_Ptn_Read_(&o.counterparty, code, name, 0, nullptr);
        CopyToNamesakes(code);
        CopyToNamesakes(name);
    }
    PutTemplateValSm("AVN_SMTAX", OperationField("AvnOpr_SmTax"));
    PutTemplateInt("AVN_TAXMDL", o.taxModel);
    FillByLookup("AVN_VAL", [](MeroFD* field) { return f_FindVal_(&g_advanceOperation.currency, field, nullptr, 0); });
    PutTemplate("AVN_VALCUR", OperationField("AvnOpr_ValCur"));
    // AVN_SUMR and AVN_SUM both take AvnOpr_Sm; only AVN_SUMV takes the separate AvnOpr_SmVal.
    PutTemplateValSm("AVN_SUMR", OperationField("AvnOpr_Sm"));
    PutTemplateValSm("AVN_SUM", OperationField("AvnOpr_Sm"));
    PutTemplateValSm("AVN_SUMV", OperationField("AvnOpr_SmVal"));
}

void FillLineTaxes() {
    static rt::Proxy<decl::jalpek::s_GetTaxRateInfo_> s_GetTaxRateInfo_;
    TableDescr* taxes = &g_advanceOperationTaxBase;
    // The table holds the taxes of one line at a time, so the previous line's rows go first.
    rt::XDeleteAll(&g_lineTaxesBase);
    rt::XSelectIndex(taxes, 1);
    // The operation number in the buffer is the key of the range below, which limits the loop to
    // this line's taxes.
    g_advanceOperationTax.operation = g_advanceOperation.rcd;
    rt::XRange(taxes, 1, VELTA_SOURCE_FILE, __LINE__);
    for (rt::XTop(taxes); rt::XNext(taxes) != 0;) {
        // Emptied for each tax, so that no rate name is carried over from the one before.
        g_tax = {};
        g_tax.code = g_advanceOperationTax.code;
        g_tax.rate = g_advanceOperationTax.rate;
        g_tax.sum = g_advanceOperationTax.sum;
        g_tax.tax = g_advanceOperationTax.tax;
        // The rate name is addressed by position: TaxDoc_RateNm must stay third in g_taxFields.
        s_GetTaxRateInfo_(g_tax.rate, &g_taxFields[2], 0, 0);
        rt::XInsert(&g_lineTaxesBase);
    }
}

void ReadLineUserFields() {
    static rt::Proxy<decl::brisel::s_UF_Present_> s_UF_Present_;
    static rt::Proxy<decl::brisel::s_UF_ReadDatasetAbs_> s_UF_ReadDatasetAbs_;
    if (s_UF_Present_(&g_advanceOperationsBase) != 0)
        s_UF_ReadDatasetAbs_(0, &g_advanceOperationsBase, g_advanceOperation.rcd);
}

// For a flow paid by a statement: the sum of the statement's line of the first flow's party.
bool PutStatementLineSum(int32_t document, int32_t employee) {
    const DocumentAccount account = ReadDocumentAccount(document);
    // False, for another kind of document or a missing line, makes the caller use the flow's own
    // sum. The line is looked up only once the document is known to be a statement.
    if (account.base.kind != kStatementKind || !ReadStatementLine(account.base.record, employee)) return false;
    PutTemplate("AVN_ORD_SMV", ob::FieldOf(g_finRTrWTable, "FinRTrW_SmV"));
    return true;
}

}  // namespace

TableDescr g_advanceOrdersBase =
    TableDefinition("WrkAvnFlw", "Отчет (Кассовые ордера)", kTableTemporary, g_orderList, nullptr, kOrderIndexes);
TableDescr g_lineTaxesBase =
    TableDefinition("TTaxDoc", "Налоги по документу", kTableTemporary, g_taxList, nullptr, kTaxIndexes);

void FillAdvanceOrderFields() {
    static rt::Proxy<decl::dezorav::f_FindVal_> f_FindVal_;
    for (const char* name : kOrderTemplateFields) ClearTemplate(name);
    // An order row without a flow leaves all the order fields blank.
    if (a.rcdFlw == 0) return;
    PutTemplateInt("AVN_ORD_TYPE", a.typeDoc);
    PutTemplate("AVN_ORD_DAT", OrderField("Avn_OprDat"));
    PutTemplate("AVN_ORD_SMR", OrderField("Avn_SmPayPO"));
    // The flow being posted keeps its fields and its place: the editor rewrites its row afterwards.
    rt::ScopeRecBuf keptFields(&g_finFlowTable);
    rt::ScopeState keptPlace(&g_finFlowTable);
    if (!ReadFlow(a.rcdFlw)) return;
    // These three values belong to the order's first flow and are copied because the second
    // ReadFlow puts another flow into g_flow.
    const int32_t document = g_flow.docRcd;
    const int32_t party = g_flow.ptnRcd;
    const bool byStatement = g_flow.ptnTyp == kPaidByStatement;
    // From here g_flow is the flow that rcdOu points to; currency, rate and sum come from it. If
    // it is not found, type, date and Avn_SmPayPO stay filled and the rest stay blank.
    if (!ReadFlow(g_flow.rcdOu)) return;
    FillByLookup("AVN_ORD_VAL", [](MeroFD* field) { return f_FindVal_(&g_flow.val, field, nullptr, 0); });
    PutTemplate("AVN_ORD_VALCUR", FlowField("Flow_ValCur"));
    // The statement's line sum comes first; Flow_Sm serves flows not paid by a statement and those
    // whose line was not found.
    if (!byStatement || !PutStatementLineSum(document, party)) PutTemplate("AVN_ORD_SMV", FlowField("Flow_Sm"));
    PutTemplate("AVN_ORD_VCURR", FlowField(g_flow.cdTpl == kStatementTemplate ? "Flow_ValCurOuT" : "Flow_ValCurWr"));
}

int GenAdvanceReportPostings(int32_t operation) {
    // Returns 1 here as well as at the end, so the result does not tell whether anything was
    // generated.
    if (!BeginLineGeneration(operation, g_generation.kind)) return 1;
    rt::XOpenEx(&g_lineTaxesBase, kWorkOpen);
    rt::XOpenEx(&g_advanceOrdersBase, kWorkOpen);
    const bool hasOrders = LoadOrders(g_flow.docRcd);
    ClearTemplate("AVN_SUMORD");
    // The running values are module-wide and would otherwise bring the previous report's rest into
    // this one.
    g_running = {};
    g_runningOrder = 0;
    // Makes the first order current before any line, so AllocateLine finds its bookmark already
    // set and its full sum loaded.
    if (hasOrders && rt::XTop(&g_advanceOrdersBase) != 0 && rt::XNext(&g_advanceOrdersBase) != 0) StartOrder();
    TableDescr* lines = &g_advanceOperationsBase;
    for (rt::XTop(lines); rt::XNext(lines) != 0;) {
        ReadLineUserFields();
        FillOperationFields();
        if (hasOrders) AllocateLine();
        FillLineTaxes();
        // Comes last in the pass: the template fields, the order's share and the tax rows must
        // already be those of this line.
        GenerateLine(operation, OperationField("AvnOpr_Sm"));
    }
    rt::XClose(&g_advanceOrdersBase);
    rt::XClose(&g_lineTaxesBase);
    EndLineGeneration();
    static rt::Proxy<decl::weskaf::f_ClrItemExp_> f_ClrItemExp_;
    f_ClrItemExp_();
    return 1;
}

}  // namespace velta::dobrant
