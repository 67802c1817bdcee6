// The estimate header form's rules: a new header's budget, the plan flags and the confirmation's
// checks over the site's detail setting.
#include <cstring>

#include "tervane_fixture.h"

namespace velta::test {
namespace {

using estimates::TervaneRecord;

// Each text is a whole box as BoxTexts gives it: title, bar and message with its line breaks. The
// strings are joined at program start in the order they stand here, so the shared parts have to
// stay above the messages built from them.
const std::string kSettingsHead = "Внимание! | В модуле \"Настройка\" на закладке \"Параметры\" \r\nвыбран признак ";
const std::string kMonthlyDetail = "\"Месячная смета и план ассигнований в разрезе детальных КЭКР\". \r\n";
const std::string kAnnualDetail =
    "\"Годовые смета в разрезе детальных КЭКР, план ассигнований в разрезе сокращенных КЭКР\". \r\n";
const std::string kM1 = kSettingsHead + kMonthlyDetail + "Не может быть установлен тип \"Сокращенный КЭКР\"!";
const std::string kM2 = kSettingsHead + kMonthlyDetail +
                        "Вводится одна общая запись для сметы и плана ассигнований с детализацией \"Месяц\"!";
const std::string kM3 =
    kSettingsHead + kAnnualDetail + "Для годовой сметы не может быть установлен тип КЭКР \"Сокращенный ...!";
const std::string kM4 = kSettingsHead + kAnnualDetail +
                        "Для месячного плана ассигнований должен быть установлен тип КЭКР \"Сокращенный ...\"!";
const std::string kM5 =
    kSettingsHead + kAnnualDetail + "Перед вводом месячного плана ассигнований нужно заполнить данные годовой сметы!";

// Header 1 is the annual main plan "Смета 1" of 2026 by full KEKV, allotments, general fund, budget 1.
class EstimateHeaderTest : public TervaneTest {
protected:
    void SetUp() override {
        Start();
        State().values->year = 2026;
        Database().Execute(
            "CREATE TABLE IF NOT EXISTS KshNst (bookmark INTEGER PRIMARY KEY, KshNst_OrgFlg INTEGER);"
            "INSERT INTO Tervane (Tervane_Rcd, Tervane_Nm, Tervane_Year, Tervane_Detail, Tervane_View, Tervane_Fond,"
            " Tervane_Bjt, Tervane_GlPlan, Tervane_OrPlan, Tervane_KEKV, Tervane_SKEKV, Tervane_KKEKV, Tervane_NKEKV,"
            " Tervane_NoKEKV, Tervane_KEKVDop) VALUES (1, 'Смета 1', 2026, 1, 0, 0, 1, 1, 0, 1, 0, 0, 0, 0, 0)");
    }
    // Header 2 of the same year, kind and budget.
    TervaneRecord& Header(int8_t detail, int8_t mainPlan, int8_t fullKekv, int8_t shortKekv) {
        TervaneRecord& h = *State().header;
        // This is the state's own record, so whatever an earlier case left in it is cleared.
        // Fields not set below stay zero, view and fond among them, which agrees with header 1.
        h = {};
        h.rcd = 2;
        std::strcpy(h.nm, "План");
        h.year = 2026;
        h.bjt = 1;
        h.detail = detail;
        h.glPlan = mainPlan;
        h.kekv = fullKekv;
        h.sKekv = shortKekv;
        return h;
    }
};

TEST_F(EstimateHeaderTest, ANewHeaderIsOfBudgetTwoExactlyWhenTheNetworkMarksOrganisations) {
    // The statements build on each other in one table: empty, then a row with flag 0, then the
    // same row with flag 1. So it is the flag that gives budget 2, not a row's presence.
    for (const auto& [rows, budget] : {std::pair<const char*, int>{"", 1},
                                       {"INSERT INTO KshNst VALUES (1, 0)", 1},
                                       {"UPDATE KshNst SET KshNst_OrgFlg = 1", 2}}) {
        SCOPED_TRACE(rows);
        if (*rows != '\0') Database().Execute(rows);
        *State().header = {};
        Call<routines::f_NewEstimateDefaults_>();
        EXPECT_EQ(State().header->bjt, budget);
        EXPECT_EQ(State().header->year, 2026);
        EXPECT_EQ(State().header->est, 1);
    }
}

TEST_F(EstimateHeaderTest, APlanFlagGoesWithTheOtherFlagOrASimilarPlan) {
    TervaneRecord& h = Header(1, 1, 1, 0);
    // Both flags are set now. The argument tells which one is being set, 1 for the main plan and 0
    // for the initial one; a refusal answers 0 and clears that flag.
    h.orPlan = 1;
    EXPECT_EQ(Call<routines::f_PlanFlagSet_>(uint8_t{1}), 0);
    EXPECT_EQ(h.glPlan, 0);
    h.glPlan = 1;
    EXPECT_EQ(Call<routines::f_PlanFlagSet_>(uint8_t{0}), 0);
    EXPECT_EQ(h.orPlan, 0);
    EXPECT_EQ(Call<routines::f_PlanFlagSet_>(uint8_t{1}), 0);  // header 1 is a similar plan
    EXPECT_EQ(h.glPlan, 0);
    // h refers to the state's header, which Header refills in place, so the assignment only copies
    // the record onto itself.
    h = Header(0, 1, 1, 0);  // a monthly plan is not similar to an annual one
    EXPECT_EQ(Call<routines::f_PlanFlagSet_>(uint8_t{1}), 1);
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{
                              "Внимание | План не может быть главным и первоначальным одновременно!",
                              "Внимание! | План не может быть главным и первоначальным одновременно!",
                              "Внимание! | Подобный план уже существует: Смета 1",
                          }));
}

TEST_F(EstimateHeaderTest, TheConfirmationChecksInOrderOverTheDetailSetting) {
    struct Case {
        const char* what;
        uint8_t setting;
        TervaneRecord header;
        uint8_t confirmed;
        std::vector<std::string> boxes;
        int8_t shortKekv;  // after the confirmation
    };
    auto header = [this](int8_t detail, int8_t mainPlan, int8_t fullKekv, int8_t shortKekv) {
        return Header(detail, mainPlan, fullKekv, shortKekv);
    };
    // Two checks fail here and one call shows both boxes, so a missing name does not end the
    // checking.
    TervaneRecord noName = header(1, 0, 1, 0);
    noName.nm[0] = '\0';
    noName.view = 1;
    // M2 and the case after it differ only in the main flag. Header 1 is an annual main plan, so a
    // monthly main plan has an annual counterpart and is refused, while one that is not main
    // passes. Under setting 1 it is the other way round: M5 has no annual counterpart and is
    // refused, the last case has one and is confirmed. A refusal can still change the header: M1
    // and M3 turn the short KEKV flag from 1 to 0, M4 from 0 to 1.
    const Case cases[] = {
        {"no name, view 1 without its KEKV",
         0,
         noName,
         0,
         {"Внимание! | Укажите наименование плана!", "Внимание! | Укажите КЭКР плана!"},
         0},
        {"no KEKV kind", 0, header(1, 0, 0, 0), 0, {"Внимание! | Укажите хотя бы один КЭКР!"}, 0},
        {"similar new main plan", 0, header(1, 1, 1, 0), 0, {"Внимание! | Подобный план уже существует: Смета 1"}, 0},
        {"M1", 0, header(0, 0, 0, 1), 0, {kM1}, 0},
        {"M2", 0, header(0, 1, 1, 0), 0, {kM2}, 0},
        {"monthly alone, setting 0", 0, header(0, 0, 1, 0), 1, {}, 0},
        {"M3", 1, header(1, 0, 0, 1), 0, {kM3}, 0},
        {"M4", 1, header(0, 1, 1, 0), 0, {kM4}, 1},
        {"M5", 1, header(0, 0, 0, 1), 0, {kM5}, 1},
        {"monthly with its annual estimate", 1, header(0, 1, 0, 1), 1, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        *State().header = c.header;
        // Boxes pile up over the cases, so the count before the call marks where this case's own
        // begin.
        const size_t shown = BoxTexts().size();
        EXPECT_EQ(Call<routines::f_ConfirmEstimateHeader_>(uint8_t{1}, c.setting), c.confirmed);
        EXPECT_EQ(BoxTextsSince(shown), c.boxes);
        EXPECT_EQ(State().header->sKekv, c.shortKekv);
    }
}

}  // namespace
}  // namespace velta::test
