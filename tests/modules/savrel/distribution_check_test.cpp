// The checks a legal commitment passes when the user accepts it, in both interface languages, with
// the form run headless by the editor of the routines' test module.
#include <algorithm>
#include <string>
#include <vector>

#include "savrel_fixture.h"

namespace velta::test {
namespace {

constexpr const char* kKekvPage = "0x2000001";
constexpr const char* kCardsPage = "0x2000003";
constexpr int kNoLines = -1;

struct CheckCase {
    const char* name;
    int distribution;    // sRubNstRdCont
    const char* number;  // typed basis-document number
    const char* sum;     // typed document sum
    int64_t kekv;        // the one KEKV line's sum in cents, kNoLines for none
    int16_t cardFile;    // the organisation's analytic card file, 0 for none
    int64_t cards;       // the analytic-card total in cents
    const char* russian;
    const char* ukrainian;
    const char* page;  // the page brought to the front, none for a header check
};

const CheckCase kCases[] = {
    {"an empty number, before any sum", 1, "", "250.00", 24999, 0, 0, "Сообщение | Не заполнен номер документа",
     "Повідомлення | Не заповнено номер документа", nullptr},
    {"by KEKV, the lines short of the sum", 1, "Д-1", "250.00", 24999, 0, 0,
     "Внимание! | Сумма разноски по КЭКРам не равна сумме документа!",
     "Увага! | Сума розноски по КЕКВам не дорівнює сумі документа", kKekvPage},
    {"by cards, the cards short of the sum", 2, "Д-1", "250.00", 24999, 3, 10000,
     "Внимание! | Сумма разноски по аналит.карточкам не равна сумме документа!",
     "Увага! | Сума розноски по аналіт. карточнам не дорівнює сумі документа!", kCardsPage},
    {"by cards without cards, the lines above the sum", 2, "Д-1", "200.00", 24999, 0, 0,
     "Внимание! | Сумма по КЭКРам не должна быть больше\r\n суммы документа!",
     "Увага! | Сума по КЕКВам не повинна перевищувати \r\nсуму документа!", kKekvPage},
    {"by cards without cards or lines", 2, "Д-1", "200.00", kNoLines, 0, 0,
     "Внимание! | Отсутствует разноска по шифрам!", "Увага! | Відсутня розноска по шифрам!", kKekvPage},
    {"by both, the lines right and the cards short", 3, "Д-1", "249.99", 24999, 3, 10000,
     "Внимание! | Сумма разноски по аналит.карточкам не равна сумме документа!",
     "Увага! | Сума розноски по аналіт. карточнам не дорівнює сумі документа!", kCardsPage},
};

class DistributionCheckTest : public SavrelTest {
protected:
    // Commitment 100 with its KEKV line 900 of the sum (or none), the distribution setting and the
    // organisation's card file with the commitment's cards as given.
    void Arrange(uint8_t language, int distribution, int64_t kekvCents, int16_t cardFile, int64_t cardCents) {
        StartRoutines(language);
        SeedCommitment();
        SaveSettings({{"sRubNstRdCont", 0x11, distribution}});
        Database().Execute("DELETE FROM RubKEKV WHERE RubKEK_Rcd = 901");
        if (kekvCents == kNoLines)
            Database().Execute("DELETE FROM RubKEKV");
        else
            Database().Execute("UPDATE RubKEKV SET RubKEK_KEKSm = " + std::to_string(kekvCents) + " / 100.0");
        if (cardFile == 0) return;
        // The organisation's card file and the commitment's one card, which the form's cards page loads.
        Database().Execute(
            "INSERT INTO SOuParam (OuParm_Ou, OuParm_Id, OuParm_Val) VALUES (5, 'Uno60_AnlCrd', '" +
            std::to_string(cardFile) +
            "');"
            "INSERT INTO XANL (XANL_RCD, XANL_OWN, XANL_CD, XANL_NM) VALUES (31, 0, '031', 'Бумага');"
            "INSERT INTO FinAnl (FinAnl_CdDoc, FinAnl_DocRcd, FinAnl_FlowRcd, FinAnl_RcdAnl, FinAnl_Sm) VALUES "
            "(35, 100, 0, 31, " +
            std::to_string(cardCents) + " / 100.0)");
    }
    int Edit() { return Call<sr::f_EditDoc_>(100, nullptr, nullptr, nullptr, nullptr); }
    std::string Stored() { return Rows("SELECT RubRec_DcCd, RubRec_DcSm FROM RubRec WHERE RubRec_Rcd = 100", 2)[0]; }
};

TEST_F(DistributionCheckTest, EachFailingCheckShowsItsMessageOnItsPageAndKeepsTheEditorOpen) {
    for (uint8_t language : {uint8_t{1}, uint8_t{2}}) {
        for (const CheckCase& c : kCases) {
            SCOPED_TRACE(std::string(c.name) + ", language " + std::to_string(language));
            Arrange(language, c.distribution, c.kekv, c.cardFile, c.cards);
            // The sum is shown once there is a basis document; the number is typed last.
            Script().Type("basis-number", "Д-1").Type("basis-sum", c.sum).Type("basis-number", c.number);
            Script().Press(kEventOk);
            Script().Answer(kEventNo).Press(kEventEsc);
            EXPECT_EQ(Edit(), 1);
            EXPECT_FALSE(Host().windows().TakeScriptFailure());
            std::vector<std::string> boxes = BoxTexts();
            ASSERT_EQ(boxes.size(), 2u);  // the refusal, then the question of the unsaved close
            EXPECT_EQ(boxes[0], language == 2 ? c.ukrainian : c.russian);
            for (const char* page : {kKekvPage, kCardsPage}) {
                const bool shown = c.page != nullptr && std::string(c.page) == page;
                EXPECT_EQ(CountCalls(std::string("window.SelectPage(") + page + ")"), shown ? 1u : 0u) << page;
            }
            EXPECT_EQ(Stored(), "|0.00");
            TearDown();
        }
    }
}

TEST_F(DistributionCheckTest, ANegativeRestAsksAndTheAnswerDecides) {
    struct Case {
        uint8_t language;
        int answer;
        bool saved;
        const char* question;
    };
    const Case cases[] = {
        {1, kEventOk, true,
         "Внимание! | Сумма остатка по юридическому обязательству меньше нуля.\r\nСохранить документ?"},
        {1, kEventNo, false,
         "Внимание! | Сумма остатка по юридическому обязательству меньше нуля.\r\nСохранить документ?"},
        {2, kEventOk, true, "Увага! | Сума залишку по юридичному зобов'язанню менша за нуль.\r\nЗберегти документ?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.question + std::string(" answered ") + std::to_string(c.answer));
        Arrange(c.language, 1, 25000, 0, 0);
        // An obligation has paid 250.05 of the line's 250.00.
        SeedObligation(7, Day(2, 3, 2026), 4, {{20, 40, 250050000}});
        // With a financial obligation the header is read-only: the basis document is stored already.
        Database().Execute("UPDATE RubRec SET RubRec_DcCd = 'Д-1', RubRec_DcSm = 250 WHERE RubRec_Rcd = 100");
        Script().Answer(c.answer).Press(kEventOk);
        if (c.answer != kEventOk) Script().Answer(kEventNo).Press(kEventEsc);
        Edit();
        EXPECT_FALSE(Host().windows().TakeScriptFailure());
        EXPECT_EQ(BoxTexts().front(), c.question);
        EXPECT_EQ(Stored(), "Д-1|250.00");
        const std::vector<std::string> audit = Audit();
        EXPECT_EQ(std::count_if(audit.begin(), audit.end(), [](const std::string& r) { return r.starts_with("31 "); }),
                  c.saved ? 1 : 0);  // the save's record
        TearDown();
    }
}

TEST_F(DistributionCheckTest, OnlyTheWholeDocumentAndTheBasisControlCheckTheNumberAndSilentChecksAskNothing) {
    StartRoutines();
    Call<sr::f_Cargo_>()->distributionControl = 1;
    State().header->kekvRestTotal = -1;  // a rest below zero, with no number and no sums
    struct Case {
        uint32_t control;
        uint8_t verbose;
        const char* box;  // none when empty
    };
    const Case cases[] = {
        {0, 1, "Сообщение | Не заполнен номер документа"},
        {0x6000002, 0, ""},
        {0x6000003, 0, ""},  // no number check; the rest below zero refuses silently
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        Host().transcript().Clear();
        EXPECT_EQ(Call<sr::f_Check_>(c.control, c.verbose), 0);
        EXPECT_EQ(BoxTexts(), c.box[0] == '\0' ? std::vector<std::string>{} : std::vector<std::string>{c.box});
    }
    State().header->kekvRestTotal = 0;
    EXPECT_EQ(Call<sr::f_Check_>(0x6000003, 0), 1);
}

}  // namespace
}  // namespace velta::test
