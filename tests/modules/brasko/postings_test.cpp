// The postings of a financial obligation: PELDOR's typical-operation editor from the form and from
// the save, the posting parameters the save hands over, and the organisation's accounts.
#include "peldor/postings.h"
#include "brasko_fixture.h"
#include "core/loader.h"
#include "platform/dictionary_registry.h"
#include "quentar/posting_fields.h"
#include "refused_writes.h"
#include "velta/abi/procs/quentar.h"

namespace velta::test {
namespace {

constexpr int kPostingsCommand = 274;

class PostingsTest : public BraskoTest {
protected:
    void SetUp() override {
        Start();
        SeedCommitment();
        SeedObligation(7, Day(2, 3, 2026), 4, {{20, 40, 100 * kMicro}, {22, 41, 50 * kMicro}});
        Database().Execute("UPDATE RubFin SET RubFin_PtnRcd = 33, RubFin_RcdTo = 12 WHERE RubFin_Rcd = 7");
        EditablePostings("1");
    }
    // JORVAL's word on whether documents' postings may be edited; null for none.
    void EditablePostings(const char* value) {
        Database().Execute("DELETE FROM CrtParm WHERE CrtParm_Id = 'SsuPostingsEditable'");
        if (value != nullptr)
            Database().Execute(std::string("INSERT INTO CrtParm (CrtParm_Id, CrtParm_Val) VALUES "
                                           "('SsuPostingsEditable', '") +
                               value + "')");
    }
    // Edits obligation 7: the postings command, then OK.
    int EditWithPostings() {
        Host().transcript().Clear();
        Script().Press(kPostingsCommand).Press(kEventOk).Press(kEventOk);
        const int answer = Call<brasko::f_RubFinEdtDoc_>(7, 0, uint8_t{1}, nullptr);
        Script().Clear();
        return answer;
    }
    int Insert() {
        Host().transcript().Clear();
        ScriptObligation("", "10.00");
        const int answer = Call<brasko::f_RubFinInsDoc_>(100, uint8_t{1}, nullptr, nullptr);
        Script().Clear();
        return answer;
    }
    std::vector<std::string> PeldorCalls(const std::string& prefix = "") const {
        std::vector<std::string> calls;
        for (const std::string& call : Calls())
            if (call.rfind("PELDOR." + prefix, 0) == 0 && call.find("GetDocStt") == std::string::npos)
                calls.push_back(call.substr(7));
        return calls;
    }
    std::string EditorCall(int flags) const {
        return "f_Entry_EditOpr_(" + std::to_string(flags) + ", 311, \"Р-7\", " + std::to_string(Day(2, 3, 2026)) +
               ", 0, 0, null, FINOB_KEKVSM, null, 1, ptr, null, 7, 0)";
    }
    std::string Account(const char* name) {
        FdHead* field = Host().platform().dictionaries().Find(name);
        return field != nullptr ? static_cast<const char*>(static_cast<MeroFD*>(field)->storage) : "?";
    }
};

// Flags 3, or 0 for a document posted in full; the save's refresh adds 32.
TEST_F(PostingsTest, TheEditorGetsItsFourteenArgumentsFromTheFormAndTheSave) {
    struct Case {
        bool posted;
        int flags;
    };
    for (const Case& c : {Case{false, 3}, Case{true, 0}}) {
        SCOPED_TRACE(c.flags);
        if (c.posted) {
            int64_t bookValue = 1;
            MeroFD book;
            book.name = "lPlsBook";
            book.type = kTypeSum;
            book.storage = &bookValue;
            const uint32_t handle = Call<decl::peldor::f_StartEntTrans_>(&book);
            Call<decl::peldor::f_Entry_LoadDocTail_>(handle, CEntDocTail(7, 311), nullptr);
            ASSERT_EQ(Call<decl::peldor::f_CommitEntTrans_>(handle), 1);
        }
        EXPECT_EQ(EditWithPostings(), 1);
        EXPECT_EQ(PeldorCalls("f_Entry_"),
                  // The command saves the obligation before its editor opens, and OK saves it again.
                  (std::vector<std::string>{
                      "f_Entry_Load_(311, 7, 0, 0)", "f_Entry_ChangeDoc_(1)", "f_Entry_SaveParm_(ptr)",
                      EditorCall(c.flags + 32), "f_Entry_SaveParm_(ptr)", "f_Entry_ChangeDoc_(0)",
                      "f_Entry_Load_(311, 7, 0, 0)", EditorCall(c.flags), "f_Entry_ChangeDoc_(1)",
                      "f_Entry_SaveParm_(ptr)", EditorCall(c.flags + 32), "f_Entry_SaveParm_(ptr)",
                      "f_Entry_ChangeDoc_(0)", "f_Entry_ClearPrwFull_(0, 0, 0, 1, 1, 0)", "f_Entry_DelAllTO_()"}));
    }
}

TEST_F(PostingsTest, TheSaveHandsPeldorThePostingParameters) {
    Host().systemInfo().nationalCurrency = 4;
    ASSERT_EQ(EditWithPostings(), 1);
    EXPECT_EQ(SavedPostingParams(), "311|7|Р-7|" + std::to_string(Day(2, 3, 2026)) +
                                        "|4|sFinRstSmSh=" + std::to_string(150 * kMicro) + "|12|0:0|2:33|" +
                                        std::to_string(Host().systemInfo().firm));
}

// The command saves the obligation first and opens the editor only where the accounting lets
// postings be edited; an obligation that cannot be saved opens none.
TEST_F(PostingsTest, ThePostingsCommandSavesFirstAndNeedsEditablePostings) {
    struct Case {
        const char* name;
        const char* editable;
        bool savable;
        size_t editors;
        std::string stored;
    };
    const Case cases[] = {
        {"editable", "1", true, 1, "Р-8"},
        {"not editable", "0", true, 0, "Р-8"},
        {"no word from the accounting", nullptr, true, 0, "Р-8"},
        {"cannot be saved", "1", false, 0, "Р-7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        EditablePostings(c.editable);
        Host().transcript().Clear();
        Script().Type("registration", "Р-8");
        if (!c.savable) RefuseWrites(Database(), "RubFin", "UPDATE");
        Script().Press(kPostingsCommand).Press(kEventEsc);
        if (!c.savable) Script().Answer(kEventNo);
        Call<brasko::f_RubFinEdtDoc_>(7, 0, uint8_t{1}, nullptr);
        Script().Clear();
        EXPECT_EQ(CountCalls("PELDOR.f_Entry_EditOpr_(3, 311, \"Р-8\", " + std::to_string(Day(2, 3, 2026)) +
                             ", 0, 0, null, FINOB_KEKVSM, null, 1, ptr, null, 7, 0)"),
                  c.editors);
        EXPECT_EQ(Rows("SELECT RubFin_RegNum FROM RubFin WHERE RubFin_Rcd = 7", 1), std::vector<std::string>{c.stored});
    }
}

// An answer of 2 from the form's editor stays: the save's refresh answering 1 does not hide it.
TEST_F(PostingsTest, RewrittenPostingsMakeTheEditorRunAnswerTwo) {
    Host().postings().ScriptEditor({2, 1});
    EXPECT_EQ(EditWithPostings(), 2);
    Host().postings().ScriptEditor({1, 1});
    EXPECT_EQ(EditWithPostings(), 1);
    Host().postings().ScriptEditor({2});
    EXPECT_EQ(Insert(), 2);
}

// A new obligation is not stored: its postings are cleared at load and the command opens no
// editor, but the organisation's accounts are still read. Without sRubNstRdDt it opens on the
// server's date.
TEST_F(PostingsTest, ANewObligationOpensNoEditorAndTakesTheServersDate) {
    Host().transcript().Clear();
    Script().Press(kPostingsCommand).Press(kEventEsc);
    EXPECT_EQ(Call<brasko::f_RubFinInsDoc_>(100, uint8_t{1}, nullptr, nullptr), 0);
    Script().Clear();
    const std::string cleared = "f_Entry_ClearPrwFull_(0, 0, 0, 1, 1, 0)";
    EXPECT_EQ(PeldorCalls("f_Entry_"), (std::vector<std::string>{cleared, cleared, "f_Entry_DelAllTO_()"}));
    EXPECT_EQ(CountCalls("MALTORN.s_GetSrvDateTime_(0)"), 1u);

    ASSERT_EQ(Insert(), 1);
    EXPECT_EQ(Rows("SELECT RubFin_Dt = date('now') FROM RubFin WHERE RubFin_Rcd <> 7", 1),
              (std::vector<std::string>{"1"}));
}

// SCH and SCH_ZBL come from the organisation's parameters through the chart of accounts; an
// organisation without them leaves both empty, never the previous organisation's.
TEST_F(PostingsTest, TheAccountsAreTheObligationsOrganisations) {
    Database().Execute(
        "INSERT INTO SOuParam (OuParm_Ou, OuParm_Id, OuParm_Val) VALUES (5, 'X60_Sch', '11'), (5, 'X60_SchZab', "
        "'12');"
        "INSERT INTO Pls (Pls_Rcd, Pls_Cd) VALUES (11, '2211'), (12, '6211')");
    EditWithPostings();
    EXPECT_EQ(Account("SCH"), "2211");
    EXPECT_EQ(Account("SCH_ZBL"), "6211");
    // Read at load, by the save before the command's editor and by the save at OK.
    EXPECT_EQ(CountCalls("JORVAL.f_Pls_Read_(ptr, SCH, 0, 1, 0, 0, 0, 0)"), 3u);

    Database().Execute("UPDATE RubD2 SET RubD_OuRcd = 6");
    EditWithPostings();
    EXPECT_EQ(Account("SCH"), "");
    EXPECT_EQ(Account("SCH_ZBL"), "");
}

// The posting templates' fields come from the field dictionary file; a file that cannot be read
// is noted, answered 0 and leaves the section empty.
TEST_F(PostingsTest, TheFieldDictionaryIsLoadedIntoItsSection) {
    namespace quentar = decl::quentar;
    const int section = Call<quentar::s_PrgSet_AddFldSectionSpr_>(9986, 1);
    ASSERT_EQ(Call<quentar::s_PrgSet_LoadFldPic_>(section, "FIN\\_FNO_PRFD.PIC", 0, 1), 1);
    const std::vector<std::string>& fields = Host().postingFields().Section(section);
    ASSERT_EQ(fields.size(), 17u);
    EXPECT_EQ(fields.front(), "FINOB_RCD");
    EXPECT_EQ(fields.back(), "SCH_ZBL");

    const int other = Call<quentar::s_PrgSet_AddFldSectionSpr_>(9986, 1);
    EXPECT_EQ(Call<quentar::s_PrgSet_LoadFldPic_>(other, "FIN\\_NONE.PIC", 0, 1), 0);
    EXPECT_TRUE(Host().postingFields().Section(other).empty());
    const auto notes = Host().transcript().Texts(host::Transcript::Kind::Note);
    EXPECT_NE(std::find(notes.begin(), notes.end(), "field dictionary FIN\\_NONE.PIC cannot be read"), notes.end());
}

class PostingsDebugTest : public PostingsTest {
protected:
    void Configure(host::HostConfig& config) override { config.debug = true; }
};

// In debug mode each resource run is counted as a pair; runs from the postings command, the
// pre-posting script and the postings of the two saves (before the command's editor and at OK) end
// before the module unloads, so its exit checks report nothing.
TEST_F(PostingsDebugTest, NoExitReportAtUnload) {
    ASSERT_EQ(EditWithPostings(), 1);
    EXPECT_EQ(CountCalls("QUENTAR.s_PrgResSTS_RunInit_(ptr, ptr)"), 5u);
    EXPECT_EQ(CountCalls("QUENTAR.s_PrgResSTS_RunTerm_()"), 5u);
    Host().loader().Unload("Brasko");
    EXPECT_TRUE(Boxes().empty()) << Boxes()[0].text;
}

}  // namespace
}  // namespace velta::test
