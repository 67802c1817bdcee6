// The checks an obligation passes before it is saved, in both interface languages.
#include "brasko_fixture.h"

namespace velta::test {
namespace {

// Runs the obligation editor over a table of refused obligations, once in each interface language,
// and checks the single message box, the result 0 and the page brought to the front. A row feeds
// Arrange, which starts a host and seeds it, and scripted presses then drive the editor to its
// refusal. The message is compared whole, with the title of the language before it. A second test
// holds the accepted side of the date limit.
struct ValidationCase {
    const char* name;
    int32_t number;
    uint16_t date;
    bool withLine;
    int64_t distribution;
    const char* russian;
    const char* ukrainian;
    int64_t cards = -1;          // the obligation's analytic-card total (one card), -1: the organisation keeps no cards
    const char* page = nullptr;  // the page shown with the refusal, none when a header control is meant
};

constexpr const char* kKekvPage = "0x2000001";
constexpr const char* kCardsPage = "0x2000003";

// The seeded KEKV line is worth 100, which decides the sum rows: cards of 150 exceed it and cards
// of 80 fall short. The same 80 gives two different messages, the mismatch under distribution 3
// and the KEKV excess under distribution 2.
const ValidationCase kCases[] = {
    {"no register number", 0, Day(2, 3, 2026), true, 1, "Не введен номер финансового обязательства!",
     "Не введено номер фінансового зобов'язання"},
    {"no date", 4, 0, true, 1, "Не введена дата финансового обязательства!",
     "Не введена дата фінансового зобов'язання!"},
    {"dated before the legal commitment", 4, Day(28, 2, 2026), true, 1,
     "Дата финансового обязательства не может быть\r\nменьше даты юридического обязательства!",
     "Дата фінансового зобов'язання не може бути\r\nменша від дати юридичного зобов'язання!"},
    {"no KEKV line, distributed by KEKV", 4, Day(2, 3, 2026), false, 1, "Не выполнена разноска по КЭКРам!",
     "Не виконана розноска по КЕКВам", -1, kKekvPage},
    {"no KEKV line, distributed by cards without cards", 4, Day(2, 3, 2026), false, 2,
     "Отсутствует разноска по КЭКРам!", "Відсутня розноска по КЕКВам!", -1, kKekvPage},
    {"cards above the KEKV lines, distributed by both", 4, Day(2, 3, 2026), true, 3,
     "Сумма по аналитическим карточкам не должна быть больше \r\nсуммы по КЭКРам!",
     "Сума по аналітичним карточкам не повинна бути більша \r\nза суму по КЕКВам", 150, kCardsPage},
    {"no card line, distributed by cards", 4, Day(2, 3, 2026), true, 2,
     "Не выполнена разноска по аналитической картотеке!", "Не виконана розноска по аналітичній картотеці!", 0,
     kCardsPage},
    {"cards below the KEKV lines, distributed by both", 4, Day(2, 3, 2026), true, 3,
     "Разноска выполнена неправильно: не совпадает сумма разноски по КЭКРам \r\nс суммой разноски по "
     "аналитической картотеке!",
     "Розноска виконана неправильно: не співпадає сума розноски по КЕКВам \r\nз сумою розноски по аналітичній "
     "картотеці!",
     80, kCardsPage},
    {"KEKV lines above the cards, distributed by cards", 4, Day(2, 3, 2026), true, 2,
     "Сумма по КЭКРам не должна быть больше \r\nсуммы по аналитическим карточкам!",
     "Сума по КЕКВам не повинна бути більша \r\nза суму по аналітичним карточкам!", 80, kKekvPage},
};

class ValidationTest : public BraskoTest {
protected:
    void Arrange(uint8_t language, const ValidationCase& c) {
        Start(language);
        SeedCommitment();
        SaveSettings({{"sRubNstRdCont", 0x11, c.distribution}});
        std::vector<KekvLineSeed> lines;
        if (c.withLine) lines.push_back({20, 40, 100 * kMicro});
        SeedObligation(7, c.date, c.number, lines);
        if (c.cards < 0) return;
        Database().Execute("INSERT INTO SOuParam (OuParm_Ou, OuParm_Id, OuParm_Val) VALUES (5, 'Uno60_AnlCrd', '3')");
        // At 0 the organisation keeps cards but the obligation has no card line, so the setting
        // inserted above stays and only the card row is skipped.
        if (c.cards == 0) return;
        ob::g_finAnl = {ob::kObligationDocCode, 7, 0, 31, c.cards * kMicro};
        ASSERT_EQ(Service().Insert(&ob::g_finAnlTable), 1);
    }
};

TEST_F(ValidationTest, EachFailingCheckShowsItsMessageAndKeepsTheEditorOpen) {
    for (uint8_t language : {uint8_t{1}, uint8_t{2}}) {
        for (const ValidationCase& c : kCases) {
            SCOPED_TRACE(std::string(c.name) + ", language " + std::to_string(language));
            Arrange(language, c);
            // OK runs the checks and is refused; Esc then leaves the editor, which is still open,
            // with result 0.
            Script().Press(kEventOk).Press(kEventEsc);
            EXPECT_EQ(Call<brasko::f_RubFinEdtDoc_>(7, 0, uint8_t{1}, nullptr), 0);
            const std::string expected =
                language == 2 ? std::string("Увага! | ") + c.ukrainian : std::string("Внимание! | ") + c.russian;
            EXPECT_EQ(BoxTexts(), std::vector<std::string>{expected});
            EXPECT_FALSE(Host().windows().TakeScriptFailure());
            // Both pages are counted, so a refusal that selects the wrong page fails too, and a
            // row without a page expects neither.
            for (const char* page : {kKekvPage, kCardsPage}) {
                const bool shown = c.page != nullptr && std::string(c.page) == page;
                EXPECT_EQ(CountCalls(std::string("window.SelectPage(") + page + ")"), shown ? 1u : 0u) << page;
            }
            // Arrange starts a host for each row, so the previous one is taken down here; the
            // framework calls TearDown once more after the last row.
            TearDown();
        }
    }
}

TEST_F(ValidationTest, ADocumentDatedOnTheCommitmentsDayPasses) {
    // The commitment's own day, 1 March, passes while 28 February is refused above, so only an
    // earlier date is an error.
    Arrange(1, {"", 4, Day(1, 3, 2026), true, 1, "", ""});
    Script().Press(kEventOk);
    EXPECT_EQ(Call<brasko::f_RubFinEdtDoc_>(7, 0, uint8_t{1}, nullptr), 1);
    EXPECT_TRUE(Boxes().empty());
}

}  // namespace
}  // namespace velta::test
