/*
 * Fills in the defaults of a new estimate header and decides whether a header may be saved,
 * working throughout on the shared g_tervane buffer. PlanFlagSet judges a plan flag as it is set,
 * ConfirmEstimateHeader the whole header at the end, and both search for a similar plan with the
 * same query. The checks also write: a refused plan flag is cleared and a short-KEKV flag at odds
 * with the detail setting is corrected. A caller therefore has to show the buffer again after a
 * refusal.
 */
#include "estimate_header.h"

#include <string>

#include "bilingual.h"
#include "estimate_tables.h"
#include "import_run.h"
#include "module_fields.h"
#include "named_query.h"
#include "velta/boxes.h"
#include "velta/procs/maltorn.h"
#include "window_statements.h"

namespace velta::estimates {

namespace {

using obligations::Bilingual;
using obligations::InLanguage;
using obligations::ShowWarning;

constexpr int8_t kLocalBudget = 2;
constexpr int8_t kStateBudget = 1;

constexpr Bilingual kBothPlans = {"План не может быть главным и первоначальным одновременно!",
                                  "План не може бути головним та першопочатковим одночасно!"};
constexpr Bilingual kMainPlanTitle = {"Внимание", "Увага!"};
constexpr Bilingual kWarning = {"Внимание!", "Увага!"};
// ShowSimilarPlan passes the plan's name for the %s, so each language must keep exactly one.
constexpr Bilingual kSimilarPlanText = {"Подобный план уже существует: %s", "Подібний план вже існує: %s"};
constexpr Bilingual kNoName = {"Укажите наименование плана!", "Вкажіть найменування плану!"};
constexpr Bilingual kNoKekvKind = {"Укажите хотя бы один КЭКР!", "Вкажіть хоча б один КЕКВ!"};
constexpr Bilingual kNoPlanKekv = {"Укажите КЭКР плана!", "Вкажіть КЕКВ плану!"};

// The site's detail setting against the plan's KEKV kinds.
constexpr Bilingual kM1 = {
    "В модуле \"Настройка\" на закладке \"Параметры\" \\nвыбран признак \"Месячная смета и план ассигнований в "
    "разрезе детальных КЭКР\". \\nНе может быть установлен тип \"Сокращенный КЭКР\"!",
    "У модулі \"Налаштування\" на закладці \"Параметри\" \\nвибрано признак \"Місячний кошторис та план асигнувань "
    "у розрізі детальних КЕКВ\". \\nНе може бути встановлено тип \"Скорочений КЕКВ\"!"};
// kM1 and kM2 answer detail setting 0; kM3, kM4 and kM5 answer the other settings.
constexpr Bilingual kM2 = {
    "В модуле \"Настройка\" на закладке \"Параметры\" \\nвыбран признак \"Месячная смета и план ассигнований в "
    "разрезе детальных КЭКР\". \\nВводится одна общая запись для сметы и плана ассигнований с детализацией "
    "\"Месяц\"!",
    "У модулі \"Налаштування\" на закладці \"Параметри\" \\nвибрано признак \"Місячний кошторис та план "
    "ассигнувань у розрізі детальних КЕКВ\". \\nМоже бути введений один загальний запис для кошторису та плану "
    "асигнувань із деталізацією \"Місяць\"!"};
constexpr Bilingual kM3 = {
    "В модуле \"Настройка\" на закладке \"Параметры\" \\nвыбран признак \"Годовые смета в разрезе детальных КЭКР, "
    "план ассигнований в разрезе сокращенных КЭКР\". \\nДля годовой сметы не может быть установлен тип КЭКР "
    "\"Сокращенный ...!",
    "У модулі \"Налаштування\" на закладці \"Параметри\" \\nвибрана ознака \"Річний кошторис у розрізі детальних "
    "КЕКВ, план асигнувань у розрізі скорочених КЕКВ\". \\nДля річного кошторису не може бути встановлено тип КЕКВ "
    "\"Скорочений ...\"!"};
constexpr Bilingual kM4 = {
    "В модуле \"Настройка\" на закладке \"Параметры\" \\nвыбран признак \"Годовые смета в разрезе детальных КЭКР, "
    "план ассигнований в разрезе сокращенных КЭКР\". \\nДля месячного плана ассигнований должен быть установлен тип "
    "КЭКР \"Сокращенный ...\"!",
    "У модулі \"Налаштування\" на закладці \"Параметри\" \\nвибрана ознака \"Річний кошторис у розрізі детальних "
    "КЕКВ, план асигнувань у розрізі скорочених КЕКВ\". \\nДля місячного плану асигнувань повинно бути встановлено "
    "тип КЕКВ \"Скорочений ...\"!"};
constexpr Bilingual kM5 = {
    "В модуле \"Настройка\" на закладке \"Параметры\" \\nвыбран признак \"Годовые смета в разрезе детальных КЭКР, "
    "план ассигнований в разрезе сокращенных КЭКР\". \\nПеред вводом месячного плана ассигнований нужно заполнить "
    "данные годовой сметы!",
    "У модулі \"Налаштування\" на закладці \"Параметри\" \\nвибрано признак \"Річний кошторис в розрізі детальних "
    "КЕКВ, план асигнувань в розрізі скорочених КЕКВ\". \\nПеред введенням місячного плану асигнувань необхідно "
    "заповнити дані річного кошторису!"};

// The name of another header that is a similar plan; empty when there is none.
std::string SimilarPlan() {
    constexpr uint16_t kNameChars = 255;
    // Zeroed at the start, so it reads as an empty name until the query fills it.
    char name[TextBytes(kNameChars)] = {};
    MeroFD nameField = DataField("pPlanNm", name, kTypeText, kNameChars);
    if (!RunOnRecord(sql::kSimilarPlan, g_tervaneTable, {}, {&nameField})) return {};
    return name;
}

bool ShowSimilarPlan() {
    const std::string name = SimilarPlan();
    if (name.empty()) return false;
    rt::XMessBoxStr(InLanguage(kWarning), InLanguage(kSimilarPlanText), 0, 0, name.c_str());
    return true;
}

// The query takes its keys from the header in the buffer. The answer is used both ways: under
// setting 0 a plan that is found refuses the header, under the other settings a monthly header is
// refused when none is found.
bool OtherDetailPlanExists() {
    int32_t found = 0;
    MeroFD foundField = DataField("pRcd", &found, kTypeInt32);
    return RunOnRecord(sql::kOtherDetailPlan, g_tervaneTable, {}, {&foundField}) && found != 0;
}

// The short-KEKV box set: the full KEKV and "without KEKV" go.
void SetShortKekv() {
    g_tervane.sKekv = 1;
    g_tervane.kekv = 0;
    g_tervane.noKekv = 0;
}

// Checks 6 and 7: the plan's KEKV kinds against the site's detail setting.
bool KekvKindsFitTheSetting(uint8_t detailSetting) {
    const bool monthly = g_tervane.detail == 0;
    // Only headers of view 0 are held to the setting; the others pass at once.
    if (g_tervane.view != 0) return true;
    if (detailSetting == 0) {
        if (monthly && g_tervane.sKekv != 0) {
            ShowWarning(kM1);
            // The flag is corrected but the header is still refused, so the user sees the change
            // and has to confirm again.
            g_tervane.sKekv = 0;
            return false;
        }
        if (OtherDetailPlanExists()) {
            ShowWarning(kM2);
            return false;
        }
        return true;
    }
    if (!monthly && g_tervane.sKekv != 0) {
        ShowWarning(kM3);
        g_tervane.sKekv = 0;
        return false;
    }
    // A monthly header needs the short KEKV or nKekv here. With setting 1, detail 0 and only kekv
    // set, kM4 is shown, sKekv becomes 1, kekv becomes 0 and the result is false; the next
    // confirmation passes this test and reaches the one below.
    if (monthly && g_tervane.sKekv == 0 && g_tervane.nKekv == 0) {
        ShowWarning(kM4);
        SetShortKekv();
        return false;
    }
    // The order matters to the user: the KEKV kind is settled before the other plan is asked for.
    // An annual header skips this test.
    if (monthly && !OtherDetailPlanExists()) {
        ShowWarning(kM5);
        return false;
    }
    return true;
}

}  // namespace

void NewEstimateDefaults() {
    int32_t organisations = 0;
    MeroFD flagField = DataField("pOrgFlg", &organisations, kTypeInt32);
    obligations::NamedQuery query(sql::kOrganisationFlag, {}, {&flagField});
    // Budget 2 needs the query to run, to give a row and to hold a non-zero flag; in any other
    // case the budget is 1.
    const bool marked = query.Run() && query.Next() && organisations != 0;
    g_tervane.dat = maltorn::s_GetSrvDateTime_(0);
    // This is the module's working year, which need not be the year of the server's date above.
    g_tervane.year = g_values.year;
    g_tervane.bjt = marked ? kLocalBudget : kStateBudget;
    g_tervane.est = 1;
}

bool PlanFlagSet(bool mainPlan) {
    // A reference into the buffer, so that clearing it below takes back the flag the user has just
    // set; the other plan's flag is only read.
    int8_t& flag = mainPlan ? g_tervane.glPlan : g_tervane.orPlan;
    const int8_t other = mainPlan ? g_tervane.orPlan : g_tervane.glPlan;
    if (other != 0) {
        rt::XMessBoxStr(InLanguage(mainPlan ? kMainPlanTitle : kWarning), InLanguage(kBothPlans), 0, 0);
        flag = 0;
        return false;
    }
    if (ShowSimilarPlan()) {
        flag = 0;
        return false;
    }
    return true;
}

// The flag carries the result through the checks, and most of them are skipped once it is set, so
// that the user is not given a string of messages.
bool ConfirmEstimateHeader(bool isNew, uint8_t detailSetting) {
    bool failed = false;
    if (g_tervane.nm[0] == '\0') {
        ShowWarning(kNoName);
        failed = true;
    }
    if (!failed && g_tervane.kekv == 0 && g_tervane.sKekv == 0 && g_tervane.kKekv == 0 && g_tervane.noKekv == 0 &&
        g_tervane.nKekv == 0) {
        ShowWarning(kNoKekvKind);
        failed = true;
    }
    // This check does not look at the earlier result: a header of view 1 with neither a name nor a
    // plan KEKV brings both messages.
    if (g_tervane.view == 1 && g_tervane.kekvDop == 0) {
        ShowWarning(kNoPlanKekv);
        failed = true;
    }
    // PlanFlagSet made the same search when the flag was set, but other fields of a new header may
    // have changed since then.
    if (!failed && isNew && (g_tervane.glPlan != 0 || g_tervane.orPlan != 0) && ShowSimilarPlan()) failed = true;
    // Last because it may alter the KEKV flags; a header refused above keeps them as entered.
    if (!failed && !KekvKindsFitTheSetting(detailSetting)) failed = true;
    return !failed;
}

}  // namespace velta::estimates
