// The card a flow's pre-posting script sees: its document code and entries by the kind of
// accounting object and the operation, and what a script's changes do to the flow's record.
#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "brisel/user_fields.h"
#include "caspin/pre_posting_scripts.h"
#include "dobrant_fixture.h"
#include "query_rows.h"
#include "routines_exports.h"
#include "rumbel/responsibility_centres.h"
#include "storage/catalogue.h"
#include "values/dates.h"
#include "velta/abi/procs/caspin.h"

namespace velta::test {
namespace {

namespace test_dobrant_routines = decl::test_dobrant_routines;
using dobrant::FlowRecord;

// Runs flows through the pre-posting step with scripts written as C++ functions, and checks what
// the script was shown and what came back. StartCard seeds the host, Scripts().Write sets a script
// for a document code, Flow builds a record and Run passes it by pointer, so that changes land in
// the caller's copy. Columns turns a whole record into text, which lets a test prove that one
// field changed and the others did not. The script must be set before Run, and a loop that starts
// a host for each row must also take it down.
constexpr int32_t kBeforePosting = 13;

// What the last script saw: the card's code and its entries' names in order.
int16_t g_seenCode;
// Filled by Record and shared with the test body, which has to clear it before each run; otherwise
// a script that did not run would leave the previous card's names here.
std::vector<std::string> g_seenEntries;

// A script that only looks: it copies the card's code and entry names out and sets neither the
// changed nor the refuse flag, so the flow should pass unaltered.
bool Record(decl::caspin::DocCard& card) {
    g_seenCode = card.docCode;
    g_seenEntries.clear();
    // The entry list ends at the first empty name or at the capacity, whichever comes first; a
    // card without entries gives an empty list.
    for (int16_t i = 0; card.entries != nullptr && i < card.capacity && card.entries[i].name[0] != '\0'; ++i)
        g_seenEntries.emplace_back(card.entries[i].name);
    return true;
}

// Writes to the entry's exchange storage, the side from which changes are taken back into the
// flow. The text must fit that storage, as strcpy checks no length. A missing entry fails the test
// and returns before the copy, but only from this helper; the calling script goes on.
void SetText(decl::caspin::DocCard& card, const char* entry, const char* text) {
    decl::caspin::DocCardEntry* found = host::PrePostingScripts::Entry(card, entry);
    ASSERT_NE(found, nullptr) << entry;
    std::strcpy(static_cast<char*>(found->exchange->storage), text);
}

// Takes the place of CASPIN's script procedure in the test without a script: it reports 0 and
// leaves the output parameter untouched.
int NoScript(int16_t, uint8_t, uint32_t*, int) { return 0; }

// Every column of the flow, so two flows compare field by field.
std::string Columns(const FlowRecord& f) {
    // Sums and dates go in as their stored integers, so no rounding can hide a difference. A field
    // added to FlowRecord must be added here as well, or the comparisons will not notice a change
    // to it.
    std::string text;
    for (int64_t value : {int64_t{f.rcd},
                          int64_t{f.cdOu},
                          int64_t{f.cdTpl},
                          int64_t{f.stt},
                          int64_t{f.type},
                          int64_t{f.cdOuTrn},
                          int64_t{f.oprDat},
                          int64_t{f.ptnTyp},
                          int64_t{f.ptnRcd},
                          int64_t{f.cdDoc},
                          int64_t{f.docRcd},
                          int64_t{f.docDat},
                          f.sm,
                          f.smTrn,
                          f.smTrnN,
                          f.smWr,
                          f.smWrIn,
                          f.smWrDf,
                          f.smTax,
                          f.smCom,
                          f.smRem,
                          int64_t{f.flgTou},
                          int64_t{f.cdTou},
                          int64_t{f.cdAct},
                          int64_t{f.cntRcd},
                          int64_t{f.val},
                          int64_t{f.curTyp},
                          f.valCur,
                          int64_t{f.valWr},
                          f.valCurWr,
                          int64_t{f.cVal},
                          f.valCurOuT,
                          f.valCurEn,
                          int64_t{f.rcdTo},
                          int64_t{f.rcdOu},
                          int64_t{f.taxMdl},
                          int64_t{f.ciph},
                          int64_t{f.rcdFlwTrn},
                          int64_t{f.cdUsr},
                          int64_t{f.anlKrt},
                          int64_t{f.otv}})
        text += std::to_string(value) + " ";
    // The separator before each text keeps neighbouring fields apart: "ab" and "c" cannot read the
    // same as "a" and "bc".
    for (const char* value : {f.ptnCd, f.ptnNm, f.docNmr, f.note}) text += std::string("|") + value;
    return text;
}

class FlowCardTest : public DobrantTest {
protected:
    // Seeds what the cards and the write-back look up: hryvnia 1 and euro 3 with a rate of 44.5,
    // counterparty 21, card 31 of kind 5, centre 3 and the stored flow 8. The record built by Flow
    // carries the same number 8, which ties it to that row and to its user fields.
    void StartCard() {
        Start("TestDobrantRoutines");
        Service().Catalogue().WorkConnection().Execute(
            "INSERT INTO SVal (Val_Cd, Val_Nm, Val_Mn, Val_Sh) VALUES (1, 'Гривня', 2, 'UAH'), (3, 'Евро', 2, 'EUR');"
            "INSERT INTO ValCurs (Curs_Val, Curs_Type, Curs_Dat, Curs_Rate) VALUES (3, 1, '2026-08-01', 44.5);"
            "INSERT INTO PtnRk (Ptn_Rcd, Ptn_Type, Ptn_Cd, Ptn_RepNm) VALUES (21, 2, 'P-21', 'Постачальник');"
            "INSERT INTO FinFlow (Flow_Rcd, Flow_Note) VALUES (8, 'Оплата');"
            "INSERT INTO XANL (XANL_RCD, XANL_OWN, XANL_CD, XANL_NM, XANL_KRT) VALUES (31, 0, 'Д-1', 'Іваненко', 5)");
        host::AddResponsibilityCentre(int16_t{3}, "ЦВ-3");
    }
    host::PrePostingScripts& Scripts() { return Host().prePostingScripts(); }
    // Matches whole notes, not parts of them, so an expected count of 1 also proves that the note
    // was not repeated.
    long CountNotes(const std::string& text) {
        const std::vector<std::string> notes = Host().transcript().Texts(host::Transcript::Kind::Note);
        return std::count(notes.begin(), notes.end(), text);
    }

    // A flow of receipt of template 3 in hryvnias, as it stands in row 8.
    static FlowRecord Flow(uint8_t objectKind, uint8_t operation) {
        // Starts from a zeroed record, so a field not set here is 0 or empty. The tests rely on
        // this when they set just the one or two fields that matter to them.
        FlowRecord flow{};
        flow.rcd = 8;
        flow.cdTou = objectKind;
        flow.cdAct = operation;
        flow.val = 1;
        flow.curTyp = 1;
        flow.oprDat = values::MakeDate(14, 8, 2026);
        flow.docDat = values::MakeDate(10, 8, 2026);
        flow.sm = 100'000'000;
        std::strcpy(flow.note, "Оплата");
        return flow;
    }

    // The module call object lives until the procedure returns. The object kind is passed beside
    // the flow and taken from it, so the two cannot disagree.
    int32_t Run(FlowRecord& flow) {
        host::ModuleCall call(Host());
        return Call<test_dobrant_routines::f_RunFlowCard_>(&flow, flow.cdTou, kBeforePosting);
    }
};

TEST_F(FlowCardTest, TheCardsCodeAndEntriesFollowTheObjectKindAndTheOperation) {
    StartCard();
    const std::vector<std::string> common = {"DC_OprDate", "DC_DocNmr", "DC_DocDate", "DC_DocType", "DC_ValSh",
                                             "DC_ValNm",   "DC_Sum",    "DC_Fund",    "DC_AnlKrt",  "DC_CdOu"};
    // Appends the case's own entries after the common ones; the lists are compared in order, so an
    // entry that moves on the card fails the test as well as one that is missing.
    auto with = [&common](std::vector<std::string> rest) {
        std::vector<std::string> all = common;
        all.insert(all.end(), rest.begin(), rest.end());
        return all;
    };
    struct Case {
        uint8_t objectKind, operation;
        int16_t code;
        std::vector<std::string> entries;
    };
    // The code depends on the pair, not on the object kind alone: kind 1 gives 504 with operation
    // 4 but no card with operation 7, and kind 6 gives 510 with operation 1 but none with
    // operation 9.
    const Case cases[] = {
        {3, 2, 498,
         with({"DC_KAgCD", "DC_KAgNm", "DC_Kurs", "DC_CntOtv", "DC_OsnDocType", "DC_PDocRcd", "DC_FlgStt", "DC_Otv"})},
        {2, 7, 500, with({"DC_SumWrIn", "DC_SumCom", "DC_Kurs", "DC_SumWrDf", "DC_OsnDocType", "DC_FlgStt", "DC_Otv"})},
        {6, 1, 510,
         with({"DC_RcpCd", "DC_RcpNm", "DC_KAgCD", "DC_KAgNm", "DC_TaxMdlSh", "DC_TaxMdNm", "DC_SumTax", "DC_KAgTpCd",
               "DC_PDocRcd", "DC_CdBud", "DC_FlgStt", "DC_FlgRet", "DC_Otv"})},
        {1, 4, 504, with({"DC_KAgCD", "DC_KAgNm", "DC_OsnDocType", "DC_PDocRcd", "DC_FlgStt", "DC_Otv"})},
        {8, 4, 520, with({"DC_KAgCD", "DC_KAgNm", "DC_FlgStt", "DC_Otv"})},
        {6, 9, 0, {}},
        {1, 7, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.objectKind) + ", " + std::to_string(c.operation));
        // The script is set under the expected code, so a card built with another code would not
        // reach Record and g_seenCode would stay -1.
        Scripts().Write(c.code, Record);
        g_seenCode = -1;
        g_seenEntries.clear();
        FlowRecord flow = Flow(c.objectKind, c.operation);
        EXPECT_EQ(Run(flow), 1);
        // Code 0 is no card: CASPIN hands out no script, so nothing runs and the flow is accepted.
        EXPECT_EQ(g_seenCode, c.code == 0 ? -1 : c.code);
        EXPECT_EQ(g_seenEntries, c.entries);
    }
    // After all seven runs, those without a card included, no script state may still be held.
    EXPECT_EQ(Scripts().HeldStates(), 0);
}

TEST_F(FlowCardTest, AChangedOutputIsWrittenBackIntoTheFlowAndNothingElse) {
    StartCard();
    // The defaults describe the flow of kind 3 and operation 2, whose card has code 498. A row
    // that needs another card must override the code, the kind and the operation together, as the
    // debtor's row does with 504, 1 and 4.
    struct Case {
        const char* what;
        std::function<void(decl::caspin::DocCard&)> script;
        int32_t docRcd;
        std::function<void(FlowRecord&)> expected;
        int16_t code = 498;
        uint8_t objectKind = 3, operation = 2;
    };
    // Each row changes one entry and names what follows from it. The euro row changes two fields,
    // as the new currency 3 also brings its rate: 44.5 with 8 decimals is 4'450'000'000. The date
    // is taken back when docRcd is 0 and ignored when it is 5. The debtor's code Д-1 becomes
    // record 31, whose kind 5 equals the flow's ptnTyp.
    const Case cases[] = {
        {"only the ground", [](decl::caspin::DocCard& card) { SetText(card, "DC_Fund", "Аванс"); }, 0,
         [](FlowRecord& flow) { std::strcpy(flow.note, "Аванс"); }},
        {"a new currency", [](decl::caspin::DocCard& card) { SetText(card, "DC_ValSh", "EUR"); }, 0,
         [](FlowRecord& flow) {
             flow.val = 3;
             flow.valCur = 4'450'000'000;
         }},
        {"a document date without a base document",
         [](decl::caspin::DocCard& card) {
             *static_cast<uint16_t*>(host::PrePostingScripts::Entry(card, "DC_DocDate")->exchange->storage) =
                 values::MakeDate(1, 8, 2026);
         },
         0, [](FlowRecord& flow) { flow.docDat = values::MakeDate(1, 8, 2026); }},
        {"a document date with a base document",
         [](decl::caspin::DocCard& card) {
             *static_cast<uint16_t*>(host::PrePostingScripts::Entry(card, "DC_DocDate")->exchange->storage) =
                 values::MakeDate(1, 8, 2026);
         },
         5, [](FlowRecord&) {}},
        {"a centre by its code", [](decl::caspin::DocCard& card) { SetText(card, "DC_Otv", "ЦВ-3"); }, 0,
         [](FlowRecord& flow) { flow.otv = 3; }},
        {"a debtor of the flow's kind by its card code",
         [](decl::caspin::DocCard& card) { SetText(card, "DC_KAgCD", "Д-1"); }, 0,
         [](FlowRecord& flow) { flow.ptnRcd = 31; }, 504, 1, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scripts().Write(c.code, [&c](decl::caspin::DocCard& card) {
            c.script(card);
            *card.changed = 1;
            return true;
        });
        FlowRecord flow = Flow(c.objectKind, c.operation);
        flow.docRcd = c.docRcd;
        flow.ptnTyp = 5;
        // A return: a card without the return entry must leave the flag as it is.
        flow.type = 2;
        // Copied after the flow is fully set up, then given the expected change alone, so any
        // other altered column shows up as a difference.
        FlowRecord expected = flow;
        c.expected(expected);
        EXPECT_EQ(Run(flow), 1);
        EXPECT_EQ(Columns(flow), Columns(expected));
    }
    // The change of ground reaches the record in memory only: the stored row still has its first
    // note, and saving it is left to the caller.
    EXPECT_EQ(QueryRows(Service().Catalogue().WorkConnection(), "SELECT Flow_Note FROM FinFlow", 1),
              std::vector<std::string>{"Оплата"});
}

TEST_F(FlowCardTest, ACancelRefusesTheFlowAndNoScriptAcceptsItBothWritingNothing) {
    const struct {
        const char* what;
        bool script;
        int32_t accepted;
    } cases[] = {{"a script that cancels", true, 0}, {"no script", false, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StartCard();
        // The script below is set in both rows; here CASPIN's procedure is replaced, so it is
        // never reached and its cancel cannot take effect.
        if (!c.script)
            Host().linker().HostModule("CASPIN").Replace<decl::caspin::f_CaspinDoc_PreTransScript_>(&NoScript);
        // Sets changed and refuse together: the refusal has to win, so the new ground must not
        // appear in the flow.
        Scripts().Write(498, [](decl::caspin::DocCard& card) {
            SetText(card, "DC_Fund", "Аванс");
            *card.changed = 1;
            *card.refuse = 1;
            return true;
        });
        FlowRecord flow = Flow(3, 2);
        const FlowRecord before = flow;
        EXPECT_EQ(Run(flow), c.accepted);
        EXPECT_EQ(Columns(flow), Columns(before));
        TearDown();
    }
}

// A 504 card never shows the counterparty an earlier card of a payee looked up.
TEST_F(FlowCardTest, TheCounterpartyOfAnEarlierFlowIsNotShownOnAFlowOfCode504) {
    StartCard();
    // Starts as a value no card gives, so the final check for an empty text also proves that the
    // script ran.
    std::string shown = "?";
    Scripts().Write(504, [&shown](decl::caspin::DocCard& card) {
        shown = static_cast<const char*>(host::PrePostingScripts::Entry(card, "DC_KAgCD")->value->storage);
        return true;
    });
    // This flow goes first and points at the seeded counterparty P-21; a code left over from it
    // would then show on the second card, whose flow has cntRcd 0.
    FlowRecord payee = Flow(1, 1);
    payee.cntRcd = 21;
    EXPECT_EQ(Run(payee), 1);
    FlowRecord other = Flow(1, 4);
    EXPECT_EQ(Run(other), 1);
    EXPECT_EQ(shown, "");
}

// The script sees the flow's user fields as stored and what it sets there is stored after it; a
// refused flow stores nothing, and a store that fails refuses the flow.
TEST_F(FlowCardTest, TheFlowsUserFieldsAreReadBeforeTheScriptAndSavedAfterIt) {
    // In the last row the table is missing, so the script sees an empty field, not the initial
    // "?": it still runs, and the refusal comes from the save after it.
    const struct {
        const char* what;
        bool refuse;
        bool storeFails;
        int32_t accepted;
        std::vector<std::string> stored;
        std::string seen;
    } cases[] = {
        {"a script that sets a field", false, false, 1, {"Рахунок"}, "Договір"},
        {"a script that cancels", true, false, 0, {"Договір"}, "Договір"},
        {"a store that fails", false, true, 0, {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StartCard();
        auto& db = Service().Catalogue().WorkConnection();
        // Record 9 has a field of the same name with another value, so a read that ignored the
        // record number could show the wrong text.
        db.Execute(
            "INSERT INTO UsrFldVal (UsrFld_Set, UsrFld_Rcd, UsrFld_Name, UsrFld_Val) VALUES "
            "('FinFlow', 8, 'Підстава', 'Договір'), ('FinFlow', 9, 'Підстава', 'Інша')");
        if (c.storeFails) db.Execute("DROP TABLE UsrFldVal");
        std::string seen = "?";
        Scripts().Write(498, [&](decl::caspin::DocCard& card) {
            // The name is looked up with count first because at throws for a missing key, which is
            // the case when the table was dropped.
            const auto& values = Host().userFields().Values("FinFlow");
            seen = values.count("Підстава") != 0 ? values.at("Підстава") : "";
            // The field is set even when the script then refuses, so the row that cancels proves
            // that the new value is dropped and not merely never given.
            Host().userFields().Set("FinFlow", "Підстава", "Рахунок");
            *card.refuse = c.refuse ? 1 : 0;
            return true;
        });
        FlowRecord flow = Flow(3, 2);
        EXPECT_EQ(Run(flow), c.accepted);
        EXPECT_EQ(seen, c.seen);
        // Without the table there is nothing to query, so the failed save is recognised by its
        // note, which must appear exactly once.
        if (!c.storeFails)
            EXPECT_EQ(QueryRows(db, "SELECT UsrFld_Val FROM UsrFldVal WHERE UsrFld_Rcd = 8", 1), c.stored);
        else
            EXPECT_EQ(CountNotes("CASPIN: the data set of document code 498 was not saved after its script"), 1);
        TearDown();
    }
}

}  // namespace
}  // namespace velta::test
