// The obligation form's combos whose items other modules keep: the counterparty's accounts, the
// base document of the obligation's type, the source of financing and the estimate link, each
// offered from the host's rows and picked in a headless run.
#include <functional>

#include "brasko_fixture.h"
#include "obligation_functions/exports.h"
#include "velta/abi/procs/kelvos.h"

namespace velta::test {
namespace {

using Steps = std::function<void(host::UiScript&)>;

// Opens obligation 7 in the form once per case, works one combo through a queued script, saves
// with OK and compares the stored columns. Each test seeds the rows its combo offers and resets
// the obligation before a case, because the previous case has saved its result. Run ties this
// together: it queues the steps, calls the editor and hands back the script's complaints, so a
// case can expect a failed pick and still check what was saved. Two tests replace another module's
// procedure with a recorder that leaves its argument in a global.
class FormCombosTest : public BraskoTest {
protected:
    void SetUp() override {
        Start();
        SeedCommitment();
        SeedObligation(7, Day(2, 3, 2026), 4, {{20, 40, 100 * kMicro}});
        // Two counterparties, so that a test can switch between them and tell their accounts and
        // documents apart.
        Database().Execute(
            "INSERT INTO PtnRk (Ptn_Rcd, Ptn_Type, Ptn_Cd, Ptn_CdOKPO) VALUES (8, 1, 'П-8', '11111111'), "
            "(9, 1, 'П-9', '22222222')");
    }
    int Edit() { return Call<brasko::f_RubFinEdtDoc_>(7, 0, uint8_t{1}, nullptr); }
    // Runs the form with the script, then OK; the UI script's failures of the run.
    std::vector<std::string> Run(const Steps& steps) {
        steps(Script());
        // Queued after the case's own steps, so each run ends by saving. A step that fails doesn't
        // stop the script, and the editor must still answer 1.
        Script().Press(kEventOk);
        // Cleared just before the call, so the notes and boxes read afterwards belong to this run
        // alone.
        Host().transcript().Clear();
        EXPECT_EQ(Edit(), 1);
        std::vector<std::string> failures;
        for (const std::string& note : Host().transcript().Texts(host::Transcript::Kind::Note))
            if (note.starts_with("UI script: ")) failures.push_back(note);
        // The failure is taken and dropped here, since its text has already been collected from
        // the notes.
        Host().windows().TakeScriptFailure();
        return failures;
    }
    // Reads a dictionary field's storage directly as a C string, so it suits text fields only, and
    // the name must exist because the result of Find is used unchecked. After a run it gives what
    // the form left in the field.
    std::string Text(const char* field) {
        return static_cast<const char*>(static_cast<MeroFD*>(Host().platform().dictionaries().Find(field))->storage);
    }
};

// Builds the one-element list that Run returns for a single failed step, with the same prefix that
// Run filters on.
std::vector<std::string> Failure(const std::string& why) { return {"UI script: " + why}; }

// Counterparty 8 keeps accounts 55 and 66, counterparty 9 account 77.
TEST_F(FormCombosTest, TheAccountComboOffersTheObligationsCounterpartysAccounts) {
    Database().Execute(
        "UPDATE RubFin SET RubFin_PtnRcd = 8; INSERT INTO ptnschk (ptn_rcd, PtnSch_Rcd, PtnSch_Nsc, PtnSch_Bnk) "
        "VALUES (8, 55, 'UA55', 4), (8, 66, 'UA66', 3), (9, 77, 'UA77', 5)");
    struct Case {
        const char* name;
        Steps script;
        const char* stored;  // RubFin_PtnRcd|RubFin_ShtRcd|RubFin_PtnAcc
        std::vector<std::string> failures;
    };
    // Picking looks for the item among those offered, so account 77 of counterparty 9 fails under
    // counterparty 8. Typing it raises no script failure, yet the saved record is 0 and the text
    // empty in both cases. Once the counterparty is changed to 9 before the pick, 77 is offered
    // and stored with its text.
    const Case cases[] = {
        {"an account of the counterparty picked", [](host::UiScript& s) { s.Pick("account", "55"); }, "8|55|UA55", {}},
        {"another counterparty's account not offered", [](host::UiScript& s) { s.Pick("account", "77"); }, "8|0|",
         Failure("combo account has no item 77")},
        {"another counterparty's account typed", [](host::UiScript& s) { s.Type("account", "77"); }, "8|0|", {}},
        // Showing the account never rewrites it; the save keeps an account of another
        // counterparty with the text it had, as for any obligation.
        {"the counterparty changed after the account",
         [](host::UiScript& s) { s.Pick("account", "66").Type("counterparty", "9"); },
         "9|66|",
         {}},
        {"the new counterparty's account",
         [](host::UiScript& s) { s.Type("counterparty", "9").Pick("account", "77"); },
         "9|77|UA77",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Returns to counterparty 8 without an account. The empty text is also why the case that
        // changes the counterparty last expects "9|66|" with nothing after the bar.
        Database().Execute("UPDATE RubFin SET RubFin_PtnRcd = 8, RubFin_ShtRcd = 0, RubFin_PtnAcc = ''");
        EXPECT_EQ(Run(c.script), c.failures);
        EXPECT_EQ(Rows("SELECT RubFin_PtnRcd, RubFin_ShtRcd, RubFin_PtnAcc FROM RubFin WHERE RubFin_Rcd = 7", 3),
                  std::vector<std::string>{c.stored});
    }
}

// Trade accounts 12 (counterparty 8, 20 February, 300.00) and 13 (counterparty 9, 25 February,
// 6000.00); the obligation's first line of 100.00 stands on commitment line 900 (rest 5000.00).
TEST_F(FormCombosTest, TheBaseDocumentComboOffersTheDocumentsOfTheObligationsType) {
    Database().Execute(
        "INSERT INTO SklAcc (SklAcc_Rcd, SklAcc_KAgRcd, SklAcc_Dt, SklAcc_Sm) VALUES (12, 8, '2026-02-20', 300), "
        "(13, 9, '2026-02-25', 6000)");
    SaveSettings({{"sRubNstRpFnSDc", 0x11, 1}});
    // The tail of a row without a base document: record 0 and, in both date columns, the same
    // empty date that the reset below writes.
    const std::string none = "|0|1876-12-31|1876-12-31";
    struct Case {
        const char* name;
        int type;  // at opening
        Steps script;
        std::string stored;  // RubFin_DcTpNum|RubFin_DcRcd|RubFin_RegDat|RubFin_RgDocDt
        const char* line;    // the first line's sum
        std::vector<std::string> failures;
        std::vector<std::string> boxes;
    };
    const Case cases[] = {
        {"an account picked", 3, [](host::UiScript& s) { s.Choose("base-document", 12); }, "3|12|2026-02-20|2026-02-20",
         "300.00"},
        {"an account above the line's rest", 3, [](host::UiScript& s) { s.Choose("base-document", 13); },
         "3|13|2026-02-25|2026-02-25", "5000.00"},
        {"the type chosen in the form", 0,
         [](host::UiScript& s) { s.Type("base-document-type", "3").Choose("base-document", 12); },
         "3|12|2026-02-20|2026-02-20", "300.00"},
        {"no type: the combo is hidden", 0, [](host::UiScript& s) { s.Choose("base-document", 12); }, "0" + none,
         "100.00", Failure("control base-document cannot be used")},
        {"the type cleared", 3,
         [](host::UiScript& s) {
             // The first choice works and sets the line to 300.00. Clearing the type then removes
             // the document and its dates but leaves that sum, and it hides the combo, so the
             // second choice fails.
             s.Choose("base-document", 12).Type("base-document-type", "0").Choose("base-document", 13);
         },
         "0" + none, "300.00", Failure("control base-document cannot be used")},
        {"a type without documents yet",
         9,
         [](host::UiScript& s) { s.Choose("base-document", 12); },
         "9" + none,
         "100.00",
         Failure("combo base-document opened no selection"),
         {"Внимание | Функционал в стадии разработки!"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Database().Execute(
            "UPDATE RubFKEK SET RubFKEK_RKRcd = 900, RubFKEK_Sm = 100; UPDATE RubFin SET "
            "RubFin_DcRcd = 0, RubFin_RegDat = '1876-12-31', RubFin_RgDocDt = '1876-12-31', "
            "RubFin_DcTpNum = " +
            std::to_string(c.type));
        EXPECT_EQ(Run(c.script), c.failures);
        // Run cleared the transcript before the call, so these are the boxes of this case. Only
        // the type without documents shows one.
        EXPECT_EQ(BoxTexts(), c.boxes);
        EXPECT_EQ(Rows("SELECT RubFin_DcTpNum, RubFin_DcRcd, RubFin_RegDat, RubFin_RgDocDt FROM RubFin", 4),
                  std::vector<std::string>{c.stored});
        EXPECT_EQ(Rows("SELECT RubFKEK_Sm FROM RubFKEK WHERE RubFKEK_FinRcd = 7", 1), std::vector<std::string>{c.line});
    }
}

// Gets one entry for each time the combo is attached, in order, so its length matters as much as
// its values.
std::vector<int> g_dateLimits;
// Takes the place of the procedure that fills the combo. It adds no items and keeps only the date
// limit, so its parameter list has to match the replaced one even though the rest is ignored.
void RecordDateLimit(uint32_t, uint32_t, int8_t*, int32_t*, int32_t, int32_t*, char*, uint16_t*, uint8_t*,
                     uint16_t dateLimit, MeroFD*) {
    g_dateLimits.push_back(dateLimit);
}

// The combo is attached again when the obligation's date changes: it offers the documents of the
// week before the new date, or of any date with the setting that lifts the limit.
TEST_F(FormCombosTest, TheBaseDocumentsOfferedFollowTheObligationsDate) {
    Host().linker().HostModule("Keltrin").Override<decl::keltrin::f_cmbAddItemRDFin_>(RecordDateLimit);
    // With a type set the combo is in use from the start, which gives the first recorded call.
    Database().Execute("UPDATE RubFin SET RubFin_DcTpNum = 3");
    struct Case {
        const char* name;
        int64_t noLimit;  // sRubNstN7DayLm
        std::vector<int> limits;
    };
    // Two entries are expected in both cases, one from opening and one from the date change. With
    // the limit on they are 2 March and 10 March; with it lifted the combo is still attached
    // twice, but with 0.
    const Case cases[] = {
        {"limited by the date", 0, {Day(2, 3, 2026), Day(10, 3, 2026)}},
        {"the limit lifted", 1, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the setting saved by the previous case and restores the date, which that case
        // left at 10 March. Without the reset, typing 10.03.2026 would change nothing.
        Database().Execute("DELETE FROM PrdDocUsr; UPDATE RubFin SET RubFin_Dt = '2026-03-02'");
        SaveSettings({{"sRubNstN7DayLm", 0x11, c.noLimit}});
        g_dateLimits.clear();
        EXPECT_TRUE(Run([](host::UiScript& s) { s.Type("date", "10.03.2026"); }).empty());
        EXPECT_EQ(g_dateLimits, c.limits);
    }
}

// Sources 1 and 2; an obligation without a source shows none, whatever the form showed before.
TEST_F(FormCombosTest, TheFinancingSourceComboShowsAndTakesASourceByItsCode) {
    Database().Execute(
        "INSERT INTO TUVELO (Tuvelo_Rcd, Tuvelo_Cd, Tuvelo_Nm) VALUES (1, '01', 'Общий фонд'), "
        "(2, '02', 'Специальный фонд')");
    struct Case {
        const char* name;
        int source;  // at opening
        Steps script;
        const char* stored;  // RubFin_IFNRcd
        const char* shown;   // sRubFin_IFNCd|sRubFin_IFNNM at closing
    };
    // The order helps: "no source" follows a case that left source 2 in the form's fields, so "|"
    // shows that they were emptied. A typed code is looked up like a picked one. An unknown code
    // replaces the stored source 1 with 0 instead of keeping it.
    const Case cases[] = {
        {"the obligation's source", 1, [](host::UiScript&) {}, "1", "01|Общий фонд"},
        {"another source picked", 1, [](host::UiScript& s) { s.Pick("financing-code", "02"); }, "2",
         "02|Специальный фонд"},
        {"no source", 0, [](host::UiScript&) {}, "0", "|"},
        {"a code typed", 0, [](host::UiScript& s) { s.Type("financing-code", "01"); }, "1", "01|Общий фонд"},
        {"an unknown code typed", 1, [](host::UiScript& s) { s.Type("financing-code", "99"); }, "0", "|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Database().Execute("UPDATE RubFin SET RubFin_IFNRcd = " + std::to_string(c.source));
        EXPECT_TRUE(Run(c.script).empty());
        EXPECT_EQ(Rows("SELECT RubFin_IFNRcd FROM RubFin WHERE RubFin_Rcd = 7", 1), std::vector<std::string>{c.stored});
        // Read after the form has closed, so it checks the fields the form last filled, apart from
        // the stored column.
        EXPECT_EQ(Text("sRubFin_IFNCd") + "|" + Text("sRubFin_IFNNM"), c.shown);
    }
}

int32_t g_savedEstimate;
// Stands in for the procedure that saves the link: it copies the estimate number out while the
// pointer is valid and answers 1 for success.
int SaveLink(decl::kelvos::KelvosLink* link, int) {
    g_savedEstimate = *link->estimate;
    return 1;
}

// Estimate records 17 and 18; the obligation's own link, else the legal commitment's, is shown and
// saved as the obligation's.
TEST_F(FormCombosTest, TheEstimateComboShowsTheObligationsLinkOrTheCommitments) {
    Host().linker().HostModule("KELVOS").Add<decl::kelvos::s_SaveKelvosLnkD_, &SaveLink>();
    Database().Execute("INSERT INTO SmtRec (SmtRec_Rcd) VALUES (17), (18)");
    struct Case {
        const char* name;
        const char* links;  // SmtLnk rows: kind, record, estimate
        Steps script;
        int32_t saved;  // 0: no link saved
        std::vector<std::string> failures;
    };
    // Kind 311 marks an obligation's link and 35 a commitment's. With both present, the
    // obligation's 17 wins over the commitment's 18. In the second case 17 belongs to obligation
    // 8, so 18 is taken over from commitment 100. In the third the link belongs to commitment 101
    // and nothing is found. Picking the unknown record 19 fails and keeps 17, whereas typing it
    // leaves no link.
    const Case cases[] = {
        {"the obligation's own link", "(311, 7, 17), (35, 100, 18)", [](host::UiScript&) {}, 17},
        {"the commitment's link taken over", "(35, 100, 18), (311, 8, 17)", [](host::UiScript&) {}, 18},
        {"no link", "(35, 101, 18)", [](host::UiScript&) {}, 0},
        {"another record picked", "(311, 7, 17)", [](host::UiScript& s) { s.Pick("estimate", "18"); }, 18},
        {"a record the register lacks", "(311, 7, 17)", [](host::UiScript& s) { s.Pick("estimate", "19"); }, 17,
         Failure("combo estimate has no item 19")},
        {"a record the register lacks typed", "(311, 7, 17)", [](host::UiScript& s) { s.Type("estimate", "19"); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Database().Execute(std::string("DELETE FROM SmtLnk; INSERT INTO SmtLnk (SmtLnk_Kind, SmtLnk_Rcd, SmtLnk_Smt) "
                                       "VALUES ") +
                           c.links);
        // Without this, a case that saves no link would see the number of the case before it.
        g_savedEstimate = 0;
        EXPECT_EQ(Run([&](host::UiScript& s) {
                      c.script(s);
                      s.Type("registration", "Р-7");  // a change, so that OK saves
                  }),
                  c.failures);
        EXPECT_EQ(g_savedEstimate, c.saved);
    }
}

}  // namespace
}  // namespace velta::test
