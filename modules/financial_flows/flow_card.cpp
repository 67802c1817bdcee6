/*
 * Lets a document script look at a flow and change it before it is stored. BuildFlowDocCard picks
 * the card code for the flow's operation and binds the script's names to fields of g_flow and
 * g_card. RunFlowPreTransScript then loads the inputs, copies them to the outputs, runs the script
 * and carries the differences back into g_flow. ReleaseFlowDocCard ends the card. Flow, card and
 * script are shared module state, so one card is in use at a time, and g_flow must hold the flow
 * from building to the last run.
 */
#include "flow_card.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "document_script.h"
#include "flow_tables.h"
#include "named_query.h"
#include "obligation_tables.h"
#include "statements.h"
#include "table_definition.h"
#include "velta/abi/procs/brisel.h"
#include "velta/abi/procs/dezorav.h"
#include "velta/abi/procs/hadrel.h"
#include "velta/abi/procs/lirtas.h"
#include "velta/abi/procs/peldor.h"
#include "velta/abi/procs/rumbel.h"
#include "velta/abi/procs/weskas.h"
#include "velta/proxies.h"
#include "velta/text.h"

namespace velta::dobrant {

namespace {

namespace ob = obligations;

// Flag numbers within the flow's type, counted from 1: flag 2 is the mask 2 and flag 3 the mask 4.
constexpr uint8_t kReturnFlag = 2;
constexpr uint8_t kBudgetFlag = 3;

// The card's inputs and outputs.
struct CardFields {
    int64_t sum, commission, writtenIncome, writtenDifference, written;
    char counterpartyName[TextBytes(50)];
    char counterpartyCode[TextBytes(30)];
    char docName[TextBytes(5)];
    char currencyName[TextBytes(50)];
    char currencyShort[TextBytes(3)];
    char taxModelShort[TextBytes(8)];
    char taxModelName[TextBytes(50)];
    char centre[TextBytes(50)];
    char counterpartyCentre[TextBytes(50)];
    char baseDocType[TextBytes(50)];
    uint8_t posted, isReturn, budget;
    // The outputs start here. Each is primed with its input before a run, so a difference
    // afterwards is the script's doing.
    uint16_t outDate, outDocDate;
    int64_t outSum;
    char outCurrencyShort[TextBytes(8)];
    char outTaxModelShort[TextBytes(8)];
    char outPayee[TextBytes(30)];
    char outPayer[TextBytes(30)];
    char outCounterparty[TextBytes(30)];
    char outCentre[TextBytes(50)];
    char outNote[TextBytes(255)];
    uint8_t outReturn, outBudget;
};
// Kept for the life of the module because g_fields and the script's entries hold addresses inside
// it. Its values therefore outlast a flow, which is why FillInputs clears whatever it cannot look
// up.
CardFields g_card;

constexpr MeroFD Sum(const char* name, int64_t* storage) { return DataField(name, storage, ob::kSum, 0, 6); }
// The array is taken by reference so that its size is still known when the text field is made; a
// plain pointer would lose it.
template <size_t N>
constexpr MeroFD Text(const char* name, char (&storage)[N]) {
    return ob::TextField(name, nullptr, storage);
}
constexpr MeroFD Flag(const char* name, uint8_t* storage) { return ob::StoredField(name, nullptr, storage, ob::kByte); }
constexpr MeroFD Date(const char* name, uint16_t* storage) {
    return ob::StoredField(name, nullptr, storage, ob::kDate);
}

CardFields& c = g_card;
// Card() finds these by name, and much of the code uses the result without a null check. A renamed
// or removed entry must be changed at every Card() call as well.
MeroFD g_fields[] = {
    Sum("siDC_Sum", &c.sum),
    Sum("siDC_SmCom", &c.commission),
    Sum("siDC_SmWrIn", &c.writtenIncome),
    Sum("siDC_SmWrDf", &c.writtenDifference),
    Sum("siDC_SmWr", &c.written),
    Text("siDC_CntNm", c.counterpartyName),
    Text("siDC_CntCd", c.counterpartyCode),
    Text("siDC_sDocNm", c.docName),
    Text("siDC_ValNm", c.currencyName),
    Text("siDC_ValSh", c.currencyShort),
    Text("siDC_TaxMdlSh", c.taxModelShort),
    Text("siDC_TaxMdNm", c.taxModelName),
    Text("siDC_Otv", c.centre),
    Text("siDC_CntOtv", c.counterpartyCentre),
    Text("sDC_OsnDocType", c.baseDocType),
    Flag("siDC_FlgStt", &c.posted),
    Flag("siDC_FlgRet", &c.isReturn),
    Flag("siDC_CdBud", &c.budget),
    Date("soDC_OprDate", &c.outDate),
    Date("soDC_DocDate", &c.outDocDate),
    Sum("soDC_Sum", &c.outSum),
    Text("soDC_ValSh", c.outCurrencyShort),
    Text("soDC_TaxMdlSh", c.outTaxModelShort),
    Text("soDC_RcpCd", c.outPayee),
    Text("soDC_PmtCd", c.outPayer),
    Text("soDC_KAgCD", c.outCounterparty),
    Text("soDC_Otv", c.outCentre),
    Text("soDC_Fund", c.outNote),
    Flag("soDC_FlgRet", &c.outReturn),
    Flag("soDC_CdBud", &c.outBudget),
};

// Finds a field by its exact name; an unknown name gives null.
MeroFD* Card(const char* name) {
    for (MeroFD& field : g_fields)
        if (std::strcmp(field.name, name) == 0) return &field;
    return nullptr;
}
MeroFD* Flow(const char* name) { return ob::FieldOf(g_finFlowTable, name); }

struct CardState {
    // Set by BuildFlowDocCard even when no card code fits, and cleared on release. While it is
    // false the script is not run and a release does nothing.
    bool active = false;
    int16_t code = 0;
    uint8_t objectKind = 0;
    // Empty between cards: made with the card code when a card is built and reset on release.
    std::optional<ob::DocumentScript> script;
};
CardState g_state;

bool IsOneOf(int16_t code, std::initializer_list<int16_t> codes) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// Flag 3 tests the mask 4, so type 6 has flags 2 and 3 set and flag 1 clear.
bool FlagSet(uint8_t flags, uint8_t flag) { return (flags & (1U << (flag - 1))) != 0; }
void SetFlag(uint8_t& flags, uint8_t flag, bool on) {
    const auto bit = static_cast<uint8_t>(1U << (flag - 1));
    flags = static_cast<uint8_t>(on ? flags | bit : flags & ~bit);
}

// The entries of the card's code, in the card's order.
std::vector<ob::CardEntry> Entries(int16_t code, uint8_t objectKind) {
    // Each entry is the script's name, the field it reads and the field its change lands in, null
    // where no change is taken over. DC_OprDate, for instance, reads the flow's date but writes to
    // soDC_OprDate, so g_flow keeps its date until WriteBack.
    std::vector<ob::CardEntry> entries = {
        {"DC_OprDate", Flow("Flow_OprDat"), Card("soDC_OprDate")},
        {"DC_DocNmr", Flow("Flow_DocNmr"), nullptr},
        {"DC_DocDate", Flow("Flow_DocDat"), Card("soDC_DocDate")},
        {"DC_DocType", Card("siDC_sDocNm"), nullptr},
        {"DC_ValSh", Card("siDC_ValSh"), Card("soDC_ValSh")},
        {"DC_ValNm", Card("siDC_ValNm"), nullptr},
        {"DC_Sum", Card("siDC_Sum"), Card("soDC_Sum")},
        {"DC_Fund", Flow("Flow_Note"), Card("soDC_Fund")},
        {"DC_AnlKrt", Flow("Flow_AnlKrt"), nullptr},
        {"DC_CdOu", Flow("Flow_CdOu"), nullptr},
    };
    auto add = [&entries](const char* name, MeroFD* value, MeroFD* exchange) {
        entries.push_back({name, value, exchange});
    };
    // Payee and payer share the same input, siDC_CntCd, but have separate outputs. WriteBack picks
    // the output by the code.
    if (IsOneOf(code, {501, 510})) {
        add("DC_RcpCd", Card("siDC_CntCd"), Card("soDC_RcpCd"));
        add("DC_RcpNm", Card("siDC_CntNm"), nullptr);
    }
    if (IsOneOf(code, {502, 511})) {
        add("DC_PmtCd", Card("siDC_CntCd"), Card("soDC_PmtCd"));
        add("DC_PmtNm", Card("siDC_CntNm"), nullptr);
    }
    // PrimeOutputs repeats this list of codes. The two must stay equal, or soDC_KAgCD would be
    // primed from a different source than the one the script reads and an untouched value could
    // look changed.
    if (IsOneOf(code, {498, 501, 502, 507, 508, 510, 511, 512, 513, 516, 519, 520, 521})) {
        add("DC_KAgCD", Flow("Flow_PtnCd"), Card("soDC_KAgCD"));
        add("DC_KAgNm", Flow("Flow_PtnNm"), nullptr);
    }
    if (IsOneOf(code, {501, 502, 510, 511})) {
        add("DC_TaxMdlSh", Card("siDC_TaxMdlSh"), Card("soDC_TaxMdlSh"));
        add("DC_TaxMdNm", Card("siDC_TaxMdNm"), nullptr);
        add("DC_SumTax", Card("siDC_SmWr"), nullptr);
    }
    // Code 504 uses the same two names with the card's fields instead of the flow's, so it must
    // stay out of the list above or both names would be entered twice.
    if (code == 504) {
        add("DC_KAgCD", Card("siDC_CntCd"), Card("soDC_KAgCD"));
        add("DC_KAgNm", Card("siDC_CntNm"), nullptr);
    }
    if (IsOneOf(code, {500, 506})) {
        add("DC_SumWrIn", Card("siDC_SmWrIn"), nullptr);
        add("DC_SumCom", Card("siDC_SmCom"), nullptr);
        add("DC_Kurs", Flow("Flow_ValCurEn"), nullptr);
        add("DC_SumWrDf", Card("siDC_SmWrDf"), nullptr);
    }
    if (code == 498) {
        add("DC_Kurs", Flow("Flow_ValCur"), nullptr);
        add("DC_CntOtv", Card("siDC_CntOtv"), nullptr);
    }
    if (IsOneOf(code, {498, 500, 504, 505, 506, 509})) add("DC_OsnDocType", Card("sDC_OsnDocType"), nullptr);
    // Codes 510 to 516 and 518 get the partner type; 517 does not.
    if ((code >= 510 && code <= 516) || code == 518) add("DC_KAgTpCd", Flow("Flow_PtnTyp"), nullptr);
    // The list names the codes left out, so a newly added code gets the document record by
    // default.
    if (!IsOneOf(code, {500, 503, 506, 508, 509, 520, 521})) add("DC_PDocRcd", Flow("Flow_DocRcd"), nullptr);
    // WriteBack tests the same two object kinds before it takes the budget flag over.
    if (objectKind == 6 || objectKind == 7) add("DC_CdBud", Card("siDC_CdBud"), Card("soDC_CdBud"));
    add("DC_FlgStt", Card("siDC_FlgStt"), nullptr);
    if (IsOneOf(code, {501, 502, 510, 511})) add("DC_FlgRet", Card("siDC_FlgRet"), Card("soDC_FlgRet"));
    add("DC_Otv", Card("siDC_Otv"), Card("soDC_Otv"));
    return entries;
}

void ClearText(char* text) { text[0] = '\0'; }

// Reloads the inputs from g_flow before a run. Record numbers become codes and names through host
// lookups, and a failed lookup empties its texts so that nothing of an earlier flow shows.
void FillInputs() {
    static rt::Proxy<decl::weskas::f_FindDoc_> f_FindDoc_;
    static rt::Proxy<decl::dezorav::f_FindVal_> f_FindVal_;
    static rt::Proxy<decl::dezorav::f_Ptn_Read_> f_Ptn_Read_;
    static rt::Proxy<decl::lirtas::f_TrdGetTaxMdlInfo_> f_TrdGetTaxMdlInfo_;
    static rt::Proxy<decl::dezorav::f_GetValSm_> f_GetValSm_;
    static rt::Proxy<decl::peldor::f_Entry_GetDocStt_> f_Entry_GetDocStt_;
    static rt::Proxy<decl::rumbel::f_GetDogOtvD_> f_GetDogOtvD_;
    const int16_t code = g_state.code;
    // A zero kind skips the search and goes straight to the empty name.
    if (g_flow.cdDoc == 0 || f_FindDoc_(g_flow.cdDoc, 0, c.docName) == 0) ClearText(c.docName);
    if (g_flow.val == 0 || f_FindVal_(&g_flow.val, Card("siDC_ValSh"), Card("siDC_ValNm"), 0) == 0) {
        ClearText(c.currencyShort);
        ClearText(c.currencyName);
    }
    c.sum = g_flow.sm;
    // Every card starts without a counterparty, so no script sees an earlier flow's.
    ClearText(c.counterpartyCode);
    ClearText(c.counterpartyName);
    if (IsOneOf(code, {501, 502}) &&
        f_Ptn_Read_(&g_flow.cntRcd, Card("siDC_CntCd"), Card("siDC_CntNm"), 0, nullptr) == 0) {
        ClearText(c.counterpartyCode);
        ClearText(c.counterpartyName);
    }
    if (f_TrdGetTaxMdlInfo_(&g_flow.taxMdl, Card("siDC_TaxMdlSh"), Card("siDC_TaxMdNm"), 0) == 0) {
        ClearText(c.taxModelShort);
        ClearText(c.taxModelName);
    }
    // Emptied first, so the codes not listed below give the script an empty text. For the listed
    // ones the first row of the query, run with the flow's record number, fills it.
    ClearText(c.baseDocType);
    if (IsOneOf(code, {500, 504, 505, 506, 509})) {
        ob::NamedQuery kind(sql::kBaseDocumentKind, {Flow("Flow_Rcd")}, {Card("sDC_OsnDocType")});
        if (!kind.Run() || !kind.Next()) ClearText(c.baseDocType);
    }
    // Each sum is passed with the field of its own currency: Flow_ValWr for two of them, Flow_cVal
    // for the commission and none for the written income.
    f_GetValSm_(Flow("Flow_ValWr"), Card("siDC_SmWr"), Flow("Flow_SmWr"));
    f_GetValSm_(Flow("Flow_ValWr"), Card("siDC_SmWrDf"), Flow("Flow_SmWrDf"));
    f_GetValSm_(nullptr, Card("siDC_SmWrIn"), Flow("Flow_SmWrIn"));
    f_GetValSm_(Flow("Flow_cVal"), Card("siDC_SmCom"), Flow("Flow_SmCom"));
    c.budget = FlagSet(g_flow.type, kBudgetFlag) ? 1 : 0;
    c.posted = f_Entry_GetDocStt_(g_flow.cdDoc, static_cast<int32_t>(g_flow.rcd), 0) != 0 ? 1 : 0;
    c.isReturn = FlagSet(g_flow.type, kReturnFlag) ? 1 : 0;
    // The last argument sets the direction: 1 fills the centre's text from g_flow.otv, and
    // WriteBack passes 2 to get the number from the text.
    if (f_GetDogOtvD_(&g_flow.otv, Card("siDC_Otv"), 0, 1) == 0) ClearText(c.centre);
}

// An output the script leaves alone holds its input, so it never reads as a change.
void PrimeOutputs() {
    // Must follow FillInputs, because most outputs are copied from the inputs it has just loaded.
    c.outDate = g_flow.oprDat;
    c.outDocDate = g_flow.docDat;
    c.outSum = c.sum;
    // The length comes from the output's own descriptor, so the copy is limited by the receiving
    // field.
    rt::XStrCopy(c.outCurrencyShort, c.currencyShort, Card("soDC_ValSh")->length);
    rt::XStrCopy(c.outTaxModelShort, c.taxModelShort, Card("soDC_TaxMdlSh")->length);
    rt::XStrCopy(c.outPayee, c.counterpartyCode, Card("soDC_RcpCd")->length);
    rt::XStrCopy(c.outPayer, c.counterpartyCode, Card("soDC_PmtCd")->length);
    // The same codes as in Entries: for these the script reads the flow's own partner code, for
    // others the card's counterparty code.
    const bool byFlow = IsOneOf(g_state.code, {498, 501, 502, 507, 508, 510, 511, 512, 513, 516, 519, 520, 521});
    rt::XStrCopy(c.outCounterparty, byFlow ? g_flow.ptnCd : c.counterpartyCode, Card("soDC_KAgCD")->length);
    rt::XStrCopy(c.outCentre, c.centre, Card("soDC_Otv")->length);
    rt::XStrCopy(c.outNote, g_flow.note, Card("soDC_Fund")->length);
    c.outReturn = c.isReturn;
    c.outBudget = c.budget;
}

// Compares an output with the flow's field, while CardDiffers compares it with the card's input.
// Which one fits depends on where the entry reads its value.
bool Differs(const char* output, const char* input) { return ob::FieldsDiffer(Card(output), Flow(input)); }
bool CardDiffers(const char* output, const char* input) { return ob::FieldsDiffer(Card(output), Card(input)); }

// The target and its descriptor must belong to the same buffer, as the descriptor's length limits
// the copy.
void Take(const char* output, char* target, const MeroFD* targetField) {
    rt::XStrCopy(target, static_cast<const char*>(Card(output)->storage), targetField->length);
}

// Moves the script's changes into g_flow. A changed currency, partner or tax model counts only if
// its code can be resolved: the lookup comes first and the text is taken after it succeeds, so an
// unknown code leaves the old text in place.
void WriteBack() {
    static rt::Proxy<decl::rumbel::f_GetDogOtvD_> f_GetDogOtvD_;
    static rt::Proxy<decl::dezorav::f_FindVal_> f_FindVal_;
    static rt::Proxy<decl::dezorav::f_GetCurs_> f_GetCurs_;
    static rt::Proxy<decl::dezorav::f_Ptn_Read_> f_Ptn_Read_;
    static rt::Proxy<decl::lirtas::f_TrdGetTaxMdlInfo_> f_TrdGetTaxMdlInfo_;
    static rt::Proxy<decl::hadrel::f_XReadAnlNm_> f_XReadAnlNm_;
    const int16_t code = g_state.code;
    if (CardDiffers("soDC_Otv", "siDC_Otv")) {
        // The new text has to be in siDC_Otv before the call, which reads it from there to set
        // g_flow.otv.
        Take("soDC_Otv", c.centre, Card("siDC_Otv"));
        f_GetDogOtvD_(&g_flow.otv, Card("siDC_Otv"), 0, 2);
    }
    if (Differs("soDC_OprDate", "Flow_OprDat")) g_flow.oprDat = c.outDate;
    // Needs no comparison: the output was primed from this same flag, so an untouched value writes
    // back what was there. Any nonzero value sets the flag.
    SetFlag(g_flow.type, kReturnFlag, c.outReturn != 0);
    // A flow tied to a document record keeps its document date; the script's date is used only
    // when docRcd is 0.
    if (g_flow.docRcd == 0 && Differs("soDC_DocDate", "Flow_DocDat")) g_flow.docDat = c.outDocDate;
    if (CardDiffers("soDC_ValSh", "siDC_ValSh")) {
        // The search writes to a local variable, so an unknown currency name changes neither the
        // flow's currency nor its rate.
        uint8_t currency = 0;
        if (f_FindVal_(&currency, Card("soDC_ValSh"), nullptr, 1) != 0) {
            g_flow.val = currency;
            // The rate is read for g_flow.oprDat, so the operation date has to be taken over
            // before this step, as it is above.
            f_GetCurs_(&g_flow.val, g_flow.curTyp, g_flow.oprDat, Flow("Flow_ValCur"));
        }
    }
    if (Differs("soDC_Sum", "Flow_Sm")) g_flow.sm = c.outSum;
    // The payee's output serves code 501 and the payer's 502. For other codes the pointer is null,
    // and the test below stops before using it.
    const char* counterparty = code == 501 ? "soDC_RcpCd" : code == 502 ? "soDC_PmtCd" : nullptr;
    if (counterparty != nullptr && CardDiffers(counterparty, "siDC_CntCd") &&
        f_Ptn_Read_(&g_flow.cntRcd, Card(counterparty), Card("siDC_CntNm"), 1, nullptr) != 0)
        Take(counterparty, c.counterpartyCode, Card("siDC_CntCd"));
    if (IsOneOf(code, {501, 502})) {
        if (Differs("soDC_KAgCD", "Flow_PtnCd") &&
            f_Ptn_Read_(&g_flow.ptnRcd, Card("soDC_KAgCD"), Flow("Flow_PtnNm"), 1, nullptr) != 0)
            Take("soDC_KAgCD", g_flow.ptnCd, Flow("Flow_PtnCd"));
        if (CardDiffers("soDC_TaxMdlSh", "siDC_TaxMdlSh") &&
            f_TrdGetTaxMdlInfo_(&g_flow.taxMdl, Card("soDC_TaxMdlSh"), Card("siDC_TaxMdNm"), 1) != 0)
            Take("soDC_TaxMdlSh", c.taxModelShort, Card("siDC_TaxMdlSh"));
    }
    // Only 0 and 1 are accepted. With the flag clear, an output of 1 sets it, while 2 or more is
    // ignored.
    if ((g_state.objectKind == 6 || g_state.objectKind == 7) && c.outBudget < 2 && c.outBudget != c.budget)
        SetFlag(g_flow.type, kBudgetFlag, c.outBudget == 1);
    // For 504 the partner is searched by the flow's partner type, unlike the counterparty lookups
    // above.
    if (code == 504 && CardDiffers("soDC_KAgCD", "siDC_CntCd") &&
        f_XReadAnlNm_(g_flow.ptnTyp, &g_flow.ptnRcd, Card("soDC_KAgCD"), Card("siDC_CntNm"), 1, 0) != 0)
        Take("soDC_KAgCD", c.counterpartyCode, Card("siDC_CntCd"));
    if (Differs("soDC_Fund", "Flow_Note")) Take("soDC_Fund", g_flow.note, Flow("Flow_Note"));
}

// The flow's user fields, which the script may read and set: read before it runs, saved after.
int ReadFlowUserFields() {
    static rt::Proxy<decl::brisel::s_UF_TmpDisTmpBlk_> s_UF_TmpDisTmpBlk_;
    static rt::Proxy<decl::brisel::s_UF_ReadDataset_> s_UF_ReadDataset_;
    s_UF_TmpDisTmpBlk_();
    return s_UF_ReadDataset_(0, &g_finFlowTable);
}
int SaveFlowUserFields() {
    static rt::Proxy<decl::brisel::s_UF_TmpDisTmpBlk_> s_UF_TmpDisTmpBlk_;
    static rt::Proxy<decl::brisel::s_UF_SaveDataset_> s_UF_SaveDataset_;
    s_UF_TmpDisTmpBlk_();
    return s_UF_SaveDataset_(0, &g_finFlowTable);
}

}  // namespace

// The same operation number leads to different cards by object kind: operation 1 gives 501 for
// kinds 1 and 2, 502 for kind 3, 510 for kind 6 and 519 for kind 8. The result 0 means there is no
// card, as for operation 5 of kind 2.
int16_t FlowCardCode(uint8_t objectKind, uint8_t operation) {
    struct Code {
        uint8_t first, last;
        int16_t code;
    };
    // Both ends of a range belong to it, so {14, 15, 509} covers operations 14 and 15. The first
    // match wins.
    auto find = [operation](std::initializer_list<Code> codes) -> int16_t {
        for (const Code& code : codes)
            if (operation >= code.first && operation <= code.last) return code.code;
        return 0;
    };
    switch (objectKind) {
        case 1:
            return find({{1, 1, 501},
                         {2, 2, 502},
                         {3, 3, 503},
                         {4, 4, 504},
                         {5, 5, 505},
                         {6, 6, 506},
                         {10, 10, 507},
                         {11, 11, 508},
                         {12, 13, 509}});
        case 2:
            return find({{1, 1, 501},
                         {2, 2, 502},
                         {3, 3, 503},
                         {4, 4, 504},
                         {6, 6, 505},
                         {7, 7, 500},
                         {12, 12, 507},
                         {13, 13, 508},
                         {14, 15, 509}});
        // Here 502 belongs to operation 1 and 501 to operation 4, unlike kinds 1 and 2, where 501
        // comes first.
        case 3:
            return find({{1, 1, 502}, {2, 2, 498}, {3, 3, 503}, {4, 4, 501}, {5, 6, 509}});
        case 6:
        case 7:
            return find({{1, 1, 510},
                         {2, 2, 511},
                         {3, 3, 512},
                         {4, 4, 513},
                         {5, 5, 514},
                         {6, 6, 515},
                         {7, 7, 516},
                         {8, 8, 517},
                         {10, 11, 518}});
        case 8:
        case 9:
            return find({{1, 1, 519}, {4, 4, 520}, {5, 5, 521}});
        default:
            return 0;
    }
}

// The code depends on g_flow.cdAct, so the operation must be set before the card is built. After a
// change of operation the card has to be built again, since later runs use the stored code.
void BuildFlowDocCard(uint8_t objectKind) {
    g_state.active = true;
    g_state.objectKind = objectKind;
    g_state.code = FlowCardCode(objectKind, g_flow.cdAct);
    // emplace destroys a script left from an earlier card before it makes the new one.
    g_state.script.emplace(g_state.code);
    const std::vector<ob::CardEntry> entries =
        g_state.code != 0 ? Entries(g_state.code, objectKind) : std::vector<ob::CardEntry>{};
    // The inputs have not been loaded yet: the entries carry pointers to the fields, and
    // RunFlowPreTransScript supplies the values before each run.
    g_state.script->Fill(reinterpret_cast<int32_t*>(&g_flow.rcd), entries);
}

// True lets the caller go on, and is also the answer when no card is active or its script is not
// ready. False means that the run failed or the script set cancel; in both cases WriteBack is
// skipped.
bool RunFlowPreTransScript(FlowScriptEvent event) {
    if (!g_state.active || !g_state.script || !g_state.script->ready()) return true;
    // The order is fixed: inputs from the flow, then outputs from the inputs, then the script.
    // Both steps are repeated for each event, so the script gets the flow as it stands now.
    FillInputs();
    PrimeOutputs();
    uint8_t cancel = 0;
    bool changed = false;
    if (!g_state.script->Run(static_cast<ob::ScriptStage>(event), &cancel, 0, changed, ReadFlowUserFields,
                             SaveFlowUserFields) ||
        cancel != 0)
        return false;
    if (changed) WriteBack();
    return true;
}

// May be called again without harm, as the second call stops at the active test. The script's own
// Release comes before reset, which destroys the object.
void ReleaseFlowDocCard() {
    if (!g_state.active) return;
    g_state.active = false;
    if (g_state.script) g_state.script->Release();
    g_state.script.reset();
}

}  // namespace velta::dobrant
