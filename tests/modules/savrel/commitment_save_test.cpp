// Saving a legal commitment from the editor: whole in one transaction, or only its descriptive
// columns once financial obligations rest on it.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "caspin/pre_posting_scripts.h"
#include "commitment_exchange.h"
#include "core/linker.h"
#include "savrel_fixture.h"
#include "velta/abi/procs/caspin.h"
#include "velta/abi/procs/maltorn_tables.h"
#include "velta/abi/procs/norgai.h"

namespace velta::test {
namespace {

namespace ob = obligations;
namespace caspin = decl::caspin;

// An answer of 0 means the lock was not granted, whatever record is asked for.
int RefuseLock(TableDescr*, int32_t, const char*, int) { return 0; }
// An answer of 0 reports the analytic breakdown as not stored, which has to undo the whole save.
uint8_t FailAnalytics(int16_t, int32_t, int32_t) { return 0; }

// There is no SetUp of its own here: each case calls Edit for a fresh host with commitment 100
// loaded, and AsNew turns that into an unsaved commitment where a case needs one.
class CommitmentSaveTest : public SavrelTest {
protected:
    // Commitment 100 in the editor with a new number and subject, on register day 70.
    void Edit() {
        StartRoutines();
        SeedCommitment();
        LoadCommitment();
        // The seeded record has neither number nor subject. Setting both after the load makes the
        // editor differ from the table, so a row reading Д-2 and Бумага can only come from the
        // save.
        std::snprintf(State().header->dcCd, sizeof State().header->dcCd, "Д-2");
        std::snprintf(State().header->predm, sizeof State().header->predm, "Бумага");
    }
    // A new commitment with no lines yet.
    void AsNew() {
        // Only the record and the lines are dropped. The number and subject typed by Edit stay in
        // the header, which is why a new commitment is expected as Д-2|Бумага.
        Service().Unposition(State().rubRecTable);
        *State().rubRec = {};
        Service().DeleteAll(State().lines);
        Call<sr::f_Editor_>()->isNew = 1;
    }
    int ScriptRuns() {
        const auto calls = Calls();
        return static_cast<int>(std::count_if(calls.begin(), calls.end(), [](const std::string& call) {
            return call.starts_with("CASPIN.f_CaspinDoc_RunPreTrScript_");
        }));
    }
};

// Each case compares the stored rows, the script runs, the editor's flags and the boxes after one
// call of f_Save_, so a refusal must leave the database as it was and the flags in a known state.
TEST_F(CommitmentSaveTest, ASaveStoresAllOrNothingAndOnlyTheDescriptionOnceObligationsRest) {
    using Texts = std::vector<std::string>;
    const Texts unchanged = {"100||"};
    struct Case {
        const char* name;
        std::function<void()> setup;  // after Edit, with the editor state
        int result;
        Texts rows;  // RubRec as Rcd|DcCd|Predm, a new one as its DcCd|Predm
        int scriptRuns;
        uint8_t savedOnce;
        uint8_t changed;
        Texts boxes;
    };
    // It refuses at stage 3 alone, so the refused cases also show that a save runs the script at
    // that stage.
    auto refusingScript = [this] {
        Host().prePostingScripts().Write(35, [](caspin::DocCard& card) {
            *card.refuse = card.stage == 3 ? 1 : 0;
            return true;
        });
    };
    // The flag savedOnce is set here beforehand. The 1 expected when the lock is refused is this
    // value left alone, not the sign of a save.
    auto restricted = [this] {
        Call<sr::f_Editor_>()->savedOnce = 1;
        SeedObligation(7, Day(2, 3, 2026), 1, {{20, 40, kMicro}});
    };
    const Texts noDay = {"Внимание! | Не указан день реестра. Юридическое обязательство не сохранено"};
    // A refusal by the script leaves the editor marked as changed, while the other failures leave
    // that flag at 0. A new commitment is listed without its record number, which is assigned
    // during the save.
    const Case cases[] = {
        {"an existing one saved", [] {}, 1, {"100|Д-2|Бумага"}, 1, 1, 0, {}},
        {"an existing one refused by its script", refusingScript, 0, unchanged, 1, 0, savrel::kChangedDocument, {}},
        {"a new one saved", [this] { AsNew(); }, 1, {"100||", "Д-2|Бумага"}, 1, 1, 0, {}},
        {"a new one refused by its script",
         [this, refusingScript] {
             AsNew();
             refusingScript();
         },
         0,
         unchanged,
         1,
         0,
         savrel::kChangedDocument,
         {}},
        {"a new one without a register day",
         [this] {
             AsNew();
             Service().Unposition(State().rubDTable);
         },
         0, unchanged, 0, 0, 0, noDay},
        {"a new one whose register day another station deleted",
         [this] {
             AsNew();
             // The row goes from the database while the editor's current record still holds day
             // 70. The save must therefore look the day up again instead of relying on the buffer.
             Database().Execute("DELETE FROM RubD2 WHERE RubD_Rcd = 70");
         },
         0, unchanged, 0, 0, 0, noDay},
        {"obligations rest on it", [restricted] { restricted(); }, 1, {"100|Д-2|Бумага"}, 0, 1, 0, {}},
        {"obligations rest on it, its lock refused",
         [this, restricted] {
             restricted();
             Host().linker().HostModule("MALTORN").Replace<decl::maltorn::s_LockRecordAbsPrm_>(RefuseLock);
         },
         0,
         unchanged,
         0,
         1,
         0,
         {}},
        {"a new one whose analytic breakdown is not stored",
         [this] {
             AsNew();
             // The expected script count of 0 shows that the breakdown is stored before the script
             // runs.
             Host().linker().HostModule("NORGAI").Replace<decl::norgai::f_SaveFinAnl_>(FailAnalytics);
         },
         0,
         unchanged,
         0,
         0,
         0,
         {"Ошибка | Изменения не сохранены."}},
        {"a save already running", [this] { Call<sr::f_Editor_>()->saving = 1; }, 0, unchanged, 0, 0, 0, {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        TearDown();
        // The order matters: Edit makes the host, the editor's flags are then zeroed, and only
        // after that does the setup set the ones its case needs.
        Edit();
        *Call<sr::f_Editor_>() = {};
        test.setup();
        Host().transcript().Clear();

        EXPECT_EQ(Call<sr::f_Save_>(), test.result);
        Texts rows = Rows("SELECT RubRec_DcCd, RubRec_Predm FROM RubRec WHERE RubRec_Rcd <> 100", 2);
        Texts stored = Rows("SELECT RubRec_Rcd, RubRec_DcCd, RubRec_Predm FROM RubRec WHERE RubRec_Rcd = 100", 3);
        stored.insert(stored.end(), rows.begin(), rows.end());
        EXPECT_EQ(stored, test.rows);
        EXPECT_EQ(Rows("SELECT RubKEK_Rcd FROM RubKEKV WHERE RubKEK_RecRcd = 100 ORDER BY 1", 1),
                  (Texts{"900", "901"}));
        EXPECT_EQ(ScriptRuns(), test.scriptRuns);
        const savrel::CommitmentEditor& editor = *Call<sr::f_Editor_>();
        EXPECT_EQ(editor.savedOnce, test.savedOnce);
        EXPECT_EQ(editor.changed, test.changed);
        // The flag is cleared however a save ends. A call that finds it already set leaves it
        // standing, since it belongs to the save in progress.
        EXPECT_EQ(editor.saving, test.name == std::string("a save already running") ? 1 : 0);
        EXPECT_EQ(BoxTexts(), test.boxes);
        EXPECT_EQ(Call<decl::maltorn::s_TestLockRecordAbsPrm_>(&ob::g_rubRecTable, 100, "test", 0), 0);
    }
}

}  // namespace
}  // namespace velta::test
