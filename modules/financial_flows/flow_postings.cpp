/*
 * Fills the template fields from a flow and its documents, then either generates the postings at
 * once or returns the line generator for an editor to use. GenFlowPostings drives the rest: it
 * gets the row into `g_flow`, fills the flow's own fields, then the base document and paid sums,
 * and chooses a generator last, from what the fill left in `g_generation`. The order matters,
 * because the first fill empties fields that the second writes and finds the base document the
 * choice depends on. FlowPay rows are loaded before and after the first fill and saved at the end,
 * each time under a range on the flow's record.
 */
#include "flow_postings.h"

#include <algorithm>
#include <iterator>

#include "country_fields.h"
#include "flow_answered_fields.h"
#include "flow_document_fields.h"
#include "flow_tables.h"
#include "operation_codes.h"
#include "table_definition.h"
#include "template_fields.h"
#include "velta/abi/procs/beltro.h"
#include "velta/abi/procs/brisel.h"
#include "velta/abi/procs/dezorav.h"
#include "velta/abi/procs/hadrel.h"
#include "velta/abi/procs/kavune.h"
#include "velta/abi/procs/norgai.h"
#include "velta/abi/procs/peldor.h"
#include "velta/abi/procs/weskaf.h"
#include "velta/abi/procs/weskas.h"
#include "velta/fields.h"
#include "velta/proc.h"
#include "velta/saved_state.h"
#include "velta/source_file.h"
#include "velta/tables.h"
#include "velta/values.h"
#include "work_bases.h"

namespace velta::dobrant {
namespace {

namespace ob = obligations;

constexpr uint8_t kReturnFlag = 2;
constexpr uint8_t kBudgetFlag = 3;
constexpr int16_t kAdvanceReport = 12;
constexpr int16_t kPayrollList = 4;
constexpr int16_t kCashDocuments[] = {10, 11};
constexpr uint8_t kStatementTemplate = 5;
constexpr int16_t kDocumentOfCodeKind = 4;  // HADREL's kind of payment-purpose codes

// Every field the fill writes, emptied before each flow: a condition that fails or a lookup that
// fails leaves its field empty rather than the previous flow's value.
constexpr const char* kFilledFields[] = {
    "FIN_OTV_CD", "SM_PDT1",    "SM_PDT2",     "FIN_OU_NM",  "VOZVRAT",       "ANL_ANLKRT", "OU_ACC",
    "SCH",        "SCH_ZBL",    "SNM_DOC",     "DAT_DOC",    "NMR_DOC",       "FIN_TAXMDL", "TYP_DOC",
    "stMOV",      "S_EXP",      "S_REV",       "SCH_RET",    "FIN_SCHZ_OUNM", "S_KOM",      "S_OST",
    "S_WRI",      "VAL_WRI",    "VALCUR_WRI",  "VALCUR_BUY", "S_KRP",         "S_KRM",      "PDR",
    "SRX",        "E_NPLST",    "E_KBK",       "E_OKATO",    "E_OSNPL",       "E_NALPER",   "E_NMRNAL",
    "E_DATNAL",   "E_TYPPL",    "SCH_C",       "CAS_SCH_C",  "ACRD",          "S_NDS",      "TAXBS_ASSIGNED",
    "PDOC_ID",    "PDOC_IDPLT", "PTN_PAYCD",   "PTN_CASHM",  "ACC_CAT",       "CUA_FE_SmC", "CUA_FE_SmP",
    "FIN_JRN_CD", "FIN_JRN_NM", "FIN_OPR_RCD", "NAZN",       "PTN",           "PTNK",       "PTN_CD_CNT",
    "PTN_CD_REG", "PTN_CD_GRP", "PTN_SM_BAL",
};

// Holds S_OSN_PAY, the seven document sums and the three parameter sums below. A name added to
// either of those lists belongs here too, or its total would carry over from the previous flow.
constexpr const char* kPaidSums[] = {"S_OSN_PAY",    "S_OSN_OPL",    "S_OSN_OTG",    "S_OSN_TMC",
                                     "S_OSN_TAXTMC", "S_OSN_SRV",    "S_OSN_TAXSRV", "S_OSN_TAX",
                                     "S_OSN_DOP",    "S_OSN_TAXDOP", "S_OSN_SEB"};

// The sums of a paid document that BELTRO leaves in these fields, and those of its parameters.
constexpr const char* kDocumentSums[] = {"S_OSN_TMC",    "S_OSN_SRV",    "S_OSN_DOP",   "S_OSN_SEB",
                                         "S_OSN_TAXTMC", "S_OSN_TAXSRV", "S_OSN_TAXDOP"};
constexpr const char* kParameterSums[] = {"S_OSN_TAX", "S_OSN_OPL", "S_OSN_OTG"};
constexpr uint8_t kPaidAccount = 0;

// A BELTRO call leaves one document's sums in the fields: the totals before it are kept aside, the
// fields emptied (a call that sets nothing adds nothing) and the totals added back after it.
template <size_t N, typename Call>
void AddLeftSums(const char* const (&names)[N], Call call) {
    // With a total of 100 and a call that leaves 30, the field ends at 130; a call that leaves
    // nothing ends at 100. A name without a template field stays null and is skipped in both
    // passes.
    MeroFD* fields[N] = {};
    int64_t totals[N] = {};
    MeroFD kept[N];
    for (size_t i = 0; i < N; ++i) {
        fields[i] = TemplateField(names[i]);
        // Each kept field writes into its own slot of `totals`, so that array has to live until
        // the second loop is done.
        kept[i] = DataField(names[i], &totals[i], ob::kSum, 0, ob::kSumDecimals);
        if (fields[i] == nullptr) continue;
        rt::XFldAssign(&kept[i], fields[i]);
        rt::XClearFld(fields[i]);
    }
    call();
    for (size_t i = 0; i < N; ++i)
        if (fields[i] != nullptr) {
            rt::XFldAdd(fields[i], &kept[i]);
            CopyToNamesakes(fields[i]);
        }
}

// `n` counts from 1, not 0: Flag(4, 3) is (4 >> 2) & 1 = 1.
bool Flag(uint8_t flags, uint8_t n) { return ((flags >> (n - 1)) & 1U) != 0; }

void PutRate(const char* name, int64_t rate) {
    // Rates are passed with 8 decimals, not with the `ob::kSumDecimals` used for sums.
    const MeroFD source = DataField(name, &rate, ob::kSum, 0, 8);
    PutTemplate(name, &source);
}

int ReadPartyCode(int16_t kind, int32_t* record, MeroFD* field) {
    static rt::Proxy<decl::hadrel::f_XReadAnlNm_> f_XReadAnlNm_;
    return f_XReadAnlNm_(kind, record, field, nullptr, 0, 0);
}

void FillDocumentName() {
    static rt::Proxy<decl::weskas::f_FindDoc_> f_FindDoc_;
    char name[decl::weskas::kDocNameBytes] = {};
    // Kind 0 or an unknown kind puts nothing, and the field stays empty from the clearing in
    // FillFlowPostingFields.
    if (g_flow.cdDoc != 0 && f_FindDoc_(g_flow.cdDoc, 0, name) != 0) PutTemplateText("SNM_DOC", name);
}

// Commission, remainder and write-off of a currency exchange (templates 3 and 4 on side 0).
void FillExchangeFields() {
    static rt::Proxy<decl::dezorav::f_FindVal_> f_FindVal_;
    FlowRecord& f = g_flow;
    if (f.stt != 0 || (f.cdTpl != 3 && f.cdTpl != 4)) return;
    // The sign chooses the field and the amount is put as positive: -250 gives S_EXP 250, while
    // 250 gives S_REV 250. Zero goes to S_REV.
    if (f.smWrIn < 0)
        PutTemplateSum("S_EXP", -f.smWrIn);
    else
        PutTemplateSum("S_REV", f.smWrIn);
    PutTemplateSum("S_KOM", f.smCom);
    PutTemplateSum("S_WRI", f.smWr);
    FillByLookup("VAL_WRI", [&](MeroFD* field) { return f_FindVal_(&f.valWr, field, nullptr, 0); });
    PutRate("VALCUR_WRI", f.valCurWr);
    PutRate("VALCUR_BUY", f.valCurEn);
    // Template 3 puts the remainder with its sign. Template 4 splits it: -40 gives S_KRM 40, and
    // 40 gives S_KRP 40.
    if (f.cdTpl == 3) {
        PutTemplateSum("S_OST", f.smRem);
    } else if (f.smRem < 0) {
        PutTemplateSum("S_KRM", -f.smRem);
    } else {
        PutTemplateSum("S_KRP", f.smRem);
    }
}

MeroFD* FlowPayField(const char* name) { return ob::FieldOf(g_flowPayTable, name); }

// The flow's rows of FlowPay: the range on index 1 holds them while it is set.
void RangeFlowPay(int32_t flow) {
    // The record goes into the buffer before the range is set on it. Each use is paired with
    // LiftFlowPayRange, so that code run in between sees the table unrestricted.
    g_flowPay.rcd = flow;
    rt::XRange(&g_flowPayTable, 1, VELTA_SOURCE_FILE, __LINE__);
}
void LiftFlowPayRange() { rt::XRange(&g_flowPayTable, 0, VELTA_SOURCE_FILE, __LINE__); }

bool IsCashDocument(int16_t kind) {
    return std::find(std::begin(kCashDocuments), std::end(kCashDocuments), kind) != std::end(kCashDocuments);
}

}  // namespace

FlowGenerator ChooseFlowGenerator(const GeneratorInputs& in) {
    // The tests run in order, so document kind 12 wins whatever the template. Template 5 with kind
    // 11, party kind 3 and base record 700 gives StatementLines; with base record 0 it gives None,
    // since the payroll list needs a record as well.
    if (in.docKind == kAdvanceReport) return FlowGenerator::AdvanceReport;
    if (in.templateCode == kStatementTemplate && (in.docKind == 11 || in.docKind == 1) &&
        (in.partyKind == 3 || in.partyKind == 2) && in.baseRecord != 0)
        return FlowGenerator::StatementLines;
    // The payroll list is offered only when not generating, which is also the only case where
    // GenFlowPostings reads its setting.
    if (!in.generating && in.baseKind == kPayrollList && in.baseRecord != 0 && in.payrollSetting)
        return FlowGenerator::PayrollList;
    return FlowGenerator::None;
}

void FillFlowPostingFields() {
    FlowRecord& f = g_flow;
    // Has to come first: the steps below put a value only when their condition holds and count on
    // the field being empty otherwise.
    for (const char* name : kFilledFields) ClearTemplate(name);
    // The operation code is the flow's own: its namesakes in other dictionaries keep their values.
    if (MeroFD* code = TemplateField("FIN_OPR_CD"); code != nullptr) {
        int16_t value = static_cast<int16_t>(FlowOperationCode(f.cdTou, f.cdAct));
        const MeroFD source = DataField("FIN_OPR_CD", &value, ob::kInt16);
        rt::XFldAssign(code, &source);
    }
    PutTemplateSum("SM_PDT1", f.smTrn);
    PutTemplateSum("SM_PDT2", f.smTrnN);
    PutTemplateInt("VOZVRAT", Flag(f.type, kReturnFlag) ? 1 : 0);
    PutTemplateInt("ANL_ANLKRT", f.anlKrt);
    FillDocumentName();
    PutTemplateDate("DAT_DOC", f.docDat);
    PutTemplateText("NMR_DOC", f.docNmr);
    PutTemplateInt("FIN_TAXMDL", f.taxMdl);
    PutTemplateInt("TYP_DOC", f.stt);
    PutTemplateInt("stMOV", f.stt);
    FillExchangeFields();
    if (IsCashDocument(f.cdDoc)) {
        // Under template 3 the purpose code is taken from `rcdFlwTrn`, under any other from
        // `ciph`.
        int32_t purpose = f.cdTpl == 3 ? f.rcdFlwTrn : f.ciph;
        FillByLookup("SRX", [&](MeroFD* field) { return ReadPartyCode(kDocumentOfCodeKind, &purpose, field); });
    }
    FillTaxPaymentFields();
    PutTemplateInt("PDOC_ID", f.rcd);
    PutTemplateInt("PDOC_IDPLT", f.docRcd);
    if (f.cntRcd != 0) {
        // Every kind but 1 is looked up as 2 for PTN_PAYCD, while PTN_CASHM uses the flow's kind
        // unchanged. Kind 3 is thus read as 2 for the first and as 3 for the second.
        const int16_t payer = f.ptnTyp == 1 ? 1 : 2;
        FillByLookup("PTN_PAYCD", [payer](MeroFD* field) { return ReadPartyCode(payer, &g_flow.cntRcd, field); });
        FillByLookup("PTN_CASHM", [](MeroFD* field) { return ReadPartyCode(g_flow.ptnTyp, &g_flow.cntRcd, field); });
    }
    PutTemplateInt("ACC_CAT", Flag(f.type, kBudgetFlag) ? 1 : 0);
    FillSettlementBalanceFields();
    FillAnsweredFlowFields();
    // Sets `g_generation`, including the journal that FillBaseDocFields passes on, so it must have
    // run before that method.
    FillFlowDocumentFields();
}

void FillBaseDocFields() {
    FlowRecord& f = g_flow;
    // Runs after FillFlowPostingFields, which empties FIN_OPR_RCD, NAZN and PTN; in the reverse
    // order these values would be lost.
    PutTemplateInt("FIN_OPR_RCD", f.rcd);
    PutTemplateText("NAZN", f.note);
    // PTN comes from `ptnRcd`, unlike the two party codes above, which come from `cntRcd`.
    if (f.ptnRcd != 0)
        FillByLookup("PTN", [](MeroFD* field) { return ReadPartyCode(g_flow.ptnTyp, &g_flow.ptnRcd, field); });
    SumPaidDocuments();
    FillAnsweredBaseDocFields(g_generation.journal);
}

void SumPaidDocuments() {
    static rt::Proxy<decl::beltro::s_TrdGetDocSum_> s_TrdGetDocSum_;
    static rt::Proxy<decl::beltro::s_GetNakPrm_> s_GetNakPrm_;
    static rt::Proxy<decl::beltro::s_GetAccPrm_> s_GetAccPrm_;
    static rt::Proxy<decl::beltro::s_GetSpecSum_> s_GetSpecSum_;
    // Emptied before the check below, so a closed accounts base leaves empty sums and not those of
    // an earlier flow.
    for (const char* name : kPaidSums) ClearTemplate(name);
    MeroFD* total = TemplateField("S_OSN_PAY");
    if (total == nullptr || !rt::XIsOpen(&g_flowAccountsBase)) return;
    rt::ScopeState kept(&g_flowAccountsBase);
    const MeroFD* paid = FlowAccountField("FlwAcc_SmPay");
    decl::beltro::TradeDocumentSums sums{};
    decl::beltro::InvoiceRecord invoice{};
    decl::beltro::AccountRecord account{};
    for (rt::XTop(&g_flowAccountsBase); rt::XNext(&g_flowAccountsBase) != 0;) {
        // Added before the type test, so every row counts towards S_OSN_PAY, even one whose
        // document sums are not read.
        rt::XFldAdd(total, paid);
        const uint8_t type = g_flowAccount.docType;
        if (type != kPaidAccount && type != 1 && type != 5 && type != 6) continue;
        const auto document = static_cast<int32_t>(g_flowAccount.rcd);
        // Type 0, an account, is asked for with selector 2; types 1, 5 and 6 with selector 1.
        AddLeftSums(kDocumentSums, [&] { s_TrdGetDocSum_(type == kPaidAccount ? 2 : 1, document, &sums); });
        // A separate pass with its own names, so the document sums just added are not emptied
        // again. For an account, S_OSN_TAX is filled by a further lookup within the same pass, and
        // so joins the running total.
        AddLeftSums(kParameterSums, [&] {
            if (type != kPaidAccount) {
                s_GetNakPrm_(document, &invoice);
                return;
            }
            s_GetAccPrm_(document, &account);
            FillByLookup("S_OSN_TAX", [&](MeroFD* field) { return s_GetSpecSum_(2, document, 0, 2, 0, field, 0); });
        });
    }
    // The total was added to directly, not through AddLeftSums, so its namesakes are brought up to
    // date once here.
    CopyToNamesakes(total);
}

int GenFlowPostings(int16_t kind, int32_t record, const FlowGeneration& generation, PostingGenerator* generator) {
    static rt::Proxy<decl::kavune::s_StartCoffee_> s_StartCoffee_;
    static rt::Proxy<decl::kavune::s_FinishCoffee_> s_FinishCoffee_;
    static rt::Proxy<decl::peldor::f_Entry_GenPrw_> f_Entry_GenPrw_;
    static rt::Proxy<decl::peldor::f_Entry_EndUse_> f_Entry_EndUse_;
    static rt::Proxy<decl::dezorav::f_Crt_GetParm_> f_Crt_GetParm_;
    static rt::Proxy<decl::brisel::s_UF_ReadDataset_> s_UF_ReadDataset_;
    static rt::Proxy<decl::norgai::f_UFRead_DocSel_> f_UFRead_DocSel_;
    static rt::Proxy<decl::weskaf::f_LoadItemExp_> f_LoadItemExp_;
    static rt::Proxy<decl::weskaf::f_SaveItemExp_> f_SaveItemExp_;
    // Set to null at the start, so the caller holds no stale procedure if the row is not found.
    if (generator != nullptr) *generator = nullptr;
    PicClearDataFlds("_FLOW_P9");
    const rt::ScopeState keptFlowPay(&g_flowPayTable);
    // RangeFlowPay sets its ranges on index 1 of this table, so that index is selected before the
    // first of them.
    rt::XSelectIndex(&g_flowPayTable, 1);
    // With `rowRead` the buffer is used as it stands, and the caller must already have the flow of
    // `record` in it. Otherwise the row is read by its key; a missing row ends the call before any
    // fill, also with result 1.
    if (!generation.rowRead) {
        rt::XSelectIndex(&g_finFlowTable, 1);
        g_flow.rcd = static_cast<uint32_t>(record);
        if (rt::XGetKey(&g_finFlowTable, VELTA_SOURCE_FILE, __LINE__) == 0) return 1;
    }
    FlowRecord& f = g_flow;
    g_generation.generate = generation.generate;
    g_generation.kind = kind;
    g_generation.record = record;
    f_LoadItemExp_(nullptr, nullptr, nullptr, nullptr, nullptr);
    RangeFlowPay(static_cast<int32_t>(f.rcd));
    // This first load passes no Flow_SmPayU field; the load after the fill does, and runs only
    // when the flow has FlowPay rows.
    f_LoadItemExp_(&g_flowPayTable, &g_flowPay.art, &g_flowPay.cdSpr, FlowPayField("Flow_SmPay"), nullptr);
    LiftFlowPayRange();
    s_UF_ReadDataset_(0, &g_finFlowTable);
    FillFlowPostingFields();
    RangeFlowPay(static_cast<int32_t>(f.rcd));
    if (rt::YSize(&g_flowPayTable) != 0)
        f_LoadItemExp_(&g_flowPayTable, &g_flowPay.art, &g_flowPay.cdSpr, FlowPayField("Flow_SmPay"),
                       FlowPayField("Flow_SmPayU"));
    LiftFlowPayRange();
    FillBaseDocFields();
    f_UFRead_DocSel_(f.docRcd, f.cdDoc);
    // Copies the base kind and record, so it has to be built after the fill that finds them.
    GeneratorInputs inputs{kind, f.cdTpl, f.ptnTyp, g_generation.baseKind, g_generation.baseRecord, generation.generate,
                           false};
    if (generation.generate) {
        s_StartCoffee_(nullptr);
        // A line generator takes the place of the single f_Entry_GenPrw_ call and of
        // f_Entry_EndUse_ after it; the start and finish calls enclose both ways.
        if (PostingGenerator lines = GeneratorProcedure(ChooseFlowGenerator(inputs)); lines != nullptr) {
            lines(generation.operation);
        } else {
            f_Entry_GenPrw_(generation.operation, ob::FieldOf(g_finFlowTable, "Flow_Sm"), f.val, f.oprDat,
                            ob::FieldOf(g_finFlowTable, "Flow_ValCur"), f.curTyp, f.cdDoc, 0, 0, 0, 0);
            f_Entry_EndUse_(generation.operation);
        }
        s_FinishCoffee_();
    } else {
        // Starts at 0, so the setting counts as off when the call writes nothing.
        uint8_t payroll = 0;
        f_Crt_GetParm_(6, nullptr, "FTHOBnkpl", 17, 0, &payroll, nullptr);
        inputs.payrollSetting = payroll != 0;
        if (generator != nullptr) *generator = GeneratorProcedure(ChooseFlowGenerator(inputs));
    }
    // Runs on both branches: the range is set again because the rows to save are this flow's
    // alone.
    RangeFlowPay(static_cast<int32_t>(f.rcd));
    f_SaveItemExp_(&g_flowPayTable, &g_flowPay.art, &g_flowPay.cdSpr, FlowPayField("Flow_SmPay"),
                   FlowPayField("Flow_SmPayU"), f.oprDat);
    LiftFlowPayRange();
    return 1;
}

}  // namespace velta::dobrant
