// Bank flow documents of distribution rows: what NORGAN gets for a paying and for a receiving
// object, the rows a second run leaves, the link written with its document or not at all, the
// deletion through GANDUR and the page's messages, the statement form's checks, and the paid test.
#include <string>
#include <vector>

#include "gandur/flow_deletion.h"
#include "kavune/choice_box.h"
#include "maltorn/boxes.h"
#include "molvex_fixture.h"
#include "norgan/bank_flow_documents.h"
#include "routines_exports.h"
#include "values/dates.h"
#include "velta/abi/procs/maltorn_tables.h"

namespace velta::test {
namespace {

namespace routines = decl::test_molvex_routines;

// The numbers tie to the seed in SetUp: 1 is the KshDistr record the tests work on, 9 and 10 are
// SOu records. SOuParam leads object 9 to CrtSch record 501 (account 35221) and object 10 to 502
// (account 35211).
constexpr int32_t kDistribution = 1;
constexpr int16_t kPaying = 9;
constexpr int16_t kReceiving = 10;

// Takes the place of MALTORN's s_InsertRecordPrm_. Its 0 makes the insert of the link fail after
// NORGAN has already been asked for the document, which is the moment the rollback test needs.
int RefuseRecordNumber(TableDescr*, const char*, int) { return 0; }

// Distribution 1 ("12" of 10 March 2026, general fund) of site 3: row 11 (school, KEKV 2111, 100),
// row 12 (kindergarten, KEKV 2112, KDB 41, 50), row 13 without a sum. The site's card has the
// paying account 35221 (object 9) and the receiving account 35211 (object 10) of KPKV 0611010.
class DistributionBankTest : public RoutinesTest {
protected:
    // The site number must be 3, because the card (CrtFrm_CdSte) and the objects (Ou_CdSte) are
    // seeded for that site.
    void SetUp() override {
        RoutinesTest::SetUp();
        Host().systemInfo().site = 3;
        // The seed holds near misses on purpose. Partner 70 has two accounts and the expected call
        // shows 26001, the one with PtnSch_Main 1. Row 13 has the sum 0 and gets no document.
        // Distribution 2 has no rows at all, for the paid test.
        Execute(
            "INSERT INTO KshOrg (KshOrg_Rcd, KshOrg_EDRPOU, KshOrg_ShNm, KshOrg_PtnRcd) VALUES (7, '11111111', 'Школа',"
            " 70), (8, '22222222', 'Сад', 80);"
            "INSERT INTO PtnRk (Ptn_Rcd, Ptn_Cd, Ptn_NmSh) VALUES (70, 'P70', 'Школа №1'), (80, 'P80', 'Садок');"
            "INSERT INTO ptnschk (ptn_rcd, PtnSch_Nsc, PtnSch_Bnk, PtnSch_Main) VALUES (70, '26000', 5, 0),"
            " (70, '26001', 5, 1), (80, '26002', 5, 1);"
            "INSERT INTO Bank (Bank_Rcd, Bank_Bik) VALUES (5, '820172');"
            "INSERT INTO payek (PayEK_Rcd, payek_cd) VALUES (21, '2111'), (22, '2112');"
            "INSERT INTO SysKbk (SysKbk_Rcd, SysKbk_Cd) VALUES (31, '0611010');"
            "INSERT INTO KshKDB (KshKDB_Rcd, KshKDB_Num) VALUES (41, '11010000');"
            "INSERT INTO vwCrtFrm (CrtFrm_Rcd, CrtFrm_CdSte) VALUES (100, 3);"
            "INSERT INTO vwCrtSch (CrtSch_Rcd, CrtFrm_Rcd, CrtSch_CdKPKR, CrtSch_CdFND, CrtSch_Sch, CrtSch_Type) VALUES"
            " (501, 100, '0611010', '1', '35221', 22), (502, 100, '0611010', '1', '35211', 21),"
            " (503, 100, '0611010', '7', '35231', 22);"
            "INSERT INTO SOu (Ou_Rcd, Ou_CdSte, Ou_Nm) VALUES (9, 3, 'Казначейство'), (10, 3, 'Доходы'),"
            " (11, 3, 'Спецфонд');"
            "INSERT INTO SOuParam (OuParm_Ou, OuParm_Id, OuParm_Val) VALUES (9, 'X60_BSch', '501'),"
            " (10, 'X60_BSch', '502'), (11, 'X60_BSch', '503');"
            "INSERT INTO KshDistr (Distr_Rcd, Distr_Num, Distr_Dt, Distr_Fond, Distr_Bjt, Distr_KRK) VALUES"
            " (1, '12', '2026-03-10', 0, 1, 63), (2, '13', '2026-03-11', 0, 1, 63);"
            "INSERT INTO KshDstrDet (DstrDet_Rcd, DstrDet_DstrRcd, DstrDet_KEKVRcd, DstrDet_KPKVRcd, DstrDet_OrgRcd,"
            " DstrDet_KDBRcd, DstrDet_Sum, DstrDet_KRK) VALUES (11, 1, 21, 31, 7, 0, 100, 63),"
            " (12, 1, 22, 31, 8, 41, 50, 63), (13, 1, 22, 31, 7, 0, 0, 63)");
    }
    // An object number of 0 means that side is not asked for. The result is a success flag and not
    // a count: a run that documents rows 11 and 12 still returns 1. The statement date, 12 March,
    // differs from the distribution's 10 March so that a mix-up of the two would show in the
    // recorded calls.
    int Make(int16_t paying, int16_t receiving, const char* account = "") {
        return Call<routines::f_MakeStatements_>(kDistribution, paying, receiving, account,
                                                 values::MakeDate(12, 3, 2026), "В-7");
    }
    // Ordering by FlwDstr_Rcd gives the links in the order they were written. An entry such as
    // "11|1|0" reads row 11, flow document 1, movement 0.
    std::vector<std::string> Links() {
        return Rows("SELECT FlwDstr_DstrDetRcd, FlwDstr_FlowRcd, FlwDstr_Mot FROM KshDistrInFlow ORDER BY FlwDstr_Rcd",
                    3);
    }
    // Shows the documents themselves, apart from their links, so a test can tell a document that
    // was taken back from one that merely lost its link.
    std::vector<std::string> Flows() {
        return Rows("SELECT Flow_Rcd, Flow_CdDoc, Flow_Sm FROM FinFlow ORDER BY Flow_Rcd", 3);
    }
    // Message boxes pile up over a whole test, so the caller notes the count before a step and
    // gets the texts added after it. The local copy keeps both iterators on one vector.
    std::vector<std::string> BoxesSince(size_t shown) {
        const std::vector<std::string> boxes = BoxTexts();
        return {boxes.begin() + static_cast<long>(shown), boxes.end()};
    }
};

// The separator is left out while the result is still empty, so the first word must not be empty
// or the next one would follow without a "|".
std::string Joined(const std::vector<std::string>& words) {
    std::string joined;
    for (const std::string& word : words) joined += (joined.empty() ? "" : "|") + word;
    return joined;
}

// The four runs build on one another: the paying documents come first, then a repeat, then the
// receiving side with a wrong and with the right account. Rows that already have a document for a
// movement are passed over by a later run for that movement.
TEST_F(DistributionBankTest, AnObjectsKindGivesTheDocumentsCodeOperationAndMovement) {
    EXPECT_EQ(Make(kPaying, 0), 1);
    EXPECT_EQ(Make(kPaying, 0), 0) << "a second run forms nothing";
    EXPECT_EQ(Make(0, kReceiving, "35299"), 0) << "rows of another account are left";
    // Rows 11 and 12 already have paying documents, yet the receiving run still takes them. What
    // counts as done is therefore judged by row and movement together, not by row alone.
    EXPECT_EQ(Make(0, kReceiving, "35211"), 1);
    // Movement 0 stands for the paying object and 1 for the receiving one, so rows 11 and 12 each
    // end with two links and the flow numbers run on from 1 to 4.
    EXPECT_EQ(Links(), (std::vector<std::string>{"11|1|0", "12|2|0", "11|3|1", "12|4|1"}));
    const auto& calls = host::BankFlowDocumentCalls();
    // An assertion that stops the test, since calls[0] and calls[3] are indexed below.
    ASSERT_EQ(calls.size(), 4u);
    // Row 11 for the paying object. The 1 right after the purpose text becomes 0 for the receiving
    // object, the reverse of FlwDstr_Mot in the link. Object 9 stands third from the end. Row 11
    // has no KDB record, so its text goes straight from KPKV to KEKV.
    EXPECT_EQ(Joined(calls[0]),
              "1|2026-03-12|35221|1|0|2026-03-10|В-7|70|P70|Школа №1|26001|820172|DstrDet_Sum=100.000000|0|"
              "pRate=1.00000000|Розподіл № 12 від 10.03.2026 КПКВ 0611010 КЕКВ 2111|1|0|0|0|0|0|0|0|0|0|0|9|0|0");
    EXPECT_EQ(
        Joined(calls[3]),
        "502|2026-03-12|35211|18|0|2026-03-10|В-7|80|P80|Садок|26002|820172|DstrDet_Sum=50.000000|0|"
        "pRate=1.00000000|Розподіл № 12 від 10.03.2026 КПКВ 0611010 КДБ 41 КЕКВ 2112|0|0|0|0|0|0|0|0|0|0|0|10|0|0");
    EXPECT_EQ(Call<routines::f_DistrPaid_>(kDistribution), 1) << "the row without a sum needs no document";
    EXPECT_EQ(Call<routines::f_DistrPaid_>(int32_t{2}), 0) << "a header without rows is not paid";
}

// Without its link the row would be paid again by the next run.
TEST_F(DistributionBankTest, AFlowDocumentWhoseLinkFailsIsTakenBack) {
    Host().linker().HostModule("MALTORN").Replace<decl::maltorn::s_InsertRecordPrm_>(RefuseRecordNumber);
    // Both rows are tried although the first one fails: NORGAN is called twice, yet neither a flow
    // nor a link remains and the run reports 0.
    EXPECT_EQ(Make(kPaying, 0), 0);
    EXPECT_EQ(host::BankFlowDocumentCalls().size(), 2u);
    EXPECT_EQ(Flows(), std::vector<std::string>{});
    EXPECT_EQ(Links(), std::vector<std::string>{});
}

TEST_F(DistributionBankTest, TheDeletionSaysWhetherAllSomeOrNoneWent) {
    // The cases run in order on one set of documents, so they can't be rearranged. Flow 1 is
    // posted and survives the first deletion while flow 2 goes; once unmarked, flow 1 goes in the
    // second; the last two find nothing to delete.
    const struct {
        const char* what;
        uint8_t language;
        bool posted;
        std::vector<std::string> links;
        std::string box;
    } cases[] = {
        {"one posted",
         1,
         true,
         {"11|1|0"},
         "Внимание! | Выписка удалена частично. Есть проведенные в Главную книгу операции."},
        {"the rest", 1, false, {}, "Внимание! | Виписка изъята успешно"},
        {"none left", 1, false, {}, "Внимание! | Выписка отсутствует"},
        {"none left, Ukrainian", 2, false, {}, "Увага | Виписка відсутня"},
    };
    ASSERT_EQ(Make(kPaying, 0), 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Host().systemInfo().language = c.language;
        // The mark is set on flow 1, the document of row 11, which is why the link "11|1|0" is the
        // one left in the first case.
        if (c.posted) host::MarkFlowPosted(1);
        if (!c.posted) host::UnmarkFlowsPosted();
        const size_t shown = BoxTexts().size();
        Call<routines::f_DeleteBankStatements_>(kDistribution);
        EXPECT_EQ(BoxesSince(shown), std::vector<std::string>{c.box});
        EXPECT_EQ(Links(), c.links);
    }
    // The deletion removes the flow documents too, not just their links.
    EXPECT_EQ(Flows(), std::vector<std::string>{});
}

// Three runs of the form follow a call without a record. Record 0 is refused with a message before
// the form is needed, so no script is set up for it.
TEST_F(DistributionBankTest, TheStatementFormNeedsAnObjectAndADate) {
    Call<routines::f_FormBankStatements_>(int32_t{0});
    // The picks are queued in the order of the two 317 presses in the script: the first goes to
    // the paying field, the second to the receiving one.
    host::QueueChoiceBoxPick("Казначейство");
    host::QueueChoiceBoxPick("Доходы");
    // The form stays open after a refused OK, so one script can walk through both refusals. The
    // first OK has no object, the second has an object but an emptied date, and the third
    // succeeds.
    Script()
        .Press(kEventOk)
        .Type("paying", "")
        .Press(317)
        .Type("receiving", "")
        .Press(317)
        .Type("date", "")
        .Press(kEventOk)
        .Type("date", "12.03.2026")
        .Press(kEventOk);
    Call<routines::f_FormBankStatements_>(kDistribution);
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Внимание! | Не выбрана запись", "Внимание! | Укажите обект учета",
                                                    "Внимание! | Укажите дату выписки",
                                                    "Внимание! | Выписка сформирована успешно"}));
    // Movement 1 alone appears although a paying object was picked first, so the form keeps one
    // object at a time.
    EXPECT_EQ(Links(), (std::vector<std::string>{"11|1|1", "12|2|1"}))
        << "the receiving object replaced the paying one";
    // No date is typed here and the documents are still formed, so the form opens with a date in
    // place; the first script had to clear it to reach that refusal. The two paying links bring
    // the count from 2 to 4.
    Script().Type("paying", "").Press(317).Press(kEventOk);
    host::QueueChoiceBoxPick("Казначейство");
    Call<routines::f_FormBankStatements_>(kDistribution);
    EXPECT_EQ(Links().size(), 4u);
    // The same choice again finds both rows done for the paying side, so the form reports that
    // nothing was formed.
    Script().Type("paying", "").Press(317).Press(kEventOk);
    host::QueueChoiceBoxPick("Казначейство");
    Call<routines::f_FormBankStatements_>(kDistribution);
    EXPECT_EQ(BoxTexts().back(), "Внимание! | Выписка не сформирована");
}

}  // namespace
}  // namespace velta::test
