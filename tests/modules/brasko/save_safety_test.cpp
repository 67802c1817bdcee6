// An obligation is stored whole or not at all, the answer says which, and the checks that guard
// the save see what other stations saved.
#include "brasko_fixture.h"
#include "child_process.h"
#include "core/linker.h"
#include "storage/write_faults.h"
#include "velta/abi/procs/caspin.h"

namespace velta::test {
namespace {
constexpr int kStageSave = 3;
const std::string kUnreadable =
    "Внимание! | Не удалось прочитать юридическое обязательство финансового обязательства.\r\nСохранение невозможно!";
const std::string kNotSaved = "Внимание! | Ошибка записи в базу данных.\r\nФинансовое обязательство не сохранено!";
const std::string kLeaveUnsaved = "Внимание | Сохранить изменения?";

// A new obligation of commitment 100 with one line of the commitment's line 900; when the save
// is refused the editor stays open and is left without saving.
void ScriptNewObligation(host::UiScript& script, const char* sum) {
    script.Type("date", "02.03.2026").Type("registration", "ДР-1").Press(kEventInsertRequest);
    script.Type("line", "2210").Type("sum", sum).Press(kEventOk);
    script.Press(kEventOk).Answer(kEventNo).Press(kEventEsc);
}

// The write of the save, counted from the start of the save phase, that is to fail.
sqlite3* g_faultDatabase = nullptr;
int g_faultWrite = 0;

// The pre-posting script runs as the save phase starts, just before the save's writes.
int ArmAtTheSave(decl::caspin::DocCard* card, decl::caspin::DocPresent, decl::caspin::DocPresent) {
    if (card->stage == kStageSave) storage::FailWriteAt(g_faultDatabase, g_faultWrite);
    return 1;
}

class SaveSafetyTest : public BraskoTest {
protected:
    void SetUp() override {
        Start();
        SeedCommitment();
        g_faultDatabase = Database().Handle();
        g_faultWrite = 0;
        Host().linker().HostModule("CASPIN").Replace<decl::caspin::f_CaspinDoc_RunPreTrScript_>(ArmAtTheSave);
    }
    void TearDown() override {
        storage::FailWriteAt(nullptr, 0);
        BraskoTest::TearDown();
    }

    // Every row of both tables, so a partial write shows.
    std::vector<std::string> Stored() {
        std::vector<std::string> rows = Rows("SELECT RubFin_Rcd, RubFin_RegNum FROM RubFin ORDER BY RubFin_Rcd", 2);
        for (const std::string& line :
             Rows("SELECT RubFKEK_Rcd, RubFKEK_FinRcd, RubFKEK_Sm FROM RubFKEK ORDER BY RubFKEK_Rcd", 3))
            rows.push_back(line);
        return rows;
    }
    std::string InjectedFault() {
        for (const std::string& note : Host().transcript().Texts(host::Transcript::Kind::Note))
            if (note.find("database or disk is full") != std::string::npos) return note;
        return "";
    }
    // The error report's texts without its source position.
    std::vector<std::string> BoxesWithoutOwner() const {
        std::vector<std::string> texts = BoxTexts();
        for (std::string& text : texts) text = text.substr(0, text.find("\n\nOwner: "));
        return texts;
    }
    int Insert() {
        const int answer = Call<brasko::f_RubFinInsDoc_>(100, uint8_t{1}, nullptr, nullptr);
        Script().Clear();
        return answer;
    }
};

// Obligation 7 with lines 20 and 21 is edited; each write of its save fails in turn.
TEST_F(SaveSafetyTest, AFailureAtAnyWriteOfAnEditStoresNothingAndAnswersNotSaved) {
    SeedObligation(7, Day(2, 3, 2026), 4, {{20, 40, 100 * kMicro}, {21, 41, 30 * kMicro}});
    const std::vector<std::string> before = Stored();
    const std::string lineReport = "FIN | Ошибка вставки записи в RubFKEK, функция _SaveDoc";
    struct Case {
        int write;
        const char* failing;  // the engine's note names the write
        std::vector<std::string> boxes;
    };
    const Case cases[] = {
        {1, "Update RubFin: database or disk is full in: UPDATE", {kNotSaved, kLeaveUnsaved}},
        {2, "DeleteAll RubFKEK: database or disk is full in: DELETE", {kNotSaved, kLeaveUnsaved}},
        {3, "s_InsertRecordPrm_ RubFKEK: database or disk is full in: UPDATE", {lineReport, kNotSaved, kLeaveUnsaved}},
        {4, "s_InsertRecordPrm_ RubFKEK: database or disk is full in: INSERT", {lineReport, kNotSaved, kLeaveUnsaved}},
        {5, "Insert RubFKEK: database or disk is full in: INSERT", {lineReport, kNotSaved, kLeaveUnsaved}},
        {6, "s_InsertRecordPrm_ RubFKEK: database or disk is full in: UPDATE", {lineReport, kNotSaved, kLeaveUnsaved}},
        {7, "Insert RubFKEK: database or disk is full in: INSERT", {lineReport, kNotSaved, kLeaveUnsaved}},
        {8, "NORGAI f_SaveFinAnl_: database or disk is full in: DELETE", {kNotSaved, kLeaveUnsaved}},
        {9, "NORGAI f_SaveFinAnl_: database or disk is full in: INSERT", {kNotSaved, kLeaveUnsaved}},
        // The line numbers' block gives back the number it did not hand out, before the commit.
        {10, "CommitTrans RubFin: database or disk is full in: UPDATE", {kNotSaved, kLeaveUnsaved}},
        {11, "CommitTrans RubFin: database or disk is full in: COMMIT", {kNotSaved, kLeaveUnsaved}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.write);
        Host().transcript().Clear();
        Script().Type("registration", "Новый").Press(kEventOk).Answer(kEventNo).Press(kEventEsc);
        g_faultWrite = c.write;
        EXPECT_EQ(Call<brasko::f_RubFinEdtDoc_>(7, 0, uint8_t{1}, nullptr), 0);
        EXPECT_NE(InjectedFault().find(c.failing), std::string::npos) << InjectedFault();
        EXPECT_EQ(Stored(), before);
        EXPECT_EQ(Database().TransactionDepth(), 0u);
        EXPECT_EQ(BoxesWithoutOwner(), c.boxes);
        // No save is audited; each run is, as opened and as closed unsaved.
        std::vector<std::string> audited;
        for (const Case* run = cases; run <= &c; ++run) {
            audited.push_back("28 401 7 Реест обязательств");
            audited.push_back("27 401 7 Финансовое обязательство №4 Дата: 02.03.2026");
        }
        EXPECT_EQ(Audit(), audited);
        EXPECT_FALSE(Host().windows().TakeScriptFailure());
    }
    // Nothing of the failures stays behind: the same station then saves, whole.
    g_faultWrite = 0;
    Script().Type("registration", "Новый").Press(kEventOk);
    EXPECT_EQ(Call<brasko::f_RubFinEdtDoc_>(7, 0, uint8_t{1}, nullptr), 1);
    EXPECT_EQ(Stored(), (std::vector<std::string>{"7|Новый", "20|7|100.00", "21|7|30.00"}));
    // After the closed runs, the last opening and the one save.
    const std::vector<std::string> audit = Audit();
    ASSERT_EQ(audit.size(), 2 * std::size(cases) + 2);
    EXPECT_EQ(audit[audit.size() - 2], "28 401 7 Реест обязательств");
    EXPECT_EQ(audit.back(), "31 401 7 Финансовое обязательство №Новый Дата: 02.03.2026");
}

// A new obligation: whichever write of its save fails, the last being its commit, it is stored
// whole and answered as saved, or not at all and answered as not saved.
TEST_F(SaveSafetyTest, AFailureAtAnyWriteOfAnInsertStoresAllOrNothingAndAnswersWhich) {
    bool commitFailed = false;
    for (int write = 1;; ++write) {
        SCOPED_TRACE(write);
        ASSERT_LT(write, 20);
        Host().transcript().Clear();
        const size_t audited = Audit().size();
        ScriptNewObligation(Script(), "250.50");
        g_faultWrite = write;
        const int answer = Insert();
        const std::vector<std::string> stored = Stored();
        if (answer == 1) {
            ASSERT_EQ(stored.size(), 2u);
            const std::string obligation = stored[0].substr(0, stored[0].find('|'));
            EXPECT_EQ(stored[0], obligation + "|ДР-1");
            EXPECT_EQ(stored[1].substr(stored[1].find('|')), "|" + obligation + "|250.50");
            EXPECT_EQ(Audit().size(), audited + 2);  // opened, saved
        } else {
            EXPECT_TRUE(stored.empty());
            const std::vector<std::string> boxes = BoxTexts();
            EXPECT_NE(std::find(boxes.begin(), boxes.end(), kNotSaved), boxes.end());
            // Only the opening.
            ASSERT_EQ(Audit().size(), audited + 1);
            EXPECT_TRUE(Audit().back().starts_with("29 401 ")) << Audit().back();
        }
        Database().Execute("DELETE FROM RubFin; DELETE FROM RubFKEK");
        if (InjectedFault().empty()) break;
        if (InjectedFault() == "table service: CommitTrans RubFin: database or disk is full in: COMMIT") {
            commitFailed = true;
            EXPECT_EQ(answer, 0);
        }
    }
    EXPECT_TRUE(commitFailed);
}

// Without its legal commitment, or the commitment's register day, an obligation has no
// organisation and no year: it is refused before anything is written.
TEST_F(SaveSafetyTest, AnObligationWhoseCommitmentCannotBeReadIsRefused) {
    struct Case {
        const char* name;
        const char* removal;
        uint8_t language;
        std::string box;
        std::string leave;
        std::string opened;  // the only audit record
    };
    const Case cases[] = {
        {"the commitment does not exist", "DELETE FROM RubRec", 1, kUnreadable, kLeaveUnsaved,
         "29 401 1 Реест обязательств"},
        {"an empty root database", "DELETE FROM RubRec; DELETE FROM RubD2; DELETE FROM SOu", 2,
         "Увага! | Не вдалося прочитати юридичне зобов'язання фінансового зобов'язання.\r\nЗбереження неможливе!",
         "Увага | Зберегти зміни?", "29 401 1 Реєстр зобов'язань"},
        {"the commitment has no register day", "DELETE FROM RubD2", 1, kUnreadable, kLeaveUnsaved,
         "29 401 1 Реест обязательств"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        Start(c.language);
        SeedCommitment();
        Database().Execute(c.removal);
        ScriptNewObligation(Script(), "250.50");
        EXPECT_EQ(Insert(), 0);
        EXPECT_TRUE(Stored().empty());
        EXPECT_EQ(BoxTexts(), (std::vector<std::string>{c.box, c.leave}));
        EXPECT_EQ(Audit(), std::vector<std::string>{c.opened});
    }
}

// The register day of one run is not the next run's: a commitment whose day went meanwhile is
// refused, not saved under the year read before.
TEST_F(SaveSafetyTest, ARegisterDayIsNeverTakenFromAnEarlierRun) {
    ScriptNewObligation(Script(), "250.50");
    ASSERT_EQ(Insert(), 1);
    const std::vector<std::string> first = Stored();
    Database().Execute("DELETE FROM RubD2");
    ScriptNewObligation(Script(), "100");
    EXPECT_EQ(Insert(), 0);
    EXPECT_EQ(Stored(), first);
    EXPECT_EQ(BoxTexts().back(), kLeaveUnsaved);
    EXPECT_EQ(BoxTexts().end()[-2], kUnreadable);
}

// Two stations race to save 600.00 each against a plan of 1000.00.
const storage::testing::Channel* g_parent = nullptr;

// Both stations reach the save before either writes: each tells the test and waits for it.
int MeetAtTheSave(decl::caspin::DocCard* card, decl::caspin::DocPresent, decl::caspin::DocPresent) {
    if (card->stage == kStageSave) {
        g_parent->Send(-1);
        g_parent->Receive();
    }
    return 1;
}

// Each round: insert one obligation and answer the editor's result; 0 ends the station.
int Station(host::HostConfig config, const storage::testing::Channel& parent) {
    parent.Receive();  // seeded
    host::Host host(config);
    standins::RegisterNeighbours(host);
    if (host.loader().Load("Brasko") != 1 || host.loader().Load("Keltrin") != 1 || host.loader().Load("Molvex") != 1)
        return 1;
    g_parent = &parent;
    host.linker().HostModule("CASPIN").Replace<decl::caspin::f_CaspinDoc_RunPreTrScript_>(MeetAtTheSave);
    auto insert =
        reinterpret_cast<decl::brasko::f_RubFinInsDoc_::Signature*>(host.linker().Find("Brasko", "f_RubFinInsDoc_"));
    while (parent.Receive() != 0) {
        ScriptNewObligation(host.windows().script(), "600");
        const int answer = insert(100, 1, nullptr, nullptr);
        host.windows().script().Clear();
        parent.Send(answer);
    }
    return 0;
}

TEST_F(BraskoTest, TwoStationsSavingAtOnceNeverExceedThePlan) {
    host::HostConfig config = TestConfig();
    config.moduleDir = BinaryDir() / "modules";
    config.developer = true;
    std::vector<std::unique_ptr<storage::testing::ChildProcess>> stations;
    for (uint32_t station : {2u, 3u}) {
        config.station = station;
        stations.push_back(std::make_unique<storage::testing::ChildProcess>(
            [config](const storage::testing::Channel& parent) { return Station(config, parent); }));
    }
    Start();
    SeedCommitment();
    SeedEstimatePlan("1000");
    for (auto& station : stations) station->channel().Send(1);

    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        Database().Execute("DELETE FROM RubFin; DELETE FROM RubFKEK");
        EXPECT_EQ(storage::testing::RaceStations(stations), 1);
        EXPECT_EQ(Rows("SELECT total(RubFKEK_Sm) FROM RubFKEK", 1), std::vector<std::string>{"600.00"});
    }
    for (auto& station : stations) {
        station->channel().Send(0);
        EXPECT_EQ(station->Wait(), 0);
    }
}

}  // namespace
}  // namespace velta::test
