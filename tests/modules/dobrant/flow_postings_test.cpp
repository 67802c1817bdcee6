// The template fields of a flow's postings: the operation-code table, the operation kinds, the
// fields PELDOR's templates read through a run of flows, and the generator a flow is posted with.
#include <cstdio>
#include <string>
#include <vector>

#include "answers/answered_values.h"
#include "dobrant_fixture.h"
#include "flow_postings.h"
#include "norgai/flow_documents.h"
#include "peldor/postings.h"
#include "query_rows.h"
#include "routines_exports.h"
#include "values/dates.h"
#include "values/field_text.h"

namespace velta::test {
namespace {

namespace test_dobrant_routines = decl::test_dobrant_routines;
namespace dob = dobrant;

// Posts flows through the test routines and compares the template fields each generation received,
// written as NAME=value text. A test sets the template's field names, seeds rows or scripted
// answers of the host modules and fills a zeroed flow; LastFields then returns the fields of the
// latest generation for the document kind. The host lives for the whole test, so each loop sets
// again whatever its rows vary. Further tests cover the operation codes and kinds, the choice of
// the generator and what the posting editor saves.
constexpr int32_t kOperation = 77;
constexpr int64_t kCents = 10'000;  // 6 decimals

// Starts the host once per test, not per row, so rows of a loop share the database, the answers
// and the earlier generations. That is deliberate where a test looks for values carried from one
// flow to the next.
class FlowPostingsTest : public DobrantTest {
protected:
    void SetUp() override {
        Start("TestDobrantRoutines");
        // Document kind 11 gets a short name here; it is what SNM_DOC shows for the flows of that
        // kind.
        Service().Catalogue().WorkConnection().Execute("INSERT INTO SDoc (SDoc_Rcd, SDoc_NmShort) VALUES (11, 'ВБВ')");
    }

    // The fields of the last generation of the document kind.
    std::vector<std::string> LastFields(int16_t kind) {
        // Generations are kept apart by document kind, so the kind asked for must be the flow's
        // cdDoc. With no generation yet the result is an empty list, which fails the comparison
        // instead of reading past the end.
        const auto& sets = Generation().Sets(static_cast<uint16_t>(kind));
        return sets.empty() ? std::vector<std::string>{} : sets.back().fields;
    }

    // The field of the template's own dictionary.
    MeroFD* NamesakeField(const char* name) {
        // Returns the dictionary's own field, not a copy, so a test can write a value through it
        // before the generation and read it again afterwards.
        return static_cast<MeroFD*>(Host().platform().dictionaries().Find("_TST_NAMES", name));
    }
};

TEST_F(FlowPostingsTest, OperationCodesAndKindsComeFromOneTable) {
    struct CodeCase {
        uint8_t objectKind, operation;
        int32_t code;
    };
    // The code belongs to the pair: kind 8 with operation 3 gives 588. A pair without an entry,
    // such as 1 and 7, gives 0.
    for (const CodeCase& c : std::vector<CodeCase>{
             {8, 3, 588}, {2, 7, 583}, {25, 1, 509}, {1, 7, 0}, {4, 2, 501}, {3, 2, 585}, {11, 3, 591}})
        EXPECT_EQ(Call<test_dobrant_routines::f_FlowOperationCode_>(c.objectKind, c.operation), c.code)
            << int(c.objectKind) << "," << int(c.operation);

    struct KindCase {
        uint8_t flags, side, objectKind;
        int32_t kind;
    };
    // For object kind 1 the flags and the side decide: flags 1 gives 4 on side 0 and 3 on side 1.
    // For kinds 8, 10 and 11 the object kind shows through, with 9 for the first and 10 for the
    // other two. The editor test at the end meets two of these results again, 10 and 3.
    for (const KindCase& c : std::vector<KindCase>{{0, 1, 1, 1},
                                                   {1, 0, 1, 4},
                                                   {1, 1, 1, 3},
                                                   {2, 0, 1, 6},
                                                   {3, 1, 1, 7},
                                                   {2, 1, 8, 9},
                                                   {3, 0, 10, 10},
                                                   {2, 0, 11, 10}})
        EXPECT_EQ(Call<test_dobrant_routines::f_FlowOperationKind_>(c.flags, c.side, c.objectKind), c.kind)
            << int(c.flags) << "," << int(c.side) << "," << int(c.objectKind);
}

TEST_F(FlowPostingsTest, TheFieldsOfOneFlowDoNotReachTheNextFlowOfTheRun) {
    // A template may name a field that the flow does not supply: SRX is asked for here and is in
    // neither expected list.
    Generation().SetTemplate(kOperation, {"S_KRM", "S_KRP", "S_KOM", "SRX", "FIN_OPR_CD", "SNM_DOC"});
    dob::FlowRecord exchange{};
    exchange.rcd = 41;
    exchange.cdDoc = 11;
    exchange.stt = 0;
    exchange.cdTpl = 4;
    exchange.cdTou = 8;
    exchange.cdAct = 3;
    // The sign picks the field: -3550 hundredths are -35'500'000 with 6 decimals, which appear as
    // 35.5 without the sign in S_KRM, while S_KRP stays 0.
    exchange.smRem = -3550 * kCents;
    exchange.smCom = 1200 * kCents;
    // The template's own namesake of the operation code keeps its value.
    *static_cast<int16_t*>(NamesakeField("FIN_OPR_CD")->storage) = 7;
    ASSERT_EQ(Call<test_dobrant_routines::f_GenFlowPostings_>(&exchange, kOperation), 1);
    EXPECT_EQ(LastFields(11), (std::vector<std::string>{"S_KRM=35.500000", "S_KRP=0.000000", "S_KOM=12.000000",
                                                        "FIN_OPR_CD=588", "SNM_DOC=ВБВ"}));
    // The two namesakes behave differently: the template's SNM_DOC receives the document's name,
    // while its FIN_OPR_CD still holds the 7 written above, although the generation itself got
    // 588.
    EXPECT_EQ(values::FieldText(NamesakeField("SNM_DOC")), "SNM_DOC=ВБВ");
    EXPECT_EQ(values::FieldText(NamesakeField("FIN_OPR_CD")), "FIN_OPR_CD=7");

    // The copy keeps the remainder and the commission and changes only the record and the
    // template, from 4 to 1. The three sums must therefore fall to 0 because of the template,
    // while the operation code stays 588, as the object kind and the operation are the same.
    dob::FlowRecord payment = exchange;
    payment.rcd = 42;
    payment.cdTpl = 1;
    ASSERT_EQ(Call<test_dobrant_routines::f_GenFlowPostings_>(&payment, kOperation), 1);
    EXPECT_EQ(LastFields(11), (std::vector<std::string>{"S_KRM=0.000000", "S_KRP=0.000000", "S_KOM=0.000000",
                                                        "FIN_OPR_CD=588", "SNM_DOC=ВБВ"}));
}

// WESKAF loads the breakdown of the flow being posted, its own rows only, first by the sum alone and
// then with the sum in the user's currency, and saves it after the generation at the flow's date;
// a flow without rows is loaded once and saved.
TEST_F(FlowPostingsTest, TheBreakdownByCashFlowItemsIsLoadedAndSavedForEachFlow) {
    // Flow 51 has two rows and flow 53 none. The row of flow 52, which is never posted here, would
    // show up among the items if the load were not limited to the flow's own rows.
    Service().Catalogue().WorkConnection().Execute(
        "INSERT INTO FlowPay (FlowP_Rcd, Flow_Art, Flow_CdSpr, Flow_SmPay, Flow_SmPayU) VALUES "
        "(51, 3, 301, 40, 40), (51, 4, 402, 60.5, 60.5), (52, 9, 900, 7, 7)");
    struct Case {
        const char* what;
        uint32_t flow;
        std::vector<std::string> items;
        std::vector<std::string> calls;
    };
    // The order of the calls is part of the check. Each flow begins with the call whose arguments
    // are all null, then loads by Flow_SmPay alone. Only flow 51, which has items, loads again
    // with Flow_SmPayU, so its two items are noted twice, first with null for the second sum. The
    // last argument of the save, 54643, is the flow's oprDat.
    const std::vector<Case> cases = {
        {"two items",
         51,
         {"WESKAF item 3 code 301 Flow_SmPay=40.000000 null", "WESKAF item 4 code 402 Flow_SmPay=60.500000 null",
          "WESKAF item 3 code 301 Flow_SmPay=40.000000 Flow_SmPayU=40.000000",
          "WESKAF item 4 code 402 Flow_SmPay=60.500000 Flow_SmPayU=60.500000"},
         {"WESKAF.f_LoadItemExp_(null, null, null, null, null)",
          "WESKAF.f_LoadItemExp_(FlowPay, ptr, ptr, Flow_SmPay, null)",
          "WESKAF.f_LoadItemExp_(FlowPay, ptr, ptr, Flow_SmPay, Flow_SmPayU)",
          "WESKAF.f_SaveItemExp_(FlowPay, ptr, ptr, Flow_SmPay, Flow_SmPayU, 54643)"}},
        {"no items",
         53,
         {},
         {"WESKAF.f_LoadItemExp_(null, null, null, null, null)",
          "WESKAF.f_LoadItemExp_(FlowPay, ptr, ptr, Flow_SmPay, null)",
          "WESKAF.f_SaveItemExp_(FlowPay, ptr, ptr, Flow_SmPay, Flow_SmPayU, 54643)"}},
    };
    for (const Case& c : cases) {
        // Clears the calls and notes of the previous flow and of the start, so that the exact
        // lists below hold this flow's alone.
        Host().transcript().Clear();
        dob::FlowRecord flow{};
        flow.rcd = c.flow;
        flow.cdDoc = 11;
        flow.cdTpl = 1;
        flow.oprDat = 54643;
        ASSERT_EQ(Call<test_dobrant_routines::f_GenFlowPostings_>(&flow, kOperation), 1) << c.what;
        std::vector<std::string> items;
        // Other notes may stand in the transcript as well, so only those that begin with the item
        // text are compared.
        for (const std::string& note : Host().transcript().Texts(host::Transcript::Kind::Note))
            if (note.starts_with("WESKAF item")) items.push_back(note);
        EXPECT_EQ(items, c.items) << c.what;
        EXPECT_EQ(CallsOf("WESKAF.f_"), c.calls) << c.what;
    }
}

TEST_F(FlowPostingsTest, TheGeneratorOfAFlowFollowsItsKindAndBaseDocument) {
    struct Case {
        const char* what;
        dob::GeneratorInputs inputs;
        dob::FlowGenerator generator;
    };
    // The inputs are filled by position, so their order here must follow the members of
    // GeneratorInputs. The statement rows differ only in the fifth value, 9 against 0, and the
    // zero leaves no generator. The payroll rows differ only in the last two flags: false and true
    // choose the payroll list, and switching either one gives None.
    const std::vector<Case> cases = {
        {"advance report", {12, 1, 1, 0, 0, true, false}, dob::FlowGenerator::AdvanceReport},
        {"statement", {11, 5, 3, 211, 9, true, false}, dob::FlowGenerator::StatementLines},
        {"statement without a base record", {11, 5, 3, 211, 0, true, false}, dob::FlowGenerator::None},
        {"payroll base in the editor", {1, 1, 1, 4, 9, false, true}, dob::FlowGenerator::PayrollList},
        {"payroll base when generating", {1, 1, 1, 4, 9, true, true}, dob::FlowGenerator::None},
        {"payroll base without the setting", {1, 1, 1, 4, 9, false, false}, dob::FlowGenerator::None},
        {"none", {1, 1, 1, 0, 0, false, true}, dob::FlowGenerator::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Call<test_dobrant_routines::f_ChooseFlowGenerator_>(&c.inputs), static_cast<int32_t>(c.generator))
            << c.what;
}

// Host modules answer the responsible's code, the department, the tax sums, the journal and the
// notes payable; a flow they have no answer for gets those fields empty, not the previous flow's.
TEST_F(FlowPostingsTest, FieldsTheHostModulesAnswerAreEmptyWithoutAnAnswer) {
    // The expected lists below follow this order, because the fields come back in the order of the
    // template's names.
    const std::vector<std::string> names = {"FIN_OTV_CD", "PDR",        "S_NDS",     "TAXBS_ASSIGNED",
                                            "FIN_JRN_CD", "FIN_JRN_NM", "PTN_SM_BAL"};
    Generation().SetTemplate(kOperation, names);
    struct Case {
        const char* what;
        bool answered;
        int16_t partyKind;
        std::vector<std::string> fields;
    };
    // The kind of party decides two fields in opposite ways: kind 1 gets the department and a
    // balance of 0, kind 2 gets no department and the balance 345.67. The other five do not depend
    // on it. Without answers the texts are empty and the sums are 0, but the fields themselves are
    // still there.
    const std::vector<Case> cases = {
        {"an employee's flow",
         true,
         1,
         {"FIN_OTV_CD=О-12", "PDR=Бухгалтерия", "S_NDS=20.000000", "TAXBS_ASSIGNED=100.000000", "FIN_JRN_CD=КО",
          "FIN_JRN_NM=Кассовые ордера", "PTN_SM_BAL=0.000000"}},
        {"a counterparty's flow",
         true,
         2,
         {"FIN_OTV_CD=О-12", "PDR=", "S_NDS=20.000000", "TAXBS_ASSIGNED=100.000000", "FIN_JRN_CD=КО",
          "FIN_JRN_NM=Кассовые ордера", "PTN_SM_BAL=345.670000"}},
        {"nothing answered",
         false,
         2,
         {"FIN_OTV_CD=", "PDR=", "S_NDS=0.000000", "TAXBS_ASSIGNED=0.000000",
          "FIN_JRN_CD=", "FIN_JRN_NM=", "PTN_SM_BAL=0.000000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Sets the answer on every pass, and an empty list for the last row, because the answers
        // given for the previous flow would otherwise still be in force.
        const auto answer = [&c](const char* procedure, std::vector<std::string> values) {
            host::SetAnsweredValues(procedure, c.answered ? std::move(values) : std::vector<std::string>{});
        };
        answer("RUMBEL.f_GetDogOtv_", {"О-12"});
        answer("ZUBRAT.s_GetFioPd_", {"Бухгалтерия"});
        answer("FALKIR.f_GetTaxDocSmBal_", {"20"});
        answer("NUBREK.f_SklGetSFSumByPlt_", {"100"});
        answer("PORVEK6.s_JR_ReadD_", {"КО", "Кассовые ордера"});
        answer("WESKAN.f_GetPtnNotesPayable_", {"345.67"});
        dob::FlowRecord flow{};
        flow.rcd = 43;
        flow.cdDoc = 11;
        flow.cdTpl = 1;
        flow.ptnTyp = c.partyKind;
        flow.ptnRcd = 700;
        ASSERT_EQ(Call<test_dobrant_routines::f_GenFlowPostings_>(&flow, kOperation), 1);
        EXPECT_EQ(LastFields(11), c.fields);
    }
}

// A settlement document (kinds 29, 39, 50) gives its own date, number, type, responsible and tax sum
// from its BalCnt row; without one, or for another kind, the flow's own stay.
TEST_F(FlowPostingsTest, ASettlementDocumentGivesItsOwnDocumentFields) {
    Generation().SetTemplate(kOperation, {"DAT_DOC", "NMR_DOC", "TYP_DOC", "FIN_OTV_CD", "S_NDS"});
    // Record 62 is left out on purpose, for the settlement document without a row. Record 63 has a
    // row but is posted as kind 11, so its row must be ignored.
    Service().Catalogue().WorkConnection().Execute(
        "INSERT INTO BalCnt (BalCnt_Rcd, BalCnt_DocDat, BalCnt_DocNmr, BalCnt_TypDoc, BalCnt_SmTax, BalCnt_Otv) "
        "VALUES (61, '2026-08-03', 'БК-5', 4, 7.5, 12), (63, '2026-08-03', 'БК-6', 4, 7.5, 12)");
    host::SetAnsweredValues("RUMBEL.f_GetDogOtv_", {"О-12"});
    // The answered tax sum of 20 differs from the 7.5 of the rows, so S_NDS tells which of the two
    // sources was used.
    host::SetAnsweredValues("FALKIR.f_GetTaxDocSmBal_", {"20"});
    struct Case {
        int32_t record;
        int16_t kind;
        std::vector<std::string> fields;
    };
    // Only the first row meets both conditions, a settlement kind and a stored row. The second
    // fails on the row and the third on the kind, and both show the flow's own date, number and
    // type with the answered tax sum.
    const std::vector<Case> cases = {
        {61, 29, {"DAT_DOC=03.08.2026", "NMR_DOC=БК-5", "TYP_DOC=4", "FIN_OTV_CD=О-12", "S_NDS=7.500000"}},
        {62, 39, {"DAT_DOC=14.08.2026", "NMR_DOC=Ф-1", "TYP_DOC=1", "FIN_OTV_CD=О-12", "S_NDS=20.000000"}},
        {63, 11, {"DAT_DOC=14.08.2026", "NMR_DOC=Ф-1", "TYP_DOC=1", "FIN_OTV_CD=О-12", "S_NDS=20.000000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        dob::FlowRecord flow{};
        flow.rcd = static_cast<uint32_t>(c.record);
        flow.cdDoc = c.kind;
        flow.stt = 1;
        flow.docDat = values::MakeDate(14, 8, 2026);
        std::snprintf(flow.docNmr, sizeof flow.docNmr, "%s", "Ф-1");
        ASSERT_EQ(Call<test_dobrant_routines::f_GenFlowPostings_>(&flow, kOperation), 1);
        // Each row posts under a different document kind, so the kind of the case is used here and
        // not a fixed 11.
        EXPECT_EQ(LastFields(c.kind), c.fields);
    }
}

// The object's bank account number and the counterparty's country, region and group codes come
// from DEZORAV; an employee's flow, an object without a bank account or a lookup without an answer
// leaves its fields empty.
TEST_F(FlowPostingsTest, TheBankAccountAndTheCounterpartysCodesComeFromDezorav) {
    auto& db = Service().Catalogue().WorkConnection();
    db.Execute("INSERT INTO SOu (Ou_Rcd, Ou_Nm) VALUES (5, 'Школа №5'), (6, 'Школа №6')");
    // Only object 5 is given a bank account parameter; object 6 has none, so OU_ACC stays empty
    // for it even while DEZORAV has an answer ready.
    db.Execute("INSERT INTO SOuParam (OuParm_Ou, OuParm_Id, OuParm_Val) VALUES (5, 'Uno60_BSCd', '77')");
    // The group code is stored in the tables, reached from counterparty 700 through group 3. That
    // is why П1 is still there in the row where nothing is answered, while the country and the
    // region are empty.
    db.Execute("INSERT INTO PtnGrpK (PtnGrpk_Rcd, PtnGrp_Cdk) VALUES (3, 'П1')");
    db.Execute(
        "INSERT INTO PtnRk (Ptn_Rcd, Ptn_Type, Ptn_Cd, PtnGrpk_Rcd, Ptn_CdCnt, Ptn_CdRgn) VALUES (700, 1, 'К-7', 3, "
        "804, "
        "26)");
    Generation().SetTemplate(kOperation, {"OU_ACC", "PTN_CD_CNT", "PTN_CD_REG", "PTN_CD_GRP"});
    struct Case {
        const char* what;
        bool answered;
        int16_t object, partyKind;
        std::vector<std::string> fields;
    };
    const std::vector<Case> cases = {
        {"a counterparty's flow", true, 5, 2, {"OU_ACC=UA2132", "PTN_CD_CNT=UKR", "PTN_CD_REG=KY", "PTN_CD_GRP=П1"}},
        {"an employee's flow", true, 5, 1, {"OU_ACC=UA2132", "PTN_CD_CNT=", "PTN_CD_REG=", "PTN_CD_GRP="}},
        {"an object without a bank account",
         true,
         6,
         2,
         {"OU_ACC=", "PTN_CD_CNT=UKR", "PTN_CD_REG=KY", "PTN_CD_GRP=П1"}},
        {"nothing answered", false, 5, 2, {"OU_ACC=", "PTN_CD_CNT=", "PTN_CD_REG=", "PTN_CD_GRP=П1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both answers are set anew on each pass, since the last row depends on the earlier ones
        // being gone. The second procedure gives two values, the country first and then the
        // region.
        host::SetAnsweredValues("DEZORAV.f_Crt_FillStruct_",
                                c.answered ? std::vector<std::string>{"UA2132"} : std::vector<std::string>{});
        host::SetAnsweredValues("DEZORAV.f_ReadCntNm_",
                                c.answered ? std::vector<std::string>{"UKR", "KY"} : std::vector<std::string>{});
        dob::FlowRecord flow{};
        flow.rcd = 44;
        flow.cdDoc = 11;
        flow.cdOu = c.object;
        flow.ptnTyp = c.partyKind;
        flow.ptnRcd = 700;
        ASSERT_EQ(Call<test_dobrant_routines::f_GenFlowPostings_>(&flow, kOperation), 1);
        EXPECT_EQ(LastFields(11), c.fields);
    }
}

// Every paid document adds its paid sum; accounts and invoices add the sums BELTRO leaves in the
// fields, contracts nothing more. A call that leaves a field unset adds nothing to its total.
TEST_F(FlowPostingsTest, ThePaidDocumentsSumsAddUpOverTheDocuments) {
    Generation().SetTemplate(kOperation,
                             {"S_OSN_PAY", "S_OSN_TMC", "S_OSN_TAXTMC", "S_OSN_TAX", "S_OSN_OPL", "S_OSN_OTG"});
    // An answer written as NAME=value leaves the value in the field of that name, while the bare 3
    // is a plain result, the one that ends up in S_OSN_TAX. The account's answer sets S_OSN_OPL
    // only, so S_OSN_OTG can grow from an invoice alone.
    host::SetAnsweredValues("BELTRO.s_TrdGetDocSum_", {"S_OSN_TMC=100", "S_OSN_TAXTMC=20"});
    host::SetAnsweredValues("BELTRO.s_GetNakPrm_", {"S_OSN_OPL=30", "S_OSN_OTG=5"});
    host::SetAnsweredValues("BELTRO.s_GetAccPrm_", {"S_OSN_OPL=7"});
    host::SetAnsweredValues("BELTRO.s_GetSpecSum_", {"3"});
    constexpr int64_t kEight = 100'000'000;  // 8 decimals
    // Takes the paid sum in whole units and scales it: 10 becomes 1'000'000'000. The fields show
    // it again as 10.000000.
    const auto paid = [](uint8_t type, uint32_t record, int64_t sum) {
        dob::FlowAccount account{};
        account.docType = type;
        account.rcd = record;
        account.paid = sum * kEight;
        return account;
    };
    struct Case {
        const char* what;
        std::vector<dob::FlowAccount> documents;
        std::vector<std::string> fields;
    };
    // The second row adds up as follows: paid 20 + 10 + 40 = 70, S_OSN_TMC 100 + 100 and
    // S_OSN_TAXTMC 20 + 20 from the invoice and the account, S_OSN_OPL 30 + 7. S_OSN_OTG is the
    // invoice's 5. S_OSN_TAX is 3 and not 6, as just the account adds to it. The contract adds its
    // 40 to the paid sum and nothing else.
    const std::vector<Case> cases = {
        {"an account",
         {paid(0, 100, 10)},
         {"S_OSN_PAY=10.000000", "S_OSN_TMC=100.000000", "S_OSN_TAXTMC=20.000000", "S_OSN_TAX=3.000000",
          "S_OSN_OPL=7.000000", "S_OSN_OTG=0.000000"}},
        {"an invoice, an account and a contract",
         {paid(1, 101, 20), paid(0, 100, 10), paid(2, 200, 40)},
         {"S_OSN_PAY=70.000000", "S_OSN_TMC=200.000000", "S_OSN_TAXTMC=40.000000", "S_OSN_TAX=3.000000",
          "S_OSN_OPL=37.000000", "S_OSN_OTG=5.000000"}},
        {"a contract",
         {paid(2, 200, 40)},
         {"S_OSN_PAY=40.000000", "S_OSN_TMC=0.000000", "S_OSN_TAXTMC=0.000000", "S_OSN_TAX=0.000000",
          "S_OSN_OPL=0.000000", "S_OSN_OTG=0.000000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dob::FlowRecord flow{};
        flow.rcd = 45;
        flow.cdDoc = 11;
        // The documents are passed as a pointer and a count, so the vector has to outlive the
        // call; here it belongs to the case.
        ASSERT_EQ(Call<test_dobrant_routines::f_GenFlowPostingsPaying_>(
                      &flow, c.documents.data(), static_cast<int32_t>(c.documents.size()), kOperation),
                  1);
        EXPECT_EQ(LastFields(11), c.fields);
    }
}

// The tax-payment details of a payment or cash order's base document under the country rules 1 (or
// the earlier setting 1); the payer status, basis and payment type are names of their lists.
TEST_F(FlowPostingsTest, TaxPaymentDetailsFollowTheCountryRules) {
    Generation().SetTemplate(kOperation,
                             {"E_NPLST", "E_KBK", "E_OKATO", "E_OSNPL", "E_NALPER", "E_NMRNAL", "E_DATNAL", "E_TYPPL"});
    // The details are kept under document 820 and stay set for all rows, so an empty result comes
    // from the rules or the document and not from absent details. The codes 1, 2 and 3 are what
    // E_NPLST, E_OSNPL and E_TYPPL turn into names.
    host::SetTaxPayment(
        820, {1, "18210102010011000110", "45286555", 2, "МС.08.2026", "17", values::MakeDate(3, 8, 2026), 3});
    const std::vector<std::string> details = {"E_NPLST=Налогоплательщик", "E_KBK=18210102010011000110",
                                              "E_OKATO=45286555",         "E_OSNPL=Текущий платеж",
                                              "E_NALPER=МС.08.2026",      "E_NMRNAL=17",
                                              "E_DATNAL=03.08.2026",      "E_TYPPL=Пени"};
    const std::vector<std::string> empty = {
        "E_NPLST=", "E_KBK=", "E_OKATO=", "E_OSNPL=", "E_NALPER=", "E_NMRNAL=", "E_DATNAL=", "E_TYPPL="};
    struct Case {
        const char* what;
        uint8_t country, earlierCountry;
        int16_t kind;
        int32_t document;
        std::vector<std::string> fields;
    };
    // One condition is broken at a time: the country rules, the document kind 11 and the base
    // document 821. The second row shows that the earlier setting is enough when the present one
    // is 0.
    const std::vector<Case> cases = {
        {"a payment under rules 1", 1, 0, 1, 820, details},
        {"a cash order under the earlier rules 1", 0, 1, 3, 820, details},
        {"rules 2", 2, 0, 1, 820, empty},
        {"a statement", 1, 0, 11, 820, empty},
        {"a document without details", 1, 0, 1, 821, empty},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both settings are written on every pass, zeros included, because the system information
        // keeps the values of the previous row.
        Host().systemInfo().countryVersion = c.country;
        Host().systemInfo().earlierCountryVersion = c.earlierCountry;
        dob::FlowRecord flow{};
        flow.rcd = 46;
        flow.cdDoc = c.kind;
        flow.docRcd = c.document;
        ASSERT_EQ(Call<test_dobrant_routines::f_GenFlowPostings_>(&flow, kOperation), 1);
        EXPECT_EQ(LastFields(c.kind), c.fields);
    }
}

// Under the country rules 2 a counterparty's payment of template 1 or 7 gets the balances of the
// first document it pays and of that payment's tax invoice; otherwise both stay empty.
TEST_F(FlowPostingsTest, SettlementBalancesFollowTheCountryRules) {
    Generation().SetTemplate(kOperation, {"CUA_FE_SmC", "CUA_FE_SmP"});
    // Both balances are answered for every row, so a zero below means that the value was not
    // taken, not that there was none to take.
    host::SetAnsweredValues("GISMOL.f_NnuGetCurrentSaldo_", {"150"});
    host::SetAnsweredValues("GISMOL.f_NnuCalcCurrentSaldo_", {"25.5"});
    dob::FlowAccount account{};
    account.docType = 1;
    account.rcd = 101;
    struct Case {
        const char* what;
        uint8_t country;
        int16_t partyKind;
        uint8_t templateCode;
        bool invoice;
        std::vector<std::string> fields;
    };
    // The first two rows show that the balances are independent: without a tax invoice the
    // document's 150 stays and only CUA_FE_SmP is 0. Each of the last three breaks one condition,
    // the country, the party kind or the template, and loses both although the invoice is there.
    const std::vector<Case> cases = {
        {"a counterparty's payment", 2, 2, 7, true, {"CUA_FE_SmC=150.000000", "CUA_FE_SmP=25.500000"}},
        {"without a tax invoice", 2, 2, 1, false, {"CUA_FE_SmC=150.000000", "CUA_FE_SmP=0.000000"}},
        {"rules 1", 1, 2, 1, true, {"CUA_FE_SmC=0.000000", "CUA_FE_SmP=0.000000"}},
        {"an employee's payment", 2, 1, 1, true, {"CUA_FE_SmC=0.000000", "CUA_FE_SmP=0.000000"}},
        {"template 3", 2, 2, 3, true, {"CUA_FE_SmC=0.000000", "CUA_FE_SmP=0.000000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Host().systemInfo().countryVersion = c.country;
        // The search gives the record of the tax invoice, and an empty answer means that none was
        // found. It is set again on each pass, so the second row does not see the first row's 901.
        host::SetAnsweredValues("KUMBAL.f_FindNnuByPltDoc_",
                                c.invoice ? std::vector<std::string>{"901"} : std::vector<std::string>{});
        dob::FlowRecord flow{};
        flow.rcd = 47;
        flow.cdDoc = 1;
        flow.cdTpl = c.templateCode;
        flow.ptnTyp = c.partyKind;
        flow.ptnRcd = 700;
        ASSERT_EQ(Call<test_dobrant_routines::f_GenFlowPostingsPaying_>(&flow, &account, 1, kOperation), 1);
        EXPECT_EQ(LastFields(1), c.fields);
    }
}

// Mode 4 for a flow posted in full, else 7; only a kept edit stores the parameters and the user.
TEST_F(FlowPostingsTest, TheEditorOfAFlowStoresItsParametersOnlyWhenKept) {
    auto& db = Service().Catalogue().WorkConnection();
    // The two flows differ in the fields that decide the operation kind: 51 has flags 2, state 0
    // and object kind 11, which gives 10, and 52 has flags 1, state 1 and object kind 1, which
    // gives 3. Both start with user 0, so a stored user is easy to see.
    db.Execute(
        "INSERT INTO FinFlow (Flow_Rcd, Flow_CdDoc, Flow_Stt, Flow_FlgTou, Flow_CdTou, Flow_DocNmr, Flow_OprDat, "
        "Flow_Val, Flow_Sm, Flow_RcdTo, Flow_PtnTyp, Flow_CntRcd, Flow_Note, Flow_CdUsr) VALUES "
        "(51, 20, 0, 2, 11, 'П-1', '2026-08-14', 1, 150.0, 7, 2, 900, 'за товар', 0), "
        "(52, 20, 1, 1, 1, 'П-2', '2026-08-14', 1, 80.0, 7, 2, 901, 'аванс', 0)");
    struct Case {
        int32_t record;
        int docState;
        int answer;
        uint32_t mode;
        int kind;
    };
    // Flow 51 has document state 2, opens in mode 4 and is kept with answer 1; flow 52 has state
    // 1, opens in mode 7 and is left with answer 0. The abandoned edit comes second, so anything
    // it saved would replace the first one's parameters in the checks below.
    for (const Case& c : std::vector<Case>{{51, 2, 1, 4, 10}, {52, 1, 0, 7, 3}}) {
        SCOPED_TRACE(c.record);
        Host().postings().SetDocState(20, static_cast<uint32_t>(c.record), c.docState);
        // The answer must be ready before the call, since the editor runs inside it and its answer
        // is also what the call returns.
        Host().postings().ScriptEditorRun({c.answer, std::nullopt});
        EXPECT_EQ(Call<test_dobrant_routines::f_EditFlowPostings_>(c.record), c.answer);
        // Stops the test when the editor was not opened, because the next two lines read the
        // recorded call.
        ASSERT_TRUE(Host().postings().lastEditorCall().has_value());
        EXPECT_EQ(Host().postings().lastEditorCall()->mode, c.mode);
        EXPECT_EQ(Host().postings().lastEditorCall()->operationKind, c.kind);
    }
    const auto& saved = Host().postings().savedParams();
    ASSERT_TRUE(saved.has_value());
    // The saved parameters can be traced to row 51: document 20, operation 7 from Flow_RcdTo, and
    // the first pair 2 and 900 from the party kind and Flow_CntRcd. The second pair is unused and
    // stays 0.
    const PostingParams& p = saved->record;
    EXPECT_EQ((std::vector<int64_t>{p.docCode, p.record, p.operation, p.firstKind, p.firstValue, p.secondKind,
                                    p.secondValue, p.nationalCurrency}),
              (std::vector<int64_t>{20, 51, 7, 2, 900, 0, 0, 1}));
    EXPECT_EQ(saved->regNum, "П-1");
    EXPECT_EQ(saved->note, "за товар");
    // The user stored with the flow must equal the one in the saved parameters, and flow 52 must
    // still have its 0.
    EXPECT_EQ(QueryRows(db, "SELECT Flow_Rcd, Flow_CdUsr FROM FinFlow ORDER BY Flow_Rcd", 2),
              (std::vector<std::string>{"51|" + std::to_string(p.user), "52|0"}));
}

}  // namespace
}  // namespace velta::test
