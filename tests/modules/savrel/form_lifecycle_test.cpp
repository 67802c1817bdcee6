// The commitment form's own steps around its pages: the user's script at the opening of a new
// commitment and at the end of a header change, the marks of the financial obligations, the closing,
// the attachments and user-field pages, the estimate link and the two check boxes.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "brisel/attachments.h"
#include "brisel/user_fields.h"
#include "caspin/pre_posting_scripts.h"
#include "core/linker.h"
#include "header_rules.h"
#include "legal_commitments/exports.h"
#include "savrel_fixture.h"
#include "system/system_layer.h"
#include "velta/abi/procs/caspin.h"
#include "velta/abi/procs/quentar.h"

namespace velta::test {
namespace {

namespace caspin = decl::caspin;
namespace sv = savrel;
constexpr int kMark = 32;
constexpr int kAttachAdd = 338;
constexpr int kEditValue = 317;
constexpr uint32_t kCounterpartyControl = 0x6000009;
constexpr uint32_t kDateControl = 0x6000003;

class FormLifecycleTest : public SavrelTest {
protected:
    // Commitment 100 in the editor of the routines' module, its card built.
    void Arrange() {
        StartRoutines();
        SeedCommitment();
        LoadCommitment();
        Call<sr::f_FillCard_>();
    }
    // The runs of the user's script as "stage/option", the script doing `also` besides.
    void RecordRuns(std::function<void(caspin::DocCard&)> also = nullptr) {
        Host().prePostingScripts().Write(35, [this, also](caspin::DocCard& card) {
            runs_.push_back(std::to_string(card.stage) + "/" + std::to_string(*card.option));
            if (also) also(card);
            return true;
        });
    }
    int Event(int event, intptr_t argument) { return Call<sr::f_FormEvent_>(event, argument); }
    size_t Redraws() { return CallsOf("window.RefreshForm(").size(); }
    std::vector<std::string> runs_;
};

TEST_F(FormLifecycleTest, AHeaderChangeEndsWithTheScriptAtStageTwoWhichMayRefuseIt) {
    struct Case {
        const char* name;
        uint32_t control;
        bool refused;
        const char* run;  // the script's run: stage and option byte (the control's low byte)
    };
    const Case cases[] = {
        {"the counterparty", kCounterpartyControl, false, "2/9"},
        {"any other control", kDateControl, false, "2/3"},
        {"refused", kDateControl, true, "2/3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Arrange();
        RecordRuns();
        if (c.refused) Host().prePostingScripts().RefuseAt(35, 2);
        EXPECT_EQ(Event(kEventFieldChanged, c.control), c.refused ? 1 : 0);
        EXPECT_EQ(runs_, std::vector<std::string>{c.run});
        EXPECT_EQ(Redraws(), c.refused ? 0u : 1u);  // the redraw ends only a change taken
        runs_.clear();
        TearDown();
    }
}

// The script hands the basis date back through sRub_DcDateTmp; what it wrote into sRub_DcDate
// itself does not stay.
TEST_F(FormLifecycleTest, TheBasisDateComesBackFromTheScriptsCopy) {
    const std::pair<const char*, uint16_t> cases[] = {{"sRub_DcDateTmp", Day(9, 3, 2026)},
                                                      {"sRub_DcDate", Day(1, 2, 2026)}};
    for (const auto& [field, kept] : cases) {
        SCOPED_TRACE(field);
        Arrange();
        ob::CommitmentHeader& h = *State().header;
        h.dcDate = Day(1, 2, 2026);
        const std::string name = field;
        RecordRuns([&h, name](caspin::DocCard&) {
            EXPECT_EQ(h.dcDateTmp, Day(1, 2, 2026));
            (name == "sRub_DcDate" ? h.dcDate : h.dcDateTmp) = Day(9, 3, 2026);
        });
        EXPECT_EQ(Event(kEventFieldChanged, kDateControl), 0);
        EXPECT_EQ(h.dcDate, kept);
        TearDown();
    }
}

// A basis document chosen while the type is 0, or announced by a running script, skips the basis
// document's own steps (its sum is not taken) and runs only the common end.
TEST_F(FormLifecycleTest, ABasisDocumentOfNoTypeOrSetByTheScriptOnlyRunsTheCommonEnd) {
    struct Case {
        const char* name;
        int type;
        bool byScript;
        int64_t sum;  // of the commitment afterwards, 10.00 before; the document's own is 25.00
        std::vector<std::string> runs;
    };
    const Case cases[] = {
        {"a contract chosen by the user", 9, false, 25, {"2/2"}},
        {"no type", 0, false, 10, {"2/2"}},
        {"a contract the script announced", 9, true, 10, {"2/3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Arrange();
        ob::CommitmentHeader& h = *State().header;
        h.dcTpNum = static_cast<int8_t>(c.type);
        h.dcSm = 10 * kMicro;
        h.dcSm0 = 25 * kMicro;
        // The window system hands the script's announcement to the handler while the script runs.
        RecordRuns([this, &c](caspin::DocCard&) {
            if (c.byScript) {
                EXPECT_EQ(Event(kEventFieldChanged, sv::kBasisControl), 0);
            }
        });
        EXPECT_EQ(Event(kEventFieldChanged, c.byScript ? kDateControl : sv::kBasisControl), 0);
        EXPECT_EQ(h.dcSm, c.sum * kMicro);
        EXPECT_EQ(runs_, c.runs);  // the announcement starts no script of its own
        runs_.clear();
        TearDown();
    }
}

TEST_F(FormLifecycleTest, TheMarkOfTheCurrentObligationToggles) {
    Arrange();
    SeedObligation(500, Day(2, 3, 2026), 1, {{600, 40, 100 * kMicro}});
    SeedObligation(501, Day(3, 3, 2026), 2, {{601, 41, 20 * kMicro}});
    ASSERT_EQ(Call<sr::f_Callback_>(int{decl::quentar::kPhaseLoad}, uint32_t{0}), 1);
    const std::pair<int, int> presses[] = {{kMark, 1}, {kEventToggleMark, 0}, {kMark, 1}};
    for (const auto& [event, marked] : presses) {
        SCOPED_TRACE(event);
        ASSERT_NE(Call<sr::f_FinRow_>(int32_t{501}), nullptr);  // the current row
        EXPECT_EQ(Event(event, 0), 0);
        EXPECT_EQ(Call<sr::f_FinRow_>(int32_t{501})->nstRd, marked);
        EXPECT_EQ(Call<decl::quentar::s_IsRecordMarked_>(uint32_t{1705}, int32_t{501}), marked);
    }
    EXPECT_EQ(Call<sr::f_FinRow_>(int32_t{500})->nstRd, 0);
    EXPECT_EQ(Call<decl::quentar::s_IsRecordMarked_>(uint32_t{1705}, int32_t{500}), 0);
    EXPECT_EQ(CallsOf("window.RefreshControl(0x9000002)").size(), 3u);
}

// The estimate combo shows the commitment's own link; a contract chosen for a commitment without
// one brings the contract's, which the save then writes for the commitment.
TEST_F(FormLifecycleTest, AContractBringsItsEstimateLinkToACommitmentWithoutOne) {
    struct Case {
        const char* name;
        const char* links;  // SmtLnk rows: kind, record, estimate
        int type;
        int32_t estimate;
        uint8_t changed;
    };
    const Case cases[] = {
        {"the commitment's own link", "(35, 100, 55), (3, 501, 77)", 9, 55, 0},
        {"the contract's", "(3, 501, 77)", 9, 77, 1},
        {"an invoice brings none", "(3, 501, 77)", 3, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Arrange();
        Database().Execute(std::string("INSERT INTO SmtLnk (SmtLnk_Kind, SmtLnk_Rcd, SmtLnk_Smt) VALUES ") + c.links);
        EXPECT_EQ(Event(kEventOpened, 0), 0);
        Call<sr::f_Editor_>()->changed = 0;
        ob::CommitmentHeader& h = *State().header;
        h.dcTpNum = static_cast<int8_t>(c.type);
        h.dcRcd = 501;
        EXPECT_EQ(Event(kEventFieldChanged, sv::kBasisControl), 0);
        EXPECT_EQ(Call<sr::f_SaveContext_>()->estimate, c.estimate);
        EXPECT_EQ(Call<sr::f_Editor_>()->changed, c.changed);
        EXPECT_EQ(CallsOf("KAVUNE.s_Cmb_ReadItemID_(100663552, 1)").size(), c.changed);
        Call<sr::f_Editor_>()->changed = 0;
        EXPECT_EQ(Event(kEventClosing, 0), 0);
        TearDown();
    }
}

// The closing closes the obligations list; a changed commitment keeps its attachments past it, for
// the save that follows.
TEST_F(FormLifecycleTest, TheClosingReleasesTheAttachmentsOnlyOfAnUnchangedCommitment) {
    for (const uint8_t changed : {0, 1}) {
        SCOPED_TRACE(static_cast<int>(changed));
        Arrange();
        SeedObligation(500, Day(2, 3, 2026), 1, {{600, 40, 100 * kMicro}});
        ASSERT_EQ(Call<sr::f_Callback_>(int{decl::quentar::kPhaseLoad}, uint32_t{0}), 1);
        EXPECT_EQ(Event(kEventOpened, 0), 0);
        EXPECT_EQ(Host().attachments().live(), 1);
        EXPECT_EQ(Call<sr::f_SaveContext_>()->attachOn, 1);
        EXPECT_NE(Call<sr::f_FinRow_>(int32_t{500}), nullptr);
        Call<sr::f_Editor_>()->changed = changed;
        EXPECT_EQ(Event(kEventClosing, 0), 0);
        EXPECT_EQ(Host().attachments().live(), changed);
        EXPECT_EQ(Call<sr::f_FinRow_>(int32_t{500}), nullptr);
        if (changed != 0) {
            Call<sr::f_Editor_>()->changed = 0;
            EXPECT_EQ(Event(kEventOpened, 0), 0);  // the next opening releases it
            EXPECT_EQ(Host().attachments().live(), 1);
            EXPECT_EQ(Event(kEventClosing, 0), 0);
        }
        EXPECT_EQ(Host().attachments().live(), 0);
        TearDown();
    }
}

// Opening a new commitment runs the script at stage 1: a refusal ends the opening, otherwise the
// commitment counts as changed (its save command is enabled).
class NewCommitmentScriptTest : public SavrelTest {};

TEST_F(NewCommitmentScriptTest, TheOpeningRunsTheScriptAtStageOne) {
    const std::pair<bool, const char*> cases[] = {{false, "KAVUNE.s_Mnu_ItemFlag_(4019, 316, 3, 0)"},
                                                  {true, "KAVUNE.s_Mnu_ItemFlag_(4019, 316, 3, 1)"}};
    for (const auto& [refused, saveItem] : cases) {
        SCOPED_TRACE(refused);
        StartSavrel();
        SeedCommitment();
        std::vector<std::string> runs;
        Host().prePostingScripts().Write(35, [&runs](caspin::DocCard& card) {
            runs.push_back(std::to_string(card.stage) + "/" + std::to_string(*card.option));
            return true;
        });
        if (refused) Host().prePostingScripts().RefuseAt(35, 1);
        Script().Press(kEventMenuStates).Press(kEventEsc);
        Call<decl::savrel::f_FinUob_InsDoc_>(nullptr, nullptr, nullptr, nullptr);
        EXPECT_FALSE(Host().windows().TakeScriptFailure());
        EXPECT_EQ(runs.front(), "1/1");
        const std::vector<std::string> items = CallsOf("KAVUNE.s_Mnu_ItemFlag_(4019, 316, 3");
        ASSERT_FALSE(items.empty());
        EXPECT_EQ(items.back(), saveItem);
        TearDown();
    }
}

// Commitment 100 edited in Savrel itself: the attachments and user-field pages, the estimate combo
// and the check boxes, each saved with the commitment.
class CommitmentPagesTest : public SavrelTest {
protected:
    void SetUp() override {
        StartSavrel();
        SeedCommitment();
        Database().Execute(
            "UPDATE RubRec SET RubRec_DcCd = 'Д-1', RubRec_DcTpNum = 9, RubRec_DcSm = 5800 WHERE RubRec_Rcd = 100;"
            "UPDATE RubD2 SET RubD_Nmr = 1");
    }
    int Edit() { return Call<decl::savrel::f_FinUob_EditDoc_>(int32_t{100}, nullptr, nullptr, nullptr, nullptr); }
};

TEST_F(CommitmentPagesTest, AnAttachmentAddedIsSavedWithTheCommitment) {
    Host().attachments().QueueFile("договор.pdf");
    Script().Page("attachments-page").Press(kAttachAdd).Press(kEventOk);
    EXPECT_EQ(Edit(), 1);
    EXPECT_FALSE(Host().windows().TakeScriptFailure());
    EXPECT_EQ(Rows("SELECT Attach_CdDoc, Attach_DocRcd, Attach_Name FROM DocAttach", 3),
              (std::vector<std::string>{"35|100|договор.pdf"}));
    EXPECT_EQ(Host().attachments().live(), 0);
}

// Without a current attachment only adding one applies; the page answers the refresh itself.
TEST_F(CommitmentPagesTest, OnTheAttachmentsGridTheMenuOffersItsOwnCommands) {
    Script().Page("attachments-page").Select("attachments", 1).Press(kEventMenuStates).Press(kEventEsc);
    Edit();
    EXPECT_FALSE(Host().windows().TakeScriptFailure());
    const std::vector<std::string> calls = CallsOf("KAVUNE.s_Mnu_ItemFlag_(");
    ASSERT_GE(calls.size(), 5u);
    EXPECT_EQ(
        std::vector<std::string>(calls.end() - 5, calls.end()),
        (std::vector<std::string>{"KAVUNE.s_Mnu_ItemFlag_(4018, 322, 3, 1)", "KAVUNE.s_Mnu_ItemFlag_(4018, 318, 3, 1)",
                                  "KAVUNE.s_Mnu_ItemFlag_(4018, 338, 3, 0)", "KAVUNE.s_Mnu_ItemFlag_(4018, 317, 16, 0)",
                                  "KAVUNE.s_Mnu_ItemFlag_(4018, 317, 3, 0)"}));
}

TEST_F(CommitmentPagesTest, WithoutTheAttachmentServiceThePageIsHidden) {
    Host().system().RemoveHostExport("brisel", "GetAttachInterface");
    Script().Page("attachments-page").Press(kEventEsc);
    Edit();
    EXPECT_TRUE(Host().windows().TakeScriptFailure());
    const auto notes = Host().transcript().Texts(host::Transcript::Kind::Note);
    EXPECT_NE(std::find(notes.begin(), notes.end(), "UI script: control attachments-page cannot be used"), notes.end());
}

TEST_F(CommitmentPagesTest, UserFieldsAreLinkedOnTheirPageAndSavedWithTheCommitment) {
    Host().userFields().QueueEdit("Договор", "Д-7");
    Script().Press(kEventBind).Page("user-fields-page").Press(kEditValue).Press(kEventRelease).Press(kEventOk);
    EXPECT_EQ(Edit(), 1);
    EXPECT_FALSE(Host().windows().TakeScriptFailure());
    EXPECT_EQ(CallsOf("BRISEL.s_UF_LinkEdit_(").size(), 1u);
    EXPECT_EQ(CallsOf("BRISEL.s_UF_UnlinkEdit_(").size(), 1u);
    EXPECT_EQ(Rows("SELECT UsrFld_Set, UsrFld_Rcd, UsrFld_Name, UsrFld_Val FROM UsrFldVal", 4),
              (std::vector<std::string>{"RubRec|100|Договор|Д-7"}));
}

// The check boxes change their fields through the window system's 60107: the procurement opens its
// code, the treasury's acceptance is bit 2 of the stored property mask.
TEST_F(CommitmentPagesTest, TheCheckBoxesChangeTheCommitment) {
    Script()
        .Check("procurement", true)
        .Expect("procurement-code", "enabled")
        .Type("procurement-code", "З-12")
        .Check("treasury", true)
        .Press(kEventOk);
    EXPECT_EQ(Edit(), 1);
    EXPECT_FALSE(Host().windows().TakeScriptFailure());
    EXPECT_EQ(Rows("SELECT RubRec_PrZkp, RubRec_CdZkp, RubRec_Vc FROM RubRec WHERE RubRec_Rcd = 100", 3),
              (std::vector<std::string>{"1|З-12|6"}));  // bit 1: its first line is no recall
}

}  // namespace
}  // namespace velta::test
