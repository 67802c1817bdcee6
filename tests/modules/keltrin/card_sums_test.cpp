// Setting a card's analytics sum of a commitment (35), an obligation (311) or the open editor's
// TFinAnl: lines updated and created, the card file of the accounting object asked through
// HADREL's analytic-card object, and each failure reported under its owner.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "keltrin_fixture.h"
#include "refused_writes.h"
#include "velta/abi/procs/hadrel.h"

namespace velta::test {
namespace {

constexpr int64_t kWideCard = (int64_t{1} << 32) + 7;  // a card id that needs all 8 bytes
constexpr int64_t kOtherFilesCard = 40;                // a card of card file 4

// HADREL's calls when the object is created for card file 3 and asked about the card.
std::vector<std::string> CardFileAsked(int64_t card) {
    // Lists the calls in the order they are expected, with one Destroy for the one Create. Card
    // file 3 is org unit 5's, so the list only fits documents and days of that unit.
    return {"HADREL.f_AnlCrd_Create_(ptr, 3, 0)", "HADREL.f_AnlCrd_Find_(ptr, " + std::to_string(card) + ", 0, 0)",
            "HADREL.f_AnlCrd_Destroy_(ptr)"};
}

class KeltrinCardSumsTest : public KeltrinTest {
protected:
    void SetUp() override {
        StartKeltrin();
        SeedRegister();
        // Org unit 5 keeps card file 3, org unit 6 none; register day 71 is org unit 6's.
        Database().Execute(
            "INSERT INTO SOuParam (OuParm_Ou, OuParm_Id, OuParm_Val) VALUES (5, 'Uno60_AnlCrd', '3');"
            "INSERT INTO RubD2 (RubD_Rcd, RubD_Date, RubD_Year, RubD_OuRcd) VALUES (71, '2026-03-15', 2026, 6);"
            "INSERT INTO XANL (XANL_RCD, XANL_OWN, XANL_KRT) VALUES (31, 0, 3), (32, 0, 3), (33, 0, 3), (40, 0, 4), (" +
            std::to_string(kWideCard) + ", 0, 3), (" + std::to_string(kWideCard + 1) +
            ", 0, 3);"
            // Commitment 100 holds cards 31 and the wide one, commitment 102 card 33, obligation 200
            // of commitment 100 card 31.
            "INSERT INTO FinAnl (FinAnl_CdDoc, FinAnl_DocRcd, FinAnl_FlowRcd, FinAnl_RcdAnl, FinAnl_Sm) VALUES"
            " (35, 100, 7, 31, 10), (35, 100, 7, " +
            std::to_string(kWideCard) + ", 1), (35, 102, 0, 33, 1), (311, 200, 0, 31, 2)");
        OpenEditorTables();
        // The open editor starts with a single line, card 5 with 1.00, so that writing another
        // card has to leave a foreign line alone.
        ob::g_finAnl = {};
        ob::g_finAnl.rcdAnl = 5;
        ob::g_finAnl.sm = kMicro;
        ASSERT_EQ(Service().Insert(&ob::g_tFinAnlTable), 1);
        ASSERT_EQ(Service().Open(&ob::g_rubDTable, 2), 1);
        // Set only after the open has succeeded. TearDown also runs when SetUp stops at a failed
        // ASSERT, and must not close a table that was never opened.
        rubDOpen_ = true;
        StandOnRegisterDay(70);
        PositionCallerTables();
        // Comes last, so that calls made while seeding and positioning do not count in the calls
        // and reports the tests compare.
        Host().transcript().Clear();
    }
    void TearDown() override {
        // The table has to be closed before the base class tears down, while the service is still
        // there.
        if (rubDOpen_) Service().Close(&ob::g_rubDTable);
        KeltrinTest::TearDown();
    }

    // The register day the editor stands on.
    void StandOnRegisterDay(int32_t day) {
        // GetKey looks up the value standing in the record, so the index is selected and the key
        // written into g_rubD first. The row found stays current and decides which card file the
        // open document is checked against.
        Service().SelectIndex(&ob::g_rubDTable, 2);
        ob::g_rubD.rcd = day;
        ASSERT_NE(Service().GetKey(&ob::g_rubDTable), 0);
    }

    // The lines of a table as "code|document|flow|card|sum" (TFinAnl: "flow|card|sum").
    std::vector<std::string> Lines(const char* table) {
        const std::string register_ = "FinAnl_CdDoc || '|' || FinAnl_DocRcd || '|' || ";
        // In SQL a null joined with || makes the whole line null, so an empty flow is turned into
        // the word 'null' first. Sums are printed with two decimals, which makes 12500000
        // millionths read 12.50.
        const std::string line =
            "ifnull(FinAnl_FlowRcd, 'null') || '|' || FinAnl_RcdAnl || '|' || printf('%.2f', FinAnl_Sm)";
        // Ordering by bookmark keeps an updated line at its place and puts a new one last, which
        // is what the expected lists of the tests rely on.
        storage::Statement rows = Database().Prepare("SELECT " + (std::string(table) == "FinAnl" ? register_ : "") +
                                                     line + " FROM " + table + " ORDER BY bookmark");
        std::vector<std::string> lines;
        while (rows.Step()) lines.push_back(std::get<std::string>(rows.Column(0)));
        return lines;
    }

    // Each report as "title | text | owner".
    std::vector<std::string> Reports() const {
        // A box with an owner reads "title | text", then the owner, then the file. The 9 skipped
        // is the length of "\n\nOwner: ", and the text from ", File: " on is dropped, so reports
        // do not depend on source positions. A box without an owner is kept as it is.
        std::vector<std::string> reports;
        for (const std::string& box : BoxTexts()) {
            const size_t owner = box.find("\n\nOwner: ");
            const size_t file = box.find(", File: ", owner);
            reports.push_back(owner == std::string::npos
                                  ? box
                                  : box.substr(0, owner) + " | " + box.substr(owner + 9, file - owner - 9));
        }
        return reports;
    }

    // Runs the call and checks that every watched table kept its index, range and position, the
    // written table holding `added` more rows.
    template <class Call>
    void ExpectTablesKeptWriting(const char* what, TableDescr* written, int64_t added, Call call) {
        // The views are taken before the call, and only the row count of the written table is
        // raised. With 0 added the check is that nothing but the contents of existing rows may
        // have changed.
        auto expected = Views();
        expected[written->name].rows += added;
        call();
        EXPECT_EQ(Views(), expected) << what;
    }

    // Commitment 0 means the open editor's TFinAnl, any other number a commitment of the register.
    uint8_t SetUb(int32_t commitment, int64_t card, MeroFD* sum) {
        return Call<kel::UB_Anl_SetSm_>(commitment, card, sum);
    }
    uint8_t SetFb(int32_t obligation, int64_t card, MeroFD* sum) {
        return Call<kel::FB_Anl_SetSm_>(obligation, card, sum);
    }

    // A sum field of 6 decimals holding the amount in millionths.
    MeroFD* Sum(int64_t micro) {
        // The fixture owns both the amount and the field. Each sits in its own allocation, so the
        // pointers handed out, and the field's pointer to its amount, stay valid when the vectors
        // grow. A test may therefore ask for many sums.
        sums_.push_back(std::make_unique<int64_t>(micro));
        fields_.push_back(std::make_unique<MeroFD>(DataField("sum", sums_.back().get(), kTypeSum, 8, 6)));
        return fields_.back().get();
    }

private:
    bool rubDOpen_ = false;
    std::vector<std::unique_ptr<int64_t>> sums_;
    std::vector<std::unique_ptr<MeroFD>> fields_;
};

// One call with its answer, the rows it adds to FinAnl, and the full contents of the table
// afterwards.
struct Step {
    const char* call;
    std::function<uint8_t()> run;
    uint8_t answer;
    int64_t added;  // FinAnl rows
    std::vector<std::string> lines;
};

TEST_F(KeltrinCardSumsTest, RegisterLinesAreUpdatedOrCreatedWholeWhereTheDocumentMayHoldTheCard) {
    const std::string wide = std::to_string(kWideCard);
    const std::vector<std::string> seeded = {"35|100|7|31|10.00", "35|100|7|" + wide + "|1.00", "35|102|0|33|1.00",
                                             "311|200|0|31|2.00"};
    // The steps build on each other, each list being the whole table after all steps so far, so
    // they cannot be reordered or run alone. Commitment 100's seeded lines carry flow 7, and a new
    // line that had kept the scanned record would show 7 where 0 is expected.
    const Step steps[] = {
        {"the commitment's line of the card takes the sum",
         [this] { return SetUb(100, 31, Sum(12'500'000)); },
         1,
         0,
         {"35|100|7|31|12.50", seeded[1], seeded[2], seeded[3]}},
        {"a card the commitment has no line for gets a new line, nothing of the lines scanned carried into it",
         [this] { return SetUb(100, 32, Sum(3'250'000)); },
         1,
         1,
         {"35|100|7|31|12.50", seeded[1], seeded[2], seeded[3], "35|100|0|32|3.25"}},
        {"a second call updates that line",
         [this] { return SetUb(100, 32, Sum(4'000'000)); },
         1,
         0,
         {"35|100|7|31|12.50", seeded[1], seeded[2], seeded[3], "35|100|0|32|4.00"}},
        {"a card only another commitment holds is not written for the obligation",
         [this] { return SetFb(200, 33, Sum(5'000'000)); },
         0,
         0,
         {"35|100|7|31|12.50", seeded[1], seeded[2], seeded[3], "35|100|0|32|4.00"}},
        {"a card the obligation's commitment holds gets a line of the obligation",
         [this] { return SetFb(200, kWideCard, Sum(6'000'000)); },
         1,
         1,
         {"35|100|7|31|12.50", seeded[1], seeded[2], seeded[3], "35|100|0|32|4.00", "311|200|0|" + wide + "|6.00"}},
        {"the obligation's line of the card takes the sum",
         [this] { return SetFb(200, 31, Sum(2'500'000)); },
         1,
         0,
         {"35|100|7|31|12.50", seeded[1], seeded[2], "311|200|0|31|2.50", "35|100|0|32|4.00",
          "311|200|0|" + wide + "|6.00"}},
    };
    // The card of each step, by position. A step added above needs its card here at the same
    // place, or the wrong HADREL calls are expected.
    const int64_t cards[] = {31, 32, 32, 33, kWideCard, 31};
    for (size_t i = 0; i < std::size(steps); ++i) {
        const Step& step = steps[i];
        // Cleared before each step, so that the calls and reports compared below come from this
        // step alone.
        Host().transcript().Clear();
        ExpectTablesKeptWriting(step.call, &ob::g_finAnlTable, step.added,
                                [&] { EXPECT_EQ(step.run(), step.answer) << step.call; });
        EXPECT_EQ(Lines("FinAnl"), step.lines) << step.call;
        // The card file is asked in each step, also in the one that writes nothing. There card 33
        // is in card file 3 but held only by commitment 102, while obligation 200 belongs to
        // commitment 100. The answer is 0 without any report.
        EXPECT_EQ(CallsOf("HADREL."), CardFileAsked(cards[i])) << step.call;
        EXPECT_EQ(Reports(), std::vector<std::string>{}) << step.call;
    }
}

TEST_F(KeltrinCardSumsTest, EachFailureIsReportedUnderItsOwnerAndWritesNothing) {
    struct Failure {
        const char* call;
        const char* refused;  // the change FinAnl refuses, or null
        std::function<uint8_t()> run;
        std::string report;
    };
    const char* const ub = "UB_Anl_SetSm_";
    const char* const fb = "FB_Anl_SetSm_";
    // Whether a case updates or inserts follows from the seeded lines: commitment 100 holds card
    // 31 but not 32, and obligation 200 holds 31 but not the wide card. The texts differ between
    // the two owners. A commitment tells a refused insert from a missing sum, while an obligation
    // reports both with one text. The id 4294967304 is kWideCard + 1, printed in full.
    const Failure failures[] = {
        {"an unknown obligation", nullptr, [this] { return SetFb(999, 31, Sum(kMicro)); },
         std::string("RUB | Ошибка при создании объекта аналитики | ") + fb},
        {"a commitment's card of another card file", nullptr,
         [this] { return SetUb(100, kOtherFilesCard, Sum(kMicro)); },
         std::string("RUB | Аналитическая карточка с ИД 40 не найдена в картотеке объекта учета. | ") + ub},
        {"an obligation's card of another card file", nullptr,
         [this] { return SetFb(200, kOtherFilesCard, Sum(kMicro)); },
         std::string("RUB | Аналитическая карточка с ИД 40 не найдена в картотеке объекта учета. | ") + fb},
        {"a commitment's line refused", "UPDATE", [this] { return SetUb(100, 31, Sum(kMicro)); },
         std::string("RUB | Ошибка модификации записи аналитики. | ") + ub},
        {"a commitment's new line without a sum", nullptr, [this] { return SetUb(100, 32, nullptr); },
         std::string("RUB | Ошибка модификации записи аналитики при вставке. | ") + ub},
        {"a commitment's new line refused", "INSERT", [this] { return SetUb(100, kWideCard + 1, Sum(kMicro)); },
         std::string("RUB | Новая запись аналитической карточки не создана. ИД - 4294967304 | ") + ub},
        {"an obligation's line refused", "UPDATE", [this] { return SetFb(200, 31, Sum(kMicro)); },
         std::string("RUB | Ошибка модификации записи аналитики фин обязательства. | ") + fb},
        {"an obligation's line without a sum", nullptr, [this] { return SetFb(200, 31, nullptr); },
         std::string("RUB | Ошибка модификации записи аналитики фин обязательства. | ") + fb},
        {"an obligation's new line refused", "INSERT", [this] { return SetFb(200, kWideCard, Sum(kMicro)); },
         std::string("RUB | Ошибка модификации записи аналитики фин обязательства при вставке. | ") + fb},
        {"an obligation's new line without a sum", nullptr, [this] { return SetFb(200, kWideCard, nullptr); },
         std::string("RUB | Ошибка модификации записи аналитики фин обязательства при вставке. | ") + fb},
    };
    // Taken once for all cases. Since no failure may write, each case starts from these lines and
    // has to leave them.
    const std::vector<std::string> lines = Lines("FinAnl");
    for (const Failure& failure : failures) {
        Host().transcript().Clear();
        // The refusal is a trigger on the table. It is dropped right after the call, as it would
        // otherwise also refuse the writes of later cases and give them the wrong report.
        if (failure.refused != nullptr) RefuseWrites(Database(), "FinAnl", failure.refused);
        ExpectTablesKept(failure.call, [&] { EXPECT_EQ(failure.run(), 0) << failure.call; });
        if (failure.refused != nullptr)
            Database().Execute(std::string("DROP TRIGGER refuse_FinAnl_") + failure.refused);
        EXPECT_EQ(Reports(), std::vector<std::string>{failure.report}) << failure.call;
        EXPECT_EQ(Lines("FinAnl"), lines) << failure.call;
    }
}

// The open editor's line is written whenever the object is ready; a card outside the card file of
// the current register day's accounting object is reported all the same. An accounting object
// without a card file leaves the object empty: HADREL is neither asked nor told to destroy it.
TEST_F(KeltrinCardSumsTest, TheOpenDocumentsLineAndTheCardFileOfTheCurrentRegisterDay) {
    struct Case {
        const char* call;
        int32_t day;
        int64_t card;
        int64_t micro;
        std::vector<std::string> calls;
        std::vector<std::string> reports;
        std::vector<std::string> lines;
    };
    const std::string notFound = "RUB | Аналитическая карточка с ИД 40 не найдена в картотеке объекта учета. | ";
    // These cases build on each other too. The last finds the line of card 40 that the one before
    // it created, so it updates 1.00 to 2.00 and adds no row.
    const Case cases[] = {
        {"a card of the day's card file, new", 70, 31, 3'000'000, CardFileAsked(31), {}, {"0|5|1.00", "0|31|3.00"}},
        {"a card of the day's card file, again", 70, 31, 4'000'000, CardFileAsked(31), {}, {"0|5|1.00", "0|31|4.00"}},
        {"a card outside the day's card file",
         70,
         kOtherFilesCard,
         kMicro,
         CardFileAsked(kOtherFilesCard),
         {notFound + "_CheckAnlCrdByDefault"},
         {"0|5|1.00", "0|31|4.00", "0|40|1.00"}},
        {"a day whose accounting object keeps no card file",
         71,
         kOtherFilesCard,
         2'000'000,
         {},
         {notFound + "_CheckAnlCrdByDefault"},
         {"0|5|1.00", "0|31|4.00", "0|40|2.00"}},
    };
    for (const Case& c : cases) {
        // Moved before the transcript is cleared, so that only the calls of SetUb are compared.
        StandOnRegisterDay(c.day);
        Host().transcript().Clear();
        // The added rows are worked out from the line counts before the call. In the first case
        // one line stands against two expected, which gives 1; in the second two against two,
        // which gives 0.
        ExpectTablesKeptWriting(c.call, &ob::g_tFinAnlTable, Lines("TFinAnl").size() < c.lines.size() ? 1 : 0,
                                [&] { EXPECT_EQ(SetUb(0, c.card, Sum(c.micro)), 1) << c.call; });
        EXPECT_EQ(CallsOf("HADREL."), c.calls) << c.call;
        EXPECT_EQ(Reports(), c.reports) << c.call;
        EXPECT_EQ(Lines("TFinAnl"), c.lines) << c.call;
    }
    // On the register an accounting object without a card file finds no card, and nothing is asked.
    Host().transcript().Clear();
    // The same condition ends differently here: the open document was written and answered 1, the
    // register call answers 0, and the report names the procedure itself as owner instead of
    // _CheckAnlCrdByDefault.
    EXPECT_EQ(SetUb(101, 31, Sum(kMicro)), 0);
    EXPECT_EQ(CallsOf("HADREL."), std::vector<std::string>{});
    EXPECT_EQ(Reports(),
              std::vector<std::string>{
                  "RUB | Аналитическая карточка с ИД 31 не найдена в картотеке объекта учета. | UB_Anl_SetSm_"});
}

// Card 0 names no card: nothing is asked, reported or written, in the open editor either.
TEST_F(KeltrinCardSumsTest, CardZeroIsNeverWritten) {
    // Both procedures are tried on the open document and on the register, since 0 as the first
    // argument takes another path than a stored document does.
    const std::function<uint8_t()> calls[] = {
        [this] { return SetUb(0, 0, Sum(kMicro)); },
        [this] { return SetFb(0, 0, Sum(kMicro)); },
        [this] { return SetUb(100, 0, Sum(kMicro)); },
        [this] { return SetFb(200, 0, Sum(kMicro)); },
    };
    const std::vector<std::string> lines = Lines("FinAnl"), open = Lines("TFinAnl");
    // Besides the unchanged views, the lines of both tables are compared below, because a sum
    // overwritten in place would leave the row counts as they are.
    for (const auto& call : calls) ExpectTablesKept("card 0", [&] { EXPECT_EQ(call(), 0); });
    EXPECT_EQ(CallsOf("HADREL."), std::vector<std::string>{});
    EXPECT_EQ(Reports(), std::vector<std::string>{});
    EXPECT_EQ(Lines("FinAnl"), lines);
    EXPECT_EQ(Lines("TFinAnl"), open);
}

// An object HADREL refuses to create is never destroyed, and nothing is written.
TEST_F(KeltrinCardSumsTest, AnObjectNotCreatedIsReportedAndNeverDestroyed) {
    // The replacement answers 0, which counts as refused, and records no call of its own. An empty
    // HADREL list below therefore means that neither Find nor Destroy was reached.
    Host().linker().HostModule("HADREL").Replace<decl::hadrel::f_AnlCrd_Create_>(
        [](decl::hadrel::AnlEditState*, int16_t, int32_t) { return 0; });
    const std::vector<std::string> lines = Lines("FinAnl"), open = Lines("TFinAnl");
    EXPECT_EQ(SetUb(100, 31, Sum(kMicro)), 0);
    // For the open document too, an object that could not be created stops the write and gives 0,
    // unlike a card that is merely not found, which is reported and still written.
    EXPECT_EQ(SetUb(0, 31, Sum(kMicro)), 0);
    EXPECT_EQ(CallsOf("HADREL."), std::vector<std::string>{});
    EXPECT_EQ(Reports(),
              (std::vector<std::string>{"RUB | Ошибка при создании объекта аналитики | UB_Anl_SetSm_",
                                        "RUB | Ошибка при создании объекта аналитики | _CheckAnlCrdByDefault"}));
    EXPECT_EQ(Lines("FinAnl"), lines);
    EXPECT_EQ(Lines("TFinAnl"), open);
}

}  // namespace
}  // namespace velta::test
