// The register deletes a commitment through the routines it shares with the editor, on its own
// tables and script card.
#include <functional>
#include <string>
#include <vector>

#include "ardelin_fixture.h"
#include "caspin/pre_posting_scripts.h"
#include "core/linker.h"
#include "maltorn/boxes.h"
#include "routines_exports.h"
#include "velta/abi/procs/peldor.h"

namespace velta::test {
namespace {

namespace test_ardelin_routines = decl::test_ardelin_routines;
namespace caspin = decl::caspin;

// Drives the exported commitment routines on a host started with the module TestArdelinRoutines
// and judges them by the returned number, the message boxes, the calls in the transcript and the
// rows left in the database. Deletion, row style and breakdown text each seed what they need,
// while the move tests share one seed of registers, lines, financial commitments and orders. Box
// answers and dialog steps are queued before the routine is called, because it consumes them while
// it runs. The transcript is cleared just before a call whose boxes or script runs are checked.
// Posted replaces the document-state routine in one deletion case and answers 2 for whatever it is
// asked.
int Posted(int16_t, int32_t, int) { return 2; }

class ArdelinCommitmentRoutinesTest : public ArdelinTest {
protected:
    void Configure(host::HostConfig&) override {}
    // Counts the transcript entries that begin with the script routine's name, so the figure
    // covers only what ran since the transcript was last cleared.
    int ScriptRuns() {
        int runs = 0;
        for (const std::string& call : Calls()) runs += call.starts_with("CASPIN.f_CaspinDoc_RunPreTrScript_") ? 1 : 0;
        return runs;
    }
};

TEST_F(ArdelinCommitmentRoutinesTest, ACommitmentGoesWithItsLinesOnlyWhenNothingStandsAgainst) {
    // The setup is kept as a function because it must act on the host and database of its own
    // case, which exist only after the loop has restarted and seeded them.
    struct Case {
        const char* name;
        std::function<void()> setup;
        int result;
        std::vector<std::string> boxes;
        int scriptRuns;
    };
    const Case cases[] = {
        {"posted",
         [this] { Host().linker().HostModule("PELDOR").Replace<decl::peldor::f_Entry_GetDocStt_>(Posted); },
         0,
         {"Внимание | Нельзя удалять документ, если по нему есть провёденные проводки"},
         0},
        {"with obligations",
         [this] {
             // The date is given as day, month, year: 2 March 2026. The expected script count of 0
             // shows that obligations are looked for before the script gets its turn.
             SeedObligation(7, Day(2, 3, 2026), 1, {{20, 40, kMicro}});
         },
         0,
         {"Внимание! | Юридическое обязательство содержит финансовые.\r\nУдаление невозможно!"},
         0},
        {"refusing script",
         [this] {
             // The refusal is raised at stage 4 and cleared at any other stage. It ends the
             // deletion with 0 and no box, so the script count of 1 is what tells this case from
             // the ones refused earlier.
             Host().prePostingScripts().Write(35, [](caspin::DocCard& card) {
                 *card.refuse = card.stage == 4 ? 1 : 0;
                 return true;
             });
         },
         0,
         {},
         1},
        // Its member would point at a head that is gone, holding obligations it merged into it.
        {"a group head with a member",
         [this] {
             // Commitment 100 becomes a head and 101 refers to it through RubRec_Grp. The script
             // count of 1 shows that the head check follows the script, unlike the check for
             // obligations.
             Database().Execute(
                 "UPDATE RubRec SET RubRec_GrpHd = 1 WHERE RubRec_Rcd = 100;"
                 "INSERT INTO RubRec (RubRec_Rcd, RubRec_Grp, RubRec_FlgCls) VALUES (101, 100, 1)");
         },
         0,
         {"Внимание! | Данное обязательство является объединяющим!\r\nУдаление невозможно!"},
         1},
        {"script agrees", [] {}, 1, {}, 1},
        // Code 35 without a script: the card cannot run, and the commitment still goes.
        {"no script", [this] { Host().prePostingScripts().Remove(35); }, 1, {}, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // A deletion that succeeds leaves no commitment for the next case, and replaced routines
        // or scripts would stay in force, so each case gets a new host and seed.
        TearDown();
        Start(1, "TestArdelinRoutines");
        SeedCommitment();
        test.setup();
        // Seeding and setup may leave entries of their own; from here on, boxes and script runs
        // belong to the deletion alone.
        Host().transcript().Clear();
        EXPECT_EQ(Call<test_ardelin_routines::f_Delete_>(100, uint8_t{1}), test.result);
        EXPECT_EQ(BoxTexts(), test.boxes);
        EXPECT_EQ(ScriptRuns(), test.scriptRuns);
        using Texts = std::vector<std::string>;
        const bool deleted = test.result == 1;
        EXPECT_EQ(Rows("SELECT RubRec_Rcd FROM RubRec WHERE RubRec_Rcd = 100", 1), deleted ? Texts{} : Texts{"100"});
        // The extra parentheses keep the commas inside the braces from being read by the
        // preprocessor as further macro arguments.
        EXPECT_EQ(Rows("SELECT RubKEK_Rcd FROM RubKEKV ORDER BY 1", 1), (deleted ? Texts{} : Texts{"900", "901"}));
        // No script state may remain held after the call, whether the script agreed, refused, was
        // never reached or does not exist.
        EXPECT_EQ(Host().prePostingScripts().HeldStates(), 0);
    }
}

TEST_F(ArdelinCommitmentRoutinesTest, ARowIsDrawnByItsErrorGroupAndTheRemainderThePaymentControlFollows) {
    Start(1, "TestArdelinRoutines");
    struct Case {
        ardelin::CommitmentRowState row;
        uint8_t control;
        int style;
    };
    // The first three fields are error marks and win in their order: the first over the second and
    // third, and the third over two remainders of 5. With all three at zero, controls 1 and 3 look
    // at the fourth field and control 2 at the fifth. So {0, 0, 0, 5, 0} gives 1 under controls 1
    // and 3 but 514 under control 2, where the remainder that counts is zero.
    const Case cases[] = {
        {{1, 1, 7, 0, 0}, 1, 259}, {{0, 1, 0, 0, 0}, 2, 515}, {{0, 0, 7, 5, 5}, 3, 18},
        {{0, 0, 0, 5, 0}, 1, 1},   {{0, 0, 0, 0, 5}, 1, 514}, {{0, 0, 0, 0, 5}, 3, 514},
        {{0, 0, 0, 5, 0}, 3, 1},   {{0, 0, 0, 5, 0}, 2, 514}, {{0, 0, 0, 0, 5}, 2, 1},
    };
    for (const Case& test : cases) {
        // Several cases share a style, so the control is added to make each trace distinct.
        SCOPED_TRACE(std::to_string(test.style) + " control " + std::to_string(test.control));
        EXPECT_EQ(Call<test_ardelin_routines::f_RowStyle_>(&test.row, test.control), test.style);
    }
}

TEST_F(ArdelinCommitmentRoutinesTest, TheBreakdownTextListsTheLinesAndStopsWithinItsRoom) {
    Start(1, "TestArdelinRoutines");
    Database().Execute(
        "INSERT INTO SprSpp (SprSp_Rcd, SprSp_Cd, SprSp_Nm) VALUES (40, ' 2282 ', 'Программы'), (41, '2730', "
        "'Выплаты');"
        "INSERT INTO RubKEKV (RubKEK_Rcd, RubKEK_RecRcd, RubKEK_KEKRcd, RubKEK_KEKNpp, RubKEK_KEKSm) VALUES "
        "(900, 100, 40, 3, 1250.50), (901, 100, 41, 4, 80.00)");
    // The same buffer serves both calls. Its 300 bytes are more than the second text may fill, so
    // the stop at 255 characters is not caused by the buffer.
    char text[300] = {};
    Call<test_ardelin_routines::f_KekvText_>(100, text, static_cast<int>(sizeof text));
    // Each line becomes number/code=sum with two decimals and a trailing space, and the blanks
    // stored around code ' 2282 ' are dropped.
    EXPECT_STREQ(text, "3/2282=1250.50 4/2730=80.00 ");

    // Forty lines of a KEKV each: 10 characters a piece.
    std::string codes = "INSERT INTO SprSpp (SprSp_Rcd, SprSp_Cd, SprSp_Nm) VALUES ";
    std::string many =
        "INSERT INTO RubKEKV (RubKEK_Rcd, RubKEK_RecRcd, RubKEK_KEKRcd, RubKEK_KEKNpp, RubKEK_KEKSm) VALUES ";
    // Line i gets number i + 1 and code 3000 + i, which is also the key of its SprSpp row, so an
    // entry in the text can be traced back to its row: 21/3020 comes from i = 20.
    for (int i = 0; i < 40; ++i) {
        const std::string kekv = std::to_string(3000 + i);
        codes += (i ? ", (" : "(") + kekv + ", '" + kekv + "', 'x')";
        many += (i ? ", (" : "(") + std::to_string(1000 + i) + ", 200, " + kekv + ", " + std::to_string(i + 1) + ", 1)";
    }
    Database().Execute(codes + ";" + many);
    Call<test_ardelin_routines::f_KekvText_>(200, text, static_cast<int>(sizeof text));
    const std::string cut = text;
    // Entries 1 to 9 take 12 characters each and 10 to 20 take 13, together 108 + 143 = 251. The
    // remaining four hold "21/3", so the text is cut inside an entry and not at its end.
    EXPECT_EQ(cut.size(), 255u);
    EXPECT_TRUE(cut.starts_with("1/3000=1.00 2/3001=1.00 ")) << cut;
    EXPECT_TRUE(cut.ends_with(" 20/3019=1.00 21/3")) << cut;
}

// Moving commitment 100 (10.02.2026 №2) to 20.02.2026 №4 of accounting object 3: lines 41 and 44
// in force, 43 withdrawn; the day's other lines reach 5 and its financial commitments carry register
// number 9; commitment 100's financial commitment 7 of 15.02 with lines 70 and 71 is paid by an
// unposted and a posted order of 17.02.
class ArdelinMoveTest : public ArdelinCommitmentRoutinesTest {
protected:
    // Registers 10 and 20 are the source and the target. Rows 52, 9 and 90 are decoys: a withdrawn
    // line numbered 9 and a financial commitment of 01.02 with numbers 12 and 8, all higher than
    // those the move must continue from. Commitment 300 is a group head for the refusal test.
    void Seed() {
        Database().Execute(
            "INSERT INTO CrtFrm1 (CrtFrm_Rcd) VALUES (1);"
            "INSERT INTO RubD2 (RubD_Rcd, RubD_Date, RubD_Nmr, RubD_Year, RubD_OuRcd) VALUES "
            "(10, '2026-02-10', 2, 2026, 3), (20, '2026-02-20', 4, 2026, 3);"
            "INSERT INTO RubRec (RubRec_Rcd, RubRec_DRcd, RubRec_DtRub, RubRec_CdDoc, RubRec_GrpHd) VALUES "
            "(100, 10, '2026-02-10', 35, 0), (200, 20, '2026-02-20', 35, 0), (300, 10, '2026-02-10', 35, 1);"
            "INSERT INTO RubKEKV (RubKEK_Rcd, RubKEK_RecRcd, RubKEK_DRcd, RubKEK_KEKNpp, RubKEK_Otz, RubKEK_Year) "
            "VALUES "
            "(41, 100, 10, 1, 0, 2026), (43, 100, 10, 2, 1, 2026), (44, 100, 10, 3, 0, 2026), "
            "(50, 200, 20, 4, 0, 2026), (51, 200, 20, 5, 0, 2026), (52, 200, 20, 9, 1, 2026);"
            "INSERT INTO RubFin (RubFin_Rcd, RubFin_RecRcd, RubFin_Dt, RubFin_NmrR, RubFin_Date) VALUES "
            "(7, 100, '2026-02-15', 1, '2026-02-15'), (8, 200, '2026-02-20', 9, '2026-02-20'), "
            "(9, 200, '2026-02-01', 12, '2026-02-01');"
            "INSERT INTO RubFKEK (RubFKEK_Rcd, RubFKEK_FinRcd, RubFKEK_RecRcd, RubFKEK_KEKNpp, RubFKEK_Date) VALUES "
            "(70, 7, 100, 1, '2026-02-15'), (71, 7, 100, 2, '2026-02-15'), (80, 8, 200, 3, '2026-02-20'), "
            "(90, 9, 200, 8, '2026-02-01');"
            "INSERT INTO BnkDocR (BnkDoc_Rcd, BnkDoc_CdDoc, BnkDoc_DocLnk2, BnkDoc_Stt, BnkDoc_DocDat) VALUES "
            "(500, 1, 525, 0, '2026-02-17'), (501, 1, 525, 1, '2026-02-17');"
            "INSERT INTO RfoGrp (RfoGrp_FinRcd, RfoGrp_BnkRcd) VALUES (7, 500), (7, 501)");
    }
    // Accounting object 3 and the day 20.02.2026 are fixed, so the register number alone decides
    // whether the target exists: 4 does, 5 does not.
    int Move(int32_t commitment, int32_t number, uint8_t lookUp = 1) {
        Host().transcript().Clear();
        return Call<test_ardelin_routines::f_Move_>(commitment, int16_t{3}, Day(20, 2, 2026), number, lookUp,
                                                    uint8_t{1}, int8_t{5});
    }
    using Texts = std::vector<std::string>;
};

TEST_F(ArdelinMoveTest, ACommitmentTakesTheDaysNumberingWithItsEarlierObligationsAndUnpostedOrders) {
    Start(1, "TestArdelinRoutines");
    Seed();
    EXPECT_EQ(Move(100, 4), 1);
    EXPECT_EQ(BoxTexts(), Texts{});
    // Only the link to the register changes; the commitment keeps its own date of 10.02.
    EXPECT_EQ(Rows("SELECT RubRec_DRcd, RubRec_DtRub FROM RubRec WHERE RubRec_Rcd = 100", 2), Texts{"20|2026-02-10"});
    EXPECT_EQ(
        Rows("SELECT RubKEK_Rcd, RubKEK_KEKNpp, RubKEK_DRcd FROM RubKEKV WHERE RubKEK_RecRcd = 100 ORDER BY 1", 3),
        (Texts{"41|6|20", "43|2|20", "44|7|20"}));
    // Financial commitment 7 takes register number 9 from the one already on 20.02, not 12 from
    // 01.02. Its RubFin_Dt becomes the day itself and its RubFin_Date falls five days later, on
    // 25.02.
    EXPECT_EQ(Rows("SELECT RubFin_Rcd, RubFin_NmrR, RubFin_Dt, RubFin_Date FROM RubFin ORDER BY 1", 4),
              (Texts{"7|9|2026-02-20|2026-02-25", "8|9|2026-02-20|2026-02-20", "9|12|2026-02-01|2026-02-01"}));
    EXPECT_EQ(Rows("SELECT RubFKEK_Rcd, RubFKEK_KEKNpp, RubFKEK_Date FROM RubFKEK ORDER BY 1", 3),
              (Texts{"70|4|2026-02-25", "71|5|2026-02-25", "80|3|2026-02-20", "90|8|2026-02-01"}));
    // Order 500 is brought up to the new day, while the posted order 501 keeps its date although
    // it pays the same financial commitment.
    EXPECT_EQ(Rows("SELECT BnkDoc_Rcd, BnkDoc_DocDat FROM BnkDocR ORDER BY 1", 2),
              (Texts{"500|2026-02-20", "501|2026-02-17"}));
}

TEST_F(ArdelinMoveTest, NoRegisterOrAGroupHeadMovesNothing) {
    Start(1, "TestArdelinRoutines");
    Seed();
    EXPECT_EQ(Move(100, 5), 0);
    EXPECT_EQ(BoxTexts(), Texts{"Внимание! | Записи на указанную дату и номер не существует"});
    // A result of 1 does not prove that anything moved: the group head is refused by a box and
    // still returns 1, whereas a missing register returns 0.
    EXPECT_EQ(Move(300, 4), 1);
    EXPECT_EQ(BoxTexts(),
              Texts{"Внимание! | Данное обязательство является объединяющим!\r\nПеремещение на дату, запрещено!"});
    EXPECT_EQ(Rows("SELECT RubRec_DRcd FROM RubRec WHERE RubRec_Rcd IN (100, 300) ORDER BY RubRec_Rcd", 1),
              (Texts{"10", "10"}));
}

TEST_F(ArdelinMoveTest, AnOnlyLaterObligationIsBroughtToTheDayOnlyWhenTheUserAgrees) {
    // Both answers start from a new seed, since agreeing rewrites the dates that the question
    // depends on.
    for (int answer : {kEventCancel, kEventOk}) {
        SCOPED_TRACE(answer);
        TearDown();
        Start(1, "TestArdelinRoutines");
        Seed();
        // The obligation and its orders lie after the day; a flow refers to order 502.
        Database().Execute(
            "UPDATE RubFin SET RubFin_Dt = '2026-02-23' WHERE RubFin_Rcd = 7;"
            "UPDATE BnkDocR SET BnkDoc_DocDat = '2026-02-24';"
            "INSERT INTO BnkDocR (BnkDoc_Rcd, BnkDoc_CdDoc, BnkDoc_DocLnk2, BnkDoc_Stt, BnkDoc_DocDat) VALUES "
            "(502, 1, 525, 0, '2026-02-24');"
            "INSERT INTO RfoGrp (RfoGrp_FinRcd, RfoGrp_BnkRcd) VALUES (7, 502);"
            "INSERT INTO FinFlow (Flow_Rcd, Flow_CdDoc, Flow_DocRcd) VALUES (1, 1, 502)");
        // The answer must be waiting before the move, which asks in the middle of its work. 60417
        // is the one that agrees here, 60423 the one that declines.
        Host().boxes().PushAnswer(answer == kEventOk ? 60417 : 60423);
        // Declining is no failure: the move returns 1 either way.
        EXPECT_EQ(Move(100, 4), 1);
        EXPECT_EQ(BoxTexts(), Texts{"Внимание | Изменить дату фин.обязательства и ПП,\r\nна более старую дату "
                                    "юр.обязательства - 20.02.2026 ?"});
        const bool yes = answer == kEventOk;
        EXPECT_EQ(Rows("SELECT RubFin_Dt FROM RubFin WHERE RubFin_Rcd = 7", 1),
                  Texts{yes ? "2026-02-20" : "2026-02-23"});
        // Of the three orders of 24.02 only 500 can change: 501 is posted and 502 is referred to
        // by a flow, so both keep their date even when the user agrees.
        EXPECT_EQ(Rows("SELECT BnkDoc_DocDat FROM BnkDocR ORDER BY BnkDoc_Rcd", 1),
                  (Texts{yes ? "2026-02-20" : "2026-02-24", "2026-02-24", "2026-02-24"}));
    }
}

TEST_F(ArdelinMoveTest, TheCommandAsksTheDateAndMovesTheMarkedOrTheCurrentCommitment) {
    Start(1, "TestArdelinRoutines");
    Seed();
    Database().Execute(
        "INSERT INTO RubRec (RubRec_Rcd, RubRec_DRcd, RubRec_DtRub, RubRec_CdDoc) VALUES (101, 10, '2026-02-10', 35)");
    // The current commitment and the marked list are passed together and the command chooses
    // between them; an empty list is passed with a count of 0.
    const auto move = [this](int32_t current, const std::vector<int32_t>& marked) {
        Host().transcript().Clear();
        Call<test_ardelin_routines::f_MoveCommand_>(int16_t{3}, current, marked.data(),
                                                    static_cast<int>(marked.size()));
    };
    const auto days = [this] { return Rows("SELECT RubRec_Rcd, RubRec_DRcd FROM RubRec ORDER BY 1", 2); };
    // An empty date is asked again; cancelling moves nothing.
    Script().Type("date", "").Press(kEventOk).Press(kEventCancel);
    move(100, {});
    EXPECT_EQ(BoxTexts(), Texts{"Ошибка! | Введите дату"});
    // A register that does not exist stops the command at its first commitment.
    Script().Type("date", "20.02.2026").Type("number", "5").Press(kEventOk);
    move(100, {100, 101});
    // A single box for two marked commitments proves the stop: going on to 101 would have brought
    // the same message again.
    EXPECT_EQ(BoxTexts(), Texts{"Внимание! | Записи на указанную дату и номер не существует"});
    EXPECT_EQ(days(), (Texts{"100|10", "101|10", "200|20", "300|10"}));
    // The marked ones, not the current one.
    Script().Type("date", "20.02.2026").Type("number", "4").Press(kEventOk);
    // The current commitment 300 is not among the marks and must stay in register 10.
    move(300, {100, 101});
    EXPECT_EQ(days(), (Texts{"100|20", "101|20", "200|20", "300|10"}));
    // Without marks the current one.
    Script().Type("date", "20.02.2026").Type("number", "4").Press(kEventOk);
    // As a group head, 300 would be refused, so the flag is cleared to let the move itself be
    // seen.
    Database().Execute("UPDATE RubRec SET RubRec_GrpHd = 0 WHERE RubRec_Rcd = 300");
    move(300, {});
    EXPECT_EQ(days(), (Texts{"100|20", "101|20", "200|20", "300|20"}));
}

}  // namespace
}  // namespace velta::test
