// The postings of a legal commitment: PELDOR's typical-operation editor from the save, the form's
// command and another module, the posting parameters handed over, and the organisation's accounts.
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "core/linker.h"
#include "legal_commitments/exports.h"
#include "platform/dictionary_registry.h"
#include "savrel_fixture.h"
#include "velta/abi/procs/lantem.h"

namespace velta::test {
namespace {

constexpr int kPostingsCommand = 274;

uint32_t AllActions(int16_t) { return 0; }

class CommitmentPostingsTest : public SavrelTest {
protected:
    // Commitment 100 of register day 70 (organisation 5), counterparty 33, typical operation 12, and
    // commitment 101 of the same day; routines: commitment 100 current in the editor.
    void Arrange(bool product = false) {
        if (product)
            StartSavrel();
        else
            StartRoutines();
        Host().linker().HostModule("LANTEM").Replace<decl::lantem::s_GetAccOuAct_>(&AllActions);
        SeedCommitment();
        Database().Execute(
            "UPDATE RubRec SET RubRec_CdDoc = 35, RubRec_DcCd = 'Д-1', RubRec_DcSm = 5800, RubRec_KAgRcd = 33, "
            "RubRec_RcdTo = 12, RubRec_Predm = 'Бумага' WHERE RubRec_Rcd = 100;"
            "INSERT INTO RubRec (RubRec_Rcd, RubRec_DRcd, RubRec_RcdOU, RubRec_DcCd, RubRec_CdDoc) "
            "VALUES (101, 70, 5, 'Р-5', 35);"
            "INSERT INTO SOuParam (OuParm_Ou, OuParm_Id, OuParm_Val) VALUES (5, 'X60_Sch', '11'), "
            "(5, 'X60_SchZab', '12');"
            "INSERT INTO Pls (Pls_Rcd, Pls_Cd) VALUES (11, '2211'), (12, '6211');"
            "INSERT INTO CrtParm (CrtParm_Id, CrtParm_Val) VALUES ('SsuPostingsEditable', '1')");
        if (!product) LoadCommitment();
        Host().transcript().Clear();
    }
    std::string EditorCall(int flags) const {
        return "f_Entry_EditOpr_(" + std::to_string(flags) + ", 35, \"Д-1\", " + std::to_string(Day(1, 3, 2026)) +
               ", 0, 0, null, RubRec_DcSm, \"Бумага\", 2, ptr, null, 100, 0)";
    }
    std::string Account(const char* name) {
        FdHead* field = Host().platform().dictionaries().Find(name);
        return field != nullptr ? static_cast<const char*>(static_cast<MeroFD*>(field)->storage) : "?";
    }
};

// Flags 3, or 0 for a commitment posted in full; the save's refresh adds 32. A commitment that is
// not stored opens no editor.
TEST_F(CommitmentPostingsTest, TheEditorGetsItsFlagsFromThePostingStateAndTheSave) {
    Arrange();
    struct Case {
        int state;
        uint8_t fromSave;
        int flags;
    };
    for (const Case& c : {Case{0, 0, 3}, Case{0, 1, 35}, Case{1, 0, 3}, Case{2, 0, 0}, Case{2, 1, 32}}) {
        SCOPED_TRACE(std::to_string(c.state) + "/" + std::to_string(c.fromSave));
        Host().postings().SetDocState(35, 100, c.state);
        Host().transcript().Clear();
        Call<sr::f_EditPostings_>(c.fromSave);
        EXPECT_EQ(PeldorCalls(), (std::vector<std::string>{EditorCall(c.flags), "f_Entry_DelAllTO_()"}));
    }
    State().rubRec->rcd = 555;
    Host().transcript().Clear();
    Call<sr::f_EditPostings_>(uint8_t{1});
    EXPECT_TRUE(PeldorCalls().empty());
}

// Any answer marks the commitment changed; only 2 marks its postings changed, and for the rest of
// the run, so the caller re-reads them.
TEST_F(CommitmentPostingsTest, TheEditorsAnswersMarkTheCommitmentAndItsPostings) {
    Arrange();
    struct Case {
        std::deque<int> answers;
        uint8_t changed;
        uint8_t postChanged;
    };
    const Case cases[] = {{{0}, 0, 0}, {{1}, 1, 0}, {{2}, 1, 1}, {{2, 1}, 1, 1}, {{1, 0, 2}, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answers.size());
        Call<sr::f_Editor_>()->changed = 0;
        Call<sr::f_Run_>()->postChanged = 0;
        Host().postings().ScriptEditor(c.answers);
        for (size_t i = 0; i < c.answers.size(); ++i) Call<sr::f_EditPostings_>(uint8_t{0});
        EXPECT_EQ(Call<sr::f_Editor_>()->changed, c.changed);
        EXPECT_EQ(Call<sr::f_Run_>()->postChanged, c.postChanged);
    }
}

// The parameters are stored before and after the refresh; while the form's command runs the
// editor, the save runs none and leaves the postings change to the command.
TEST_F(CommitmentPostingsTest, SavingTheParametersRefreshesThePostingsUnlessTheFormsCommandRuns) {
    Arrange();
    struct Case {
        uint8_t editing;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {0,
         {"f_Entry_ChangeDoc_(1)", "f_Entry_SaveParm_(ptr)", EditorCall(35), "f_Entry_DelAllTO_()",
          "f_Entry_SaveParm_(ptr)", "f_Entry_ChangeDoc_(0)"}},
        {1, {"f_Entry_SaveParm_(ptr)", "f_Entry_SaveParm_(ptr)", "f_Entry_ChangeDoc_(0)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int{c.editing});
        *Call<sr::f_PrwEditing_>() = c.editing;
        Host().transcript().Clear();
        Call<sr::f_SavePostings_>();
        EXPECT_EQ(PeldorCalls(), c.calls);
    }
}

TEST_F(CommitmentPostingsTest, TheSaveHandsPeldorThePostingParameters) {
    Arrange();
    Host().systemInfo().nationalCurrency = 4;
    Call<sr::f_SavePostings_>();
    EXPECT_EQ(SavedPostingParams(), "35|100|Д-1|" + std::to_string(Day(1, 3, 2026)) +
                                        "|4|RubRec_DcSm=" + std::to_string(5800 * kMicro) + "|12|0:0|2:33|" +
                                        std::to_string(Host().systemInfo().firm));
    EXPECT_EQ(Host().postings().savedParams()->note, "Бумага");
}

// Another module has a commitment's postings brought up to date by its id, whatever commitment the
// record buffer holds (one of the same register day here); the buffer stays as it was, and an id no
// commitment has writes nothing.
TEST_F(CommitmentPostingsTest, AnotherModuleRefreshesACommitmentByItsIdAndKeepsTheRecordBuffer) {
    struct Case {
        int32_t id;
        std::string params;  // the start of the parameters saved
    };
    for (const Case& c : {Case{100, "35|100|Д-1|"}, Case{555, "none"}}) {
        SCOPED_TRACE(c.id);
        TearDown();
        Arrange();
        State().rubRec->rcd = 101;
        Service().SelectIndex(State().rubRecTable, 2);
        ASSERT_EQ(Service().GetKey(State().rubRecTable), 1);
        Host().transcript().Clear();
        Call<sr::f_SaveRubPrwExt_>(c.id);
        EXPECT_EQ(SavedPostingParams().substr(0, c.params.size()), c.params);
        if (c.params == "none") {
            EXPECT_TRUE(PeldorCalls().empty());
        }
        EXPECT_EQ(State().rubRec->rcd, 101);
        EXPECT_STREQ(State().rubRec->dcCd, "Р-5");
    }
}

// SCH and SCH_ZBL come from the parameters of the organisation of the commitment's register day,
// through the module's export; an organisation without them leaves both empty, never the previous
// commitment's accounts.
TEST_F(CommitmentPostingsTest, TheAccountsAreThoseOfTheCommitmentsOrganisation) {
    Arrange(true);
    Call<decl::savrel::f_SaveRubPrwExt_>(100);
    EXPECT_EQ(Account("SCH"), "2211");
    EXPECT_EQ(Account("SCH_ZBL"), "6211");

    Database().Execute("UPDATE RubD2 SET RubD_OuRcd = 6");
    Call<decl::savrel::f_SaveRubPrwExt_>(100);
    EXPECT_EQ(Account("SCH"), "");
    EXPECT_EQ(Account("SCH_ZBL"), "");
}

// The form's command saves the commitment and opens its editor only where the accounting lets
// postings be edited (elsewhere the menu disables it); postings rewritten there stay changed through
// the save at OK, so the run answers 2.
TEST_F(CommitmentPostingsTest, ThePostingsCommandSavesFirstAndItsRewrittenPostingsMakeTheRunAnswerTwo) {
    struct Case {
        const char* name;
        const char* editable;
        std::deque<int> answers;  // the save's refresh, the command's editor, the save at OK
        int result;
        size_t commandEditors;
        size_t saves;
    };
    const Case cases[] = {
        {"rewritten by the command, changed at OK", "1", {0, 2, 1}, 2, 1, 2},
        {"changed only", "1", {1, 1, 1}, 1, 1, 2},
        {"postings not editable", "0", {1}, 1, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        Arrange(true);
        Database().Execute(std::string("UPDATE CrtParm SET CrtParm_Val = '") + c.editable +
                           "' WHERE CrtParm_Id = 'SsuPostingsEditable'");
        Host().postings().ScriptEditor(c.answers);
        if (c.commandEditors != 0)
            Script().Press(kPostingsCommand);
        else
            Script().Expect("postings", "disabled");
        Script().Press(kEventOk);
        EXPECT_EQ(Call<decl::savrel::f_FinUob_EditDoc_>(100, nullptr, nullptr, nullptr, nullptr), c.result);
        Script().Clear();
        EXPECT_FALSE(Host().windows().TakeScriptFailure());
        EXPECT_EQ(CountCalls("PELDOR." + EditorCall(3)), c.commandEditors);
        EXPECT_EQ(CountCalls("PELDOR." + EditorCall(35)), c.saves);
        EXPECT_EQ(CountCalls("PELDOR.f_Entry_Load_(35, 100, 0, 0)"), 1 + c.commandEditors);
    }
}

}  // namespace
}  // namespace velta::test
