// Inserting, editing and deleting financial obligations by name, with the form run headless.
#include "brasko_fixture.h"
#include "caspin/pre_posting_scripts.h"
#include "child_process.h"
#include "core/linker.h"
#include "maltorn/boxes.h"
#include "peldor/postings.h"
#include "velta/abi/procs/caspin.h"
#include "velta/abi/procs/peldor.h"
#include "velta/procs/maltorn_tables.h"

#include <functional>

namespace velta::test {
namespace {

// Drives the obligation editor's insert, edit and delete entry points and checks what each leaves
// in the database. A test seeds rows, queues the user's key presses and box answers, then makes
// the call. The form and boxes run inside that call, so anything queued later would come too late.
// Afterwards the test compares the return value with the obligation rows, their lines, the audit
// and the boxes shown. The deletion tests add analytics rows to the same setup, and the last test
// lets a second process hold a record lock as another station.
constexpr int kStageDelete = 4;

class EditingTest : public BraskoTest {
protected:
    void SetUp() override {
        Start();
        SeedCommitment();
    }

    // Inserts under commitment 100, the value that later shows up in RubFin_RecRcd. The caller may
    // leave newRcd null when the new record number is of no interest.
    int Insert(int32_t* newRcd = nullptr) { return Call<brasko::f_RubFinInsDoc_>(100, uint8_t{1}, newRcd, nullptr); }
    // The tests use three modes: 0 views, 1 edits in place and 2 saves a copy. The last argument
    // is the caller's list, null here, so the editor goes by rcd alone.
    int Edit(int32_t rcd, uint8_t mode) { return Call<brasko::f_RubFinEdtDoc_>(rcd, 0, mode, nullptr); }
    int Delete(int32_t rcd) { return Call<brasko::f_RubFinDelDoc_>(rcd, uint8_t{0}); }

    // Each row comes back as its columns joined by bars, for example "7|100|2026-03-02|4|311|Р-7".
    // Sorting by record number keeps expected lists stable and puts the newest insertion at
    // back().
    std::vector<std::string> Obligations() {
        return Rows(
            "SELECT RubFin_Rcd, RubFin_RecRcd, RubFin_Dt, RubFin_NmrR, RubFin_CdDoc, RubFin_RegNum FROM RubFin "
            "ORDER BY RubFin_Rcd",
            6);
    }
    // Sums come back as text with two decimals and stand in the last column, so tests can cut them
    // off after the last bar. The order by record number again makes back() the line saved last.
    std::vector<std::string> Lines() {
        return Rows(
            "SELECT RubFKEK_Rcd, RubFKEK_FinRcd, RubFKEK_KEKRcd, RubFKEK_RKRcd, RubFKEK_KEKNpp, "
            "RubFKEK_RcdOU, RubFKEK_Year, RubFKEK_Sm FROM RubFKEK ORDER BY RubFKEK_Rcd",
            8);
    }
    // Looks through the whole transcript, so a note from an earlier run also counts. Clear the
    // transcript before the call whose form is in question.
    bool FormOpened() {
        for (const std::string& note : Host().transcript().Texts(host::Transcript::Kind::Note))
            if (note == "form FIN\\wRubFinForm opened") return true;
        return false;
    }
};

TEST_F(EditingTest, InsertWritesTheObligationItsLineAndTheAudit) {
    ScriptObligation("02.03.2026");
    // Starts at a value no record can have, so the later check for 1 proves that the call wrote
    // the number.
    int32_t newRcd = -1;
    EXPECT_EQ(Insert(&newRcd), 1);
    EXPECT_FALSE(Host().windows().TakeScriptFailure());
    EXPECT_EQ(newRcd, 1);
    EXPECT_EQ(Obligations(), (std::vector<std::string>{"1|100|2026-03-02|1|311|ДР-1"}));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"1|1|40|900|1|5|2026|250.50"}));
    // An insert leaves record 29 and a saved document adds 31. Opening an existing obligation
    // gives 28 instead, and a deletion gives 30.
    EXPECT_EQ(Audit(), (std::vector<std::string>{"29 401 1 Реест обязательств",
                                                 "31 401 1 Финансовое обязательство №ДР-1 Дата: 02.03.2026"}));
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(EditingTest, TheLineDialogRefusesAZeroSumAMissingLineAndMoreThanTheRest) {
    struct Case {
        const char* line;
        bool offered;  // a code the combo refuses opens its selection, which is given up
        const char* sum;
        std::string box;
    };
    const Case cases[] = {
        {"2210", true, "0", "Внимание! | Сумма разноски по КЭКРу не может равняться нулю!"},
        {"0", false, "10", "Внимание! | Отсутствует КЭКР разноски!"},
        {"2210", true, "5000.01", "Внимание! | Сумма разноски по шифру не может\r\nпревышать 5000.00!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        // BoxTexts reads the transcript, so without this a later case would also see the boxes of
        // the earlier ones.
        Host().transcript().Clear();
        Script().Press(kEventInsertRequest).Type("line", c.line);
        if (!c.offered) Script().Close();
        // The refused OK leaves the line dialog open. This Esc closes the dialog, and the next one
        // closes the form, so nothing is saved and the insert answers 0.
        Script().Type("sum", c.sum).Press(kEventOk).Press(kEventEsc);
        Script().Press(kEventEsc);
        EXPECT_EQ(Insert(), 0);
        EXPECT_FALSE(Host().windows().TakeScriptFailure());
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{c.box});
    }
    // A correction of the opposite sign to the rest is taken.
    Script()
        .Type("date", "02.03.2026")
        .Press(kEventInsertRequest)
        .Type("line", "2210")
        .Type("sum", "-20")
        .Press(kEventOk);
    // The OK before this one accepted the line dialog; this one saves the form itself.
    Script().Press(kEventOk);
    EXPECT_EQ(Insert(), 1);
    // Cuts from the last bar on, which leaves the sum with its bar.
    EXPECT_EQ(Lines().back().substr(Lines().back().rfind('|')), "|-20.00");
}

// A typed line sum is taken in the currency's cents, rounded once from the text, before it is checked
// against the rest and stored: the last one is the rest the first three leave, 4,799.88, and a fraction
// of a cent.
TEST_F(EditingTest, ATypedLineSumIsRoundedToTheCurrencysCents) {
    // Sums are held in millionths, and rounding 100.0049999 to those first would give 100.005 and
    // then 100.01, so 100.00 proves a single rounding. Halves go away from zero: 100.125 becomes
    // 100.13 and -0.005 becomes -0.01. The order matters, because each saved case reduces the
    // rest: 5000.00 - 100.00 - 100.13 + 0.01 = 4799.88. Checked before rounding, 4799.884 would
    // exceed that rest and be refused.
    const struct {
        const char* typed;
        const char* stored;
    } cases[] = {{"100.0049999", "|100.00"}, {"100.125", "|100.13"}, {"-0.005", "|-0.01"}, {"4799.884", "|4799.88"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Script().Type("date", "02.03.2026").Press(kEventInsertRequest).Type("line", "2210").Type("sum", c.typed);
        Script().Press(kEventOk).Press(kEventOk);
        EXPECT_EQ(Insert(), 1);
        EXPECT_FALSE(Host().windows().TakeScriptFailure());
        EXPECT_EQ(Lines().back().substr(Lines().back().rfind('|')), c.stored);
        EXPECT_TRUE(Boxes().empty());
    }
}

TEST_F(EditingTest, ObligationsOfOneDateShareTheRegisterNumberAndALaterDateTakesTheNext) {
    // The arguments are record, date, register number and lines. Obligation 8, with the earlier
    // date and number 2, is there to show that the number follows the date and not the record
    // inserted last.
    SeedObligation(7, Day(2, 3, 2026), 4, {});
    SeedObligation(8, Day(1, 3, 2026), 2, {});
    struct Case {
        const char* date;
        const char* row;
    };
    // 2 March already has number 4, so the new obligation shares it. 5 March has none yet and gets
    // 5, the number after 4. The first case's row stays in the table but uses 4 as well, so it
    // doesn't shift the second result.
    for (const Case& c :
         {Case{"02.03.2026", "100|2026-03-02|4|311|ДР-1"}, Case{"05.03.2026", "100|2026-03-05|5|311|ДР-1"}}) {
        SCOPED_TRACE(c.date);
        ScriptObligation(c.date);
        int32_t saved = 0;
        ASSERT_EQ(Insert(&saved), 1);
        // The record number is taken from the call instead of being written into the expected row,
        // so the test doesn't depend on how numbers are handed out.
        EXPECT_EQ(Obligations().back(), std::to_string(saved) + "|" + c.row);
    }
}

TEST_F(EditingTest, InsertWithoutSavingAnswersZero) {
    // Typing the date makes a change, so Esc asks whether to save. The answer No has to be queued
    // ahead of the Esc that raises the question.
    Script().Type("date", "02.03.2026").Answer(kEventNo).Press(kEventEsc);
    int32_t newRcd = -1;
    EXPECT_EQ(Insert(&newRcd), 0);
    // The call overwrites the -1 with 0 even though nothing was saved, so a caller can't mistake
    // an old value for a new record.
    EXPECT_EQ(newRcd, 0);
    EXPECT_TRUE(Obligations().empty());
}

TEST_F(EditingTest, EditRewritesTheRowAndOnlyItsOwnLines) {
    // Each line seed is line record, KEKV record and sum. Obligation 8 has the same date and
    // register number as 7, so an update that matched on those and not on the record would show up
    // in its row.
    SeedObligation(7, Day(2, 3, 2026), 4, {{20, 40, 100 * kMicro}});
    SeedObligation(8, Day(2, 3, 2026), 4, {{21, 41, 30 * kMicro}});
    Script().Type("registration", "Новый").Press(kEventOk);
    EXPECT_EQ(Edit(7, 1), 1);
    EXPECT_EQ(Obligations(), (std::vector<std::string>{"7|100|2026-03-02|4|311|Новый", "8|100|2026-03-02|4|311|Р-8"}));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"20|7|40|0|0|5|2026|100.00", "21|8|41|0|0|5|2026|30.00"}));
    EXPECT_EQ(Audit(), (std::vector<std::string>{"28 401 7 Реест обязательств",
                                                 "31 401 7 Финансовое обязательство №Новый Дата: 02.03.2026"}));
}

TEST_F(EditingTest, ACopyGetsItsOwnRowAndLinesWithFreshNumbers) {
    SeedObligation(7, Day(2, 3, 2026), 4, {{20, 40, 100 * kMicro}, {22, 41, 5 * kMicro}});
    // OK alone is enough: a copy is saved even when nothing in the form was changed.
    Script().Press(kEventOk);
    EXPECT_EQ(Edit(7, 2), 1);
    const std::vector<std::string> obligations = Obligations();
    ASSERT_EQ(obligations.size(), 2u);
    // Reads the copy's record number out of the second row, since the number itself isn't part of
    // what is tested. The copy's lines must then carry it as their owner.
    const std::string copy = obligations[1].substr(0, obligations[1].find('|'));
    EXPECT_EQ(obligations[1], copy + "|100|2026-03-02|4|311|Р-7");
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "20|7|40|0|0|5|2026|100.00");
    EXPECT_EQ(lines[1], "22|7|41|0|0|5|2026|5.00");
    // Skips the line's own record number by cutting at the first bar. The source lines have
    // position 0, whereas the copy's are numbered afresh as 1 and 2.
    EXPECT_EQ(lines[2].substr(lines[2].find('|')), "|" + copy + "|40|0|1|5|2026|100.00");
    EXPECT_EQ(lines[3].substr(lines[3].find('|')), "|" + copy + "|41|0|2|5|2026|5.00");
}

TEST_F(EditingTest, ViewingOrAMissingObligationSavesNothing) {
    SeedObligation(7, Day(2, 3, 2026), 4, {{20, 40, 100 * kMicro}});
    Script().Press(kEventOk);
    EXPECT_EQ(Edit(7, 0), 0);
    // Opening leaves record 28 even for a view; the missing 31 shows that nothing was saved.
    EXPECT_EQ(Audit(), std::vector<std::string>{"28 401 7 Реест обязательств"});
    // Removes the note of the first form, which would otherwise make FormOpened answer true for
    // obligation 99.
    Host().transcript().Clear();
    EXPECT_EQ(Edit(99, 1), 0);
    EXPECT_FALSE(FormOpened());
}

// A caller's list of obligations, current on the row inserted last.
int32_t g_callerRow;
// Binds the list's single column to g_callerRow, so inserting a row stores whatever that variable
// holds at the time.
MeroFD g_callerFields[] = {DataField("RubFin_Rcd", &g_callerRow, kTypeInt32)};
constexpr FieldList g_callerFieldList = FieldsOf(g_callerFields);
TableDescr g_callerList = TableDefinition("tCaller_TST", nullptr, kTableTemporary, g_callerFieldList, nullptr, nullptr);

// Shown in the caller's list, the editor takes the obligation of the list's current row. An edit
// holds the lock of the obligation it was asked for and writes no other; a view follows any row.
TEST_F(EditingTest, TheEditorFollowsTheCallersRowOnlyWhereItHoldsItsLock) {
    SeedObligation(7, Day(2, 3, 2026), 4, {{20, 40, 100 * kMicro}});
    SeedObligation(8, Day(2, 3, 2026), 4, {{21, 41, 30 * kMicro}});
    struct Case {
        const char* name;
        int32_t callerRow;
        uint8_t mode;
        const char* shown;
        std::vector<std::string> obligations;
    };
    const Case cases[] = {
        {"edit, the caller on another row",
         8,
         1,
         "Р-7",
         {"7|100|2026-03-02|4|311|Новый", "8|100|2026-03-02|4|311|Р-8"}},
        {"edit, the caller on the row", 7, 1, "Р-7", {"7|100|2026-03-02|4|311|Новый", "8|100|2026-03-02|4|311|Р-8"}},
        {"view, the caller on another row", 8, 0, "Р-8", {"7|100|2026-03-02|4|311|Р-7", "8|100|2026-03-02|4|311|Р-8"}},
    };
    ASSERT_EQ(Service().Open(&g_callerList, 2), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one database, and an edit case leaves "Новый" behind. This puts back
        // "Р-7" and "Р-8", the texts by which the form shows which obligation it took.
        Database().Execute("UPDATE RubFin SET RubFin_RegNum = 'Р-' || RubFin_Rcd");
        g_callerRow = c.callerRow;
        // The inserted row becomes the list's current one. Rows of earlier cases stay in the list
        // but no longer matter.
        ASSERT_EQ(Service().Insert(&g_callerList), 1);
        // This check runs while the form is open; a mismatch comes out later through
        // TakeScriptFailure.
        Script().ExpectText("registration", c.shown);
        if (c.mode != 0) Script().Type("registration", "Новый");
        Script().Press(kEventOk);
        // Obligation 7 is asked for in each case, so "Р-8" can come only from the caller's list.
        Call<brasko::f_RubFinEdtDoc_>(7, 0, c.mode, &g_callerList);
        EXPECT_FALSE(Host().windows().TakeScriptFailure());
        EXPECT_EQ(Obligations(), c.obligations);
    }
}

// A second editor, asked for while the first saves, is refused; the first goes on.
int g_nested = -1;
// Takes the place of the script that runs before a save and calls both editors from inside the
// first one. It is a plain function without the fixture's Call, so it finds them through the
// current host's linker.
int NestedRun(decl::caspin::DocCard* card, decl::caspin::DocPresent, decl::caspin::DocPresent) {
    if (card->stage != 3) return 1;  // the script runs on field changes too
    auto edit = reinterpret_cast<brasko::f_RubFinEdtDoc_::Signature*>(
        host::Host::Current()->linker().Find("Brasko", "f_RubFinEdtDoc_"));
    auto insert = reinterpret_cast<brasko::f_RubFinInsDoc_::Signature*>(
        host::Host::Current()->linker().Find("Brasko", "f_RubFinInsDoc_"));
    // Packs both answers into one number: 0 means both were refused, 10 that the edit got through,
    // 1 that the insert did. The initial -1 would remain if this point were never reached.
    g_nested = edit(7, 0, 1, nullptr) * 10 + insert(100, 0, nullptr, nullptr);
    return 1;
}

TEST_F(EditingTest, ASecondEditorIsRefusedWhileOneIsOpenAndAdmittedAfterwards) {
    SeedObligation(7, Day(2, 3, 2026), 4, {{20, 40, 100 * kMicro}});
    Host().linker().HostModule("CASPIN").Replace<decl::caspin::f_CaspinDoc_RunPreTrScript_>(NestedRun);
    Script().Type("registration", "Новый").Press(kEventOk);
    EXPECT_EQ(Edit(7, 1), 1);
    EXPECT_EQ(g_nested, 0);
    const std::string refusal = "Внимание! | Модуль Финансовые обязательства\r\n не может быть загружен повторно.";
    // One refusal for the nested edit and one for the nested insert.
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{refusal, refusal}));
    Script().Press(kEventOk);
    EXPECT_EQ(Edit(7, 1), 1);  // admitted again
    EXPECT_FALSE(Host().windows().TakeScriptFailure());
}

// Adds two obligations with three lines and three analytics rows between them. Obligation 8 and
// the analytics row of document code 1 must survive the deletion of 7; that row shares the number
// 7, so a deletion by number alone would take it too.
class DeletionTest : public EditingTest {
protected:
    void SetUp() override {
        EditingTest::SetUp();
        SeedObligation(7, Day(2, 3, 2026), 4, {{20, 40, 100 * kMicro}, {22, 41, 5 * kMicro}});
        SeedObligation(8, Day(2, 3, 2026), 4, {{21, 41, 30 * kMicro}});
        SeedAnalytics(ob::kObligationDocCode, 7);
        SeedAnalytics(ob::kObligationDocCode, 8);
        SeedAnalytics(1, 7);
    }
    void SeedAnalytics(int16_t docCode, int32_t document) {
        // The insert reads this shared record, so it is emptied first to keep values of the
        // previous row out of the new one.
        ob::g_finAnl = {};
        ob::g_finAnl.cdDoc = docCode;
        ob::g_finAnl.docRcd = document;
        ob::g_finAnl.sm = kMicro;
        ASSERT_EQ(Service().Insert(&ob::g_finAnlTable), 1);
    }
    // The obligation's postings reach the ledger.
    void PostObligation(int32_t rcd) {
        int64_t bookValue = 1;
        MeroFD book;
        book.name = "lPlsBook";
        book.type = kTypeSum;
        book.storage = &bookValue;
        // The handle ties the steps together: the document reference is loaded under it, and the
        // postings count once the commit answers 1.
        const uint32_t handle = Call<decl::peldor::f_StartEntTrans_>(&book);
        Call<decl::peldor::f_Entry_LoadDocTail_>(
            handle, CEntDocTail(static_cast<uint32_t>(rcd), ob::kObligationDocCode), nullptr);
        ASSERT_EQ(Call<decl::peldor::f_CommitEntTrans_>(handle), 1);
    }
    std::vector<std::string> Analytics() {
        return Rows("SELECT FinAnl_CdDoc, FinAnl_DocRcd FROM FinAnl ORDER BY FinAnl_CdDoc, FinAnl_DocRcd", 2);
    }
    const std::vector<std::string> kAllObligations = {"7|100|2026-03-02|4|311|Р-7", "8|100|2026-03-02|4|311|Р-8"};
};

TEST_F(DeletionTest, DeletesTheRowWithItsLinesAndAnalyticsAndRecordsIt) {
    // Answers the deletion question, which appears inside the call below.
    Host().boxes().PushAnswer(kEventOk);
    EXPECT_EQ(Delete(7), 1);
    EXPECT_EQ(Obligations(), (std::vector<std::string>{"8|100|2026-03-02|4|311|Р-8"}));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"21|8|41|0|0|5|2026|30.00"}));
    EXPECT_EQ(Analytics(), (std::vector<std::string>{"1|7", "311|8"}));
    EXPECT_EQ(Audit(), (std::vector<std::string>{"30 401 7  №Р-7 от 02.03.2026"}));
}

TEST_F(DeletionTest, RefusalsLeaveEverythingAsItWas) {
    const std::string payments =
        "Внимание! | Финансовое обязательство содержит платёжные документы.\r\nУдаление невозможно!";
    const std::string postings = "Внимание! | Нельзя удалять документ, если по нему есть проведеные проводки";
    const std::string kQuestion = "Сообщение | Удалить документ?";
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::vector<std::string> boxes;
    };
    // Payments and postings are refused before the question is asked, so their only box is the
    // refusal and no answer is queued. The last two cases get as far as the question. A refusal by
    // the script shows no box of its own.
    const Case cases[] = {
        {"a payment document linked directly",
         [&] {
             Database().Execute("INSERT INTO BnkDocR (BnkDoc_Rcd, BnkDoc_DocLnk2, BnkDoc_RcdLnk2) VALUES (3, 311, 7)");
         },
         {payments}},
        {"a payment group",
         [&] {
             // Here the bank document doesn't name the obligation; RfoGrp links bank document 4 to
             // obligation 7, and the check has to follow that link.
             Database().Execute(
                 "INSERT INTO BnkDocR (BnkDoc_Rcd, BnkDoc_DocLnk2) VALUES (4, 525);"
                 "INSERT INTO RfoGrp (RfoGrp_FinRcd, RfoGrp_BnkRcd) VALUES (7, 4)");
         },
         {payments}},
        {"posted", [&] { PostObligation(7); }, {postings}},
        {"answered no", [&] { Host().boxes().PushAnswer(kEventNo); }, {kQuestion}},
        {"refused by the script",
         [&] {
             Host().boxes().PushAnswer(kEventOk);
             Host().prePostingScripts().RefuseAt(ob::kObligationDocCode, kStageDelete);
         },
         {kQuestion}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives each case a fresh host and seed. A payment left from the first case would
        // otherwise refuse the later ones for the wrong reason. The arrange step has to follow,
        // since SetUp would wipe out its work.
        TearDown();
        SetUp();
        c.arrange();
        EXPECT_EQ(Delete(7), 0);
        EXPECT_EQ(Obligations(), kAllObligations);
        EXPECT_EQ(Lines().size(), 3u);
        EXPECT_EQ(Analytics().size(), 3u);
        EXPECT_TRUE(Audit().empty());
        std::vector<std::string> boxes = BoxTexts();
        EXPECT_EQ(boxes, c.boxes);
    }
}

TEST_F(DeletionTest, AMissingObligationIsNotAskedFor) {
    // No answer is queued, because the call must end before the question.
    EXPECT_EQ(Delete(99), 0);
    EXPECT_TRUE(Boxes().empty());
}

// Station 2 holds the lock of obligation 7 from the moment the parent has seeded it until told.
int HoldLockOfSeven(host::HostConfig config, const storage::testing::Channel& parent) {
    // Set before the host is built from the config, so that its locks belong to a station other
    // than the parent's.
    config.station = 2;
    host::Host host(config);
    parent.Receive();  // seeded
    // Works on its own copy of the descriptor with no table attached, so Open gives it a table of
    // this host.
    TableDescr rubFin = ob::g_rubFinTable;
    rubFin.openTable = nullptr;
    if (host.platform().baseService().Open(&rubFin, 2) != 1) return 1;
    auto lock = reinterpret_cast<decl::maltorn::s_LockRecordAbsPrm_::Signature*>(
        host.linker().Find("MALTORN", "s_LockRecordAbsPrm_"));
    parent.Send(lock(&rubFin, 7, "station2", 1));
    // Keeps the host, and with it the lock, alive while the parent tries to delete. Returning
    // earlier would destroy the host.
    parent.Receive();  // done
    return 0;
}

// Uses the base fixture because the child process is created before Start, which EditingTest would
// already have called in SetUp. The two sides then take turns: seeded, locked, delete attempted,
// done.
TEST_F(BraskoTest, ALockHeldByAnotherStationLeavesTheObligation) {
    host::HostConfig config = TestConfig();
    config.moduleDir = BinaryDir() / "modules";
    storage::testing::ChildProcess station2(
        [config](const storage::testing::Channel& parent) { return HoldLockOfSeven(config, parent); });
    Start();
    SeedCommitment();
    SeedObligation(7, Day(2, 3, 2026), 4, {{20, 40, 100 * kMicro}});
    station2.channel().Send(1);
    ASSERT_EQ(station2.channel().Receive(), 1);
    // Agrees to the deletion in advance, so the 0 below comes from the lock and not from a
    // declined question.
    Host().boxes().PushAnswer(kEventOk);
    EXPECT_EQ(Call<brasko::f_RubFinDelDoc_>(7, uint8_t{0}), 0);
    EXPECT_EQ(Rows("SELECT RubFin_Rcd FROM RubFin", 1), (std::vector<std::string>{"7"}));
    EXPECT_EQ(Rows("SELECT RubFKEK_Rcd FROM RubFKEK", 1), (std::vector<std::string>{"20"}));
    EXPECT_TRUE(Audit().empty());
    // Lets the child finish; without it the child would stay in Receive and Wait would have
    // nothing to return.
    station2.channel().Send(1);
    EXPECT_EQ(station2.Wait(), 0);
}

}  // namespace
}  // namespace velta::test
