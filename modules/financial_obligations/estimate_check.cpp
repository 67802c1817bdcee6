#include "estimate_check.h"

#include <cstdlib>
#include <cstring>

#include "kekv_groups.h"
#include "messages.h"
#include "named_fields.h"
#include "named_query.h"
#include "neighbour_procedures.h"
#include "obligation_tables.h"
#include "statements.h"
#include "table_definition.h"
#include "velta/abi/utf8.h"
#include "velta/boxes.h"
#include "velta/dates.h"
#include "velta/proxies.h"
#include "velta/saved_state.h"
#include "velta/tables.h"
#include "velta/values.h"

namespace velta::brasko {
namespace {

namespace ob = obligations;

constexpr Bilingual kTitle = {"Сохранение невозможно.", "Збереження неможливе."};
constexpr Bilingual kNoEstimate = {"Не найдена смета по КПК и фонду на %d год!",
                                   "Не знайдено кошторис по КПКВ і фонду на %d рік!"};
constexpr Bilingual kShortfall = {
    "КЭКР %s  сумма остатка сметных назначений \\nменьше суммы текущего обязательства! \\nСумма плана "
    "ассигнований ( %'D ) < %'D(Сума взятых фин. обязательств ( %'D )\\n + сумма текущего обязательства ( %'D ) "
    ")\\nСохранение невозможно!",
    "КЕКВ %s сума залишку кошторисних призначень \\nменьша за суму поточного зобов'язання! \\nСума плану "
    "асигнувань ( %'D ) <  %'D(Сума взятих фін. зобов'язань ( %'D ) \\n+ сума поточного зобов'язання ( %'D ) "
    ")\\nЗбереження неможливе!"};

// The organisation's estimate codes.
struct EstimateCodes {
    char kpkv[TextBytes(8)];
    char receiver[TextBytes(6)];
    char fund[TextBytes(3)];
    char schedule[TextBytes(30)];
};
EstimateCodes g_codes;
MeroFD g_kpkvField = ob::TextField("vwCrtSch_CdKPKR", nullptr, g_codes.kpkv);
MeroFD g_receiverField = ob::TextField("vwCrtSch_CdKPOL", nullptr, g_codes.receiver);
MeroFD g_fundField = ob::TextField("vwCrtSch_CdFND", nullptr, g_codes.fund);
MeroFD g_scheduleField = ob::TextField("vwTuvelo_Cd", nullptr, g_codes.schedule);

// The working sums, compared with 2 decimals.
constexpr MeroFD Cents(const char* name, int64_t* storage) {
    MeroFD field = ob::StoredField(name, nullptr, storage, ob::kSum);
    field.decimals = 2;
    return field;
}
int64_t g_plan, g_taken, g_total, g_line;
MeroFD g_planField = Cents("summ1", &g_plan);
MeroFD g_takenField = Cents("summ2", &g_taken);
MeroFD g_totalField = Cents("summ3", &g_total);
MeroFD g_lineField = Cents("temp_KEKV_Sm", &g_line);

uint16_t g_yearStart, g_currentDate;
MeroFD g_yearStartField = ob::StoredField("dateStartYear", nullptr, &g_yearStart, ob::kDate);
MeroFD g_currentDateField = ob::StoredField("CurrentDate", nullptr, &g_currentDate, ob::kDate);

rt::Proxy<decl::molvex::KshSumYearOnParams_> KshSumYearOnParams_;

void ReadEstimateCodes() {
    // An organisation without estimate parameters must not be checked against the codes that the
    // previous check read for another organisation.
    g_codes = {};
    obligations::NamedQuery query(sql::kEstimateParams, {ob::FieldOf(ob::g_rubRecTable, "RubRec_RcdOU")},
                                  {&g_kpkvField, &g_receiverField, &g_fundField, &g_scheduleField});
    if (query.Run()) query.Next();
}

// The KEKV sums of the organisation's other obligations of the year up to the date, into summ2.
void TakenKekvSum(uint16_t date, uint8_t byGroup) {
    int day = 0, month = 0, year = 0;
    rt::XDateSplit(date, &day, &month, &year);
    g_yearStart = rt::XDateMake(1, 1, year);
    g_currentDate = date;
    MeroFD* taken = NamedField("KEKVFIN_SM");
    rt::XClearFld(taken);
    obligations::NamedQuery query(
        byGroup != 0 ? sql::kTakenByGroup : sql::kTakenByCode,
        {&g_yearStartField, &g_currentDateField, ob::FieldOf(ob::g_rubRecTable, "RubRec_RcdOU"), &ob::g_rubFinRcdField,
         ob::FieldOf(ob::g_tRubFkekTable, "sRub_KEKVCd")},
        {taken});
    if (query.Run()) query.Next();
    rt::XFldAssign(&g_takenField, taken);
}

void Refuse(const Bilingual& format, auto... args) {
    rt::XMessBoxStr(InLanguage(kTitle), InLanguage(format), 0, 0, args...);
}

// The KEKV code of the line that exceeded the plan, for the message after the check.
char g_shortKekv[sizeof ob::g_kekvLine.kekvCd];

EstimateVerdict CheckLines() {
    TableDescr* lines = &ob::g_tRubFkekTable;
    rt::ScopeState keep(lines);
    rt::XSelectIndex(lines, 1);
    g_taken = 0;
    ReadEstimateCodes();
    ob::FillScrkSums(sql::kKekvGroup, ob::g_tmKekvTable, lines,
                     {ob::FieldOf(*lines, "RubFKEK_KEKRcd"), &ob::g_kekvSmField, ob::FieldOf(*lines, "RubFKEK_RcdSCRK"),
                      ob::FieldOf(*lines, "RubFKEK_SmSCRK")});

    const int fundCode = std::atoi(g_codes.fund);
    if (fundCode == 0 || fundCode == 2 || fundCode == 3 || fundCode == 9) return EstimateVerdict::kAllowed;
    uint8_t fund = fundCode == 1 ? 0 : 1;
    if (fundCode == 1) g_codes.schedule[0] = '\0';
    int32_t receiver = std::atoi(g_codes.receiver);

    ob::KekvLineRecord& line = ob::g_kekvLine;
    rt::XTop(lines);
    while (rt::XNext(lines) != 0) {
        g_plan = g_taken = g_total = 0;
        uint8_t found = 0, byGroup = 0, variant = 0;
        const MeroFD* plan = KshSumYearOnParams_(&ob::g_rubFin.dt, g_codes.kpkv, line.kekvCd, &receiver, &fund,
                                                 &variant, &found, &byGroup, g_codes.schedule);
        if (plan != nullptr) rt::XFldAssign(&g_planField, plan);
        TakenKekvSum(ob::g_rubFin.dt, byGroup);
        rt::XFldAssign(&g_lineField, byGroup != 0 ? ob::FieldOf(*lines, "RubFKEK_SmSCRK") : &ob::g_kekvSmField);
        rt::XPushFld(&g_takenField);
        rt::XPushFld(&g_lineField);
        rt::XStkAdd();
        rt::XPopFld(&g_totalField);
        if (found == 0) return EstimateVerdict::kNoEstimate;
        rt::XPushFld(&g_planField);
        rt::XPushFld(&g_totalField);
        if (rt::XStkCmp() < 0) {
            std::memcpy(g_shortKekv, line.kekvCd, sizeof g_shortKekv);
            return EstimateVerdict::kShortfall;
        }
    }
    return EstimateVerdict::kAllowed;
}

}  // namespace

EstimateVerdict CheckRfoEstimate() {
    TableDescr* commitmentLines = &ob::g_tmKekvTable;
    const bool opened = rt::XIsOpen(commitmentLines) == 0 && rt::XOpenEx(commitmentLines, 2) != 0;
    const EstimateVerdict verdict = CheckLines();
    if (opened) rt::XClose(commitmentLines);
    return verdict;
}

void ShowEstimateRefusal(EstimateVerdict verdict) {
    if (verdict == EstimateVerdict::kNoEstimate) {
        int day = 0, month = 0, year = 0;
        rt::XDateSplit(g_named.commitmentDate, &day, &month, &year);
        Refuse(kNoEstimate, year);
    } else if (verdict == EstimateVerdict::kShortfall) {
        Refuse(kShortfall, g_shortKekv, &g_planField, &g_totalField, &g_takenField, &g_lineField);
    }
}

}  // namespace velta::brasko
