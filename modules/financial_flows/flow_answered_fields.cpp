/*
 * Asks host modules for values of the flow in g_flow and puts them into template fields.
 * FillAnsweredFlowFields covers the flow itself and FillAnsweredBaseDocFields its document,
 * journal and counterparty. Both write FIN_OTV_CD and S_NDS, so the second must run after the
 * first if a settlement document's own values are to win. The lookups read g_flow directly, so the
 * record has to stay in place during the calls.
 */
#include "flow_answered_fields.h"

#include "flow_tables.h"
#include "named_query.h"
#include "statements.h"
#include "table_definition.h"
#include "template_fields.h"
#include "velta/abi/procs/dezorav.h"
#include "velta/abi/procs/falkir.h"
#include "velta/abi/procs/nubrek.h"
#include "velta/abi/procs/porvek6.h"
#include "velta/abi/procs/rumbel.h"
#include "velta/abi/procs/weskan.h"
#include "velta/abi/procs/zubrat.h"
#include "velta/proc.h"
#include "velta/values.h"

namespace velta::dobrant {

namespace {

constexpr int kEmployee = 1;
constexpr int kCounterparty = 2;
constexpr int kTaxDocumentsOfDocument = 6;
constexpr int kSettlementJournals = 9;
constexpr int kDocumentJournals = 6;

// Decides both whether the document's own row is read and which journal mode is used, so a new
// kind added here changes both.
bool IsSettlementDocument(int16_t kind) { return kind == 29 || kind == 39 || kind == 50; }

// A settlement document's own row in BalCnt.
struct SettlementDocument {
    uint16_t date;
    char number[TextBytes(20)];
    uint8_t type;
    int64_t tax;
    int16_t responsible;
};

// The field descriptors point at the members of out, so fetching the row writes straight into it.
// False means the query failed or found no row; out has been cleared beforehand.
bool ReadSettlementDocument(int64_t record, SettlementDocument& out) {
    namespace ob = obligations;
    out = {};
    MeroFD recordField = ob::StoredField("sRcd", nullptr, &record, ob::kInt64);
    MeroFD date = ob::StoredField("BalCnt_DocDat", nullptr, &out.date, ob::kDate);
    MeroFD number = ob::TextField("BalCnt_DocNmr", nullptr, out.number);
    MeroFD type = ob::StoredField("BalCnt_TypDoc", nullptr, &out.type, ob::kByte);
    MeroFD tax = ob::StoredField("BalCnt_SmTax", nullptr, &out.tax, ob::kSum);
    MeroFD responsible = ob::StoredField("BalCnt_Otv", nullptr, &out.responsible, ob::kInt16);
    ob::NamedQuery row(sql::kSettlementDocument, {&recordField}, {&date, &number, &type, &tax, &responsible});
    return row.Run() && row.Next();
}

// A settlement document's own date, number, type, responsible and tax sum replace the flow's.
void FillSettlementFields() {
    static rt::Proxy<decl::rumbel::f_GetDogOtv_> f_GetDogOtv_;
    // Static so that the lookup below can use it without a capture; ReadSettlementDocument clears
    // it on each use.
    static SettlementDocument document;
    // When the row is missing the function leaves here, and the fields keep the values taken from
    // the flow.
    if (!IsSettlementDocument(g_flow.cdDoc) || !ReadSettlementDocument(g_flow.rcd, document)) return;
    PutTemplateDate("DAT_DOC", document.date);
    PutTemplateText("NMR_DOC", document.number);
    PutTemplateInt("TYP_DOC", document.type);
    FillByLookup("FIN_OTV_CD", [](MeroFD* field) { return f_GetDogOtv_(&document.responsible, field, nullptr, 1); });
    PutTemplateSum("S_NDS", document.tax);
}

// PTN_CD_CNT, PTN_CD_REG and PTN_CD_GRP, filled only where all three are: a counterparty's
// country, region and group codes.
void FillCounterpartyCodes() {
    namespace dezorav = decl::dezorav;
    static rt::Proxy<dezorav::f_Ptn_Read_> f_Ptn_Read_;
    static rt::Proxy<dezorav::f_ReadCntNm_> f_ReadCntNm_;
    MeroFD* country = TemplateField("PTN_CD_CNT");
    MeroFD* region = TemplateField("PTN_CD_REG");
    MeroFD* group = TemplateField("PTN_CD_GRP");
    if (country == nullptr || region == nullptr || group == nullptr) return;
    dezorav::PartnerRecord partner{};
    // For other partner types, or when the partner is not found, none of the three codes is
    // written. The region and country are numbers in the partner record and need a second lookup
    // for their codes.
    if (g_flow.ptnTyp == kCounterparty && f_Ptn_Read_(&g_flow.ptnRcd, nullptr, nullptr, 0, &partner) != 0) {
        PutTemplateText("PTN_CD_GRP", partner.groupCode);
        FillByLookup("PTN_CD_CNT",
                     [&](MeroFD* field) { return f_ReadCntNm_(dezorav::kCountryCode, &partner.country, field); });
        FillByLookup("PTN_CD_REG",
                     [&](MeroFD* field) { return f_ReadCntNm_(dezorav::kRegionCode, &partner.region, field); });
    }
}

}  // namespace

int ReadDepartment(int32_t* tabNumber, int32_t* person, uint16_t date, MeroFD* department) {
    static rt::Proxy<decl::zubrat::s_GetFioPd_> s_GetFioPd_;
    // The tab number wins when both pointers are given, since only a null pointer switches the
    // search to the person: mode 1 against mode 2.
    const int byTabNumber = tabNumber != nullptr ? 1 : 2;
    return s_GetFioPd_(tabNumber, person, byTabNumber, 0, department, 0, 0, 0, date, 0);
}

void FillAnsweredFlowFields() {
    static rt::Proxy<decl::rumbel::f_GetDogOtv_> f_GetDogOtv_;
    static rt::Proxy<decl::falkir::f_PrepareTaxDoc_> f_PrepareTaxDoc_;
    static rt::Proxy<decl::falkir::f_LoadTaxDocEnh_> f_LoadTaxDocEnh_;
    static rt::Proxy<decl::falkir::f_GetTaxDocSmBal_> f_GetTaxDocSmBal_;
    static rt::Proxy<decl::nubrek::f_SklGetSFSumByPlt_> f_SklGetSFSumByPlt_;
    FlowRecord& f = g_flow;
    FillByLookup("FIN_OTV_CD", [](MeroFD* field) { return f_GetDogOtv_(&g_flow.otv, field, nullptr, 1); });
    // A record number of 0 means no partner is set, so no department is asked for.
    if (f.ptnRcd != 0 && f.ptnTyp == kEmployee)
        FillByLookup("PDR",
                     [](MeroFD* field) { return ReadDepartment(nullptr, &g_flow.ptnRcd, g_flow.oprDat, field); });
    // The tax documents must be prepared and loaded before S_NDS is filled: f_GetTaxDocSmBal_ is
    // given the currency but no document, so it depends on what was loaded just before.
    f_PrepareTaxDoc_();
    f_LoadTaxDocEnh_(kTaxDocumentsOfDocument, f.cdDoc, static_cast<int32_t>(f.rcd), 0, 0, 0, 0, 0);
    FillByLookup("S_NDS", [](MeroFD* field) { return f_GetTaxDocSmBal_(1, 0, g_flow.val, 0, field); });
    if (f.cdTpl == 1 || f.cdTpl == 7)
        FillByLookup("TAXBS_ASSIGNED",
                     [](MeroFD* field) { return f_SklGetSFSumByPlt_(static_cast<int32_t>(g_flow.rcd), field, 0); });
}

void FillAnsweredBaseDocFields(int32_t journal) {
    static rt::Proxy<decl::porvek6::s_JR_ReadD_> s_JR_ReadD_;
    static rt::Proxy<decl::weskan::f_GetPtnNotesPayable_> f_GetPtnNotesPayable_;
    FlowRecord& f = g_flow;
    FillSettlementFields();
    MeroFD* code = TemplateField("FIN_JRN_CD");
    MeroFD* name = TemplateField("FIN_JRN_NM");
    // One call answers the code and the name together, so the journal is read only when the
    // template has both fields.
    if (code != nullptr && name != nullptr) {
        rt::XClearFld(code);
        rt::XClearFld(name);
        // Kind 39 reads with mode 9, while kind 1 reads with mode 6.
        const int mode = IsSettlementDocument(f.cdDoc) ? kSettlementJournals : kDocumentJournals;
        if (s_JR_ReadD_(mode, f.cdDoc, journal, code, name, 0, 0) == 0) {
            // Cleared a second time because a failed read may have written one of the fields.
            rt::XClearFld(code);
            rt::XClearFld(name);
        }
        // The copies run after a failed read too, so the namesakes are given the emptied values
        // and do not keep an earlier journal.
        CopyToNamesakes(code);
        CopyToNamesakes(name);
    }
    FillCounterpartyCodes();
    if (f.ptnRcd != 0 && f.ptnTyp == kCounterparty)
        FillByLookup("PTN_SM_BAL", [](MeroFD* field) {
            return f_GetPtnNotesPayable_(g_flow.ptnRcd, g_flow.oprDat, g_flow.curTyp, g_flow.val, 0, field);
        });
}

}  // namespace velta::dobrant
