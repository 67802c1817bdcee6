#include "estimate_control.h"

#include "kekv_groups.h"
#include "named_query.h"
#include "obligation_tables.h"
#include "statements.h"
#include "table_definition.h"
#include "velta/abi/platform.h"
#include "velta/dates.h"
#include "velta/saved_state.h"
#include "velta/tables.h"
#include "velta/text.h"

namespace velta::savrel {
namespace {

namespace ob = obligations;
using ob::EstimateVerdict;

constexpr const char* kNoEstimateTitle = "Сохранение невозможно.";  // in both languages
constexpr ob::Bilingual kNoEstimate = {"Не найдена смета по КПК и фонду на %d год!",
                                       "Не знайдений кошторис по КПКВ і фонду на %d рік!"};
constexpr ob::Bilingual kShortfall = {
    "КЭКР %s сумма остатка сметных назначений \\nменьше суммы текущего обязательства! \\nСумма сметы ( %'D ) < "
    "%'D(Сумма взятых юр. обязательств ( %'D ) \\n+ сумма текущего обязательства ( %'D ) )\\nСохранение невозможно!",
    "КЕКВ %s сума залишку кошторисних призначень \\nменьша за суму поточного зобов'язання! \\nСума кошторису ( %'D ) "
    "< %'D(Сума взятих юр. зобов'язань ( %'D ) \\n+ сума поточного зобов'язання ( %'D ) )\\nЗбереження неможливе!"};

// Molvex's annual estimate of the exact KEKV code.
constexpr uint8_t kAnnualVariant = 1;

// The line's KEKV code without the dictionary's leading blanks, as Molvex and the taken sums match it.
char g_code[TextBytes(50)];
MeroFD g_codeField = ob::TextField("KEKV_Cd", nullptr, g_code);

int32_t g_year;  // bound, though the statement does not read it
MeroFD g_yearField = ob::StoredField("year", nullptr, &g_year, ob::kInt32);
int64_t g_taken;
MeroFD g_takenField = ob::StoredField("KEKV_SM", nullptr, &g_taken, ob::kSum);

// The KEKV sums of the organisation's other commitments of the year up to the register day.
const MeroFD* TakenKekvSum(uint16_t date, uint8_t byGroup) {
    ob::SetYearDates(date);
    int day = 0, month = 0;
    rt::XDateSplit(date, &day, &month, &g_year);
    g_taken = 0;
    ob::NamedQuery query(
        byGroup != 0 ? sql::kTakenByGroup : sql::kTakenByCode,
        {&g_yearField, &ob::g_yearStartField, &ob::g_currentDateField, ob::FieldOf(ob::g_rubDTable, "RubD_OuRcd"),
         ob::FieldOf(ob::g_rubRecTable, "RubRec_Rcd"), &g_codeField},
        {&g_takenField});
    if (query.Run()) query.Next();
    return &g_takenField;
}

}  // namespace

EstimateVerdict CheckUobEstimate() {
    TableDescr* lines = &ob::g_tmKekvTable;
    rt::ScopeState keep(lines);
    const int fundCode = ob::ReadEstimateCodes(sql::kEstimateParams, ob::FieldOf(ob::g_rubDTable, "RubD_OuRcd"));
    ob::FillScrkSums(
        sql::kKekvGroup, *lines, lines,
        {ob::FieldOf(*lines, "KEKV_KEKRcd"), ob::FieldOf(*lines, "KEKV_Sm"), ob::FieldOf(*lines, "KEKV_RcdSCRK"),
         ob::FieldOf(*lines, "KEKV_SmSCRK"), ob::FieldOf(*lines, "KEKV_EraseFlg")});
    if (fundCode == 0) return EstimateVerdict::kAllowed;
    ob::EstimateRequest request = ob::EstimateRequestFor(fundCode);

    const ob::CommitmentKekvRecord& line = ob::g_commitmentKekv;
    rt::XTop(lines);
    while (rt::XNext(lines) != 0) {
        if (line.eraseFlg != 0) continue;
        rt::XStrCopy(g_code, line.cd, g_codeField.length);
        rt::LTrim(g_code);
        uint8_t found = 0, byGroup = 0;
        ob::AskEstimate(&ob::g_rubD.date, g_code, request, kAnnualVariant, &found, &byGroup);
        const MeroFD* taken = TakenKekvSum(ob::g_rubD.date, byGroup);
        if (found == 0) return EstimateVerdict::kNoEstimate;
        const MeroFD* sum = ob::FieldOf(*lines, byGroup != 0 ? "KEKV_SmSCRK" : "KEKV_Sm");
        if (ob::ExceedsEstimate(taken, sum, g_code)) return EstimateVerdict::kShortfall;
    }
    return EstimateVerdict::kAllowed;
}

void ShowUobEstimateRefusal(EstimateVerdict verdict) {
    if (verdict == EstimateVerdict::kNoEstimate)
        ob::ShowNoEstimate(kNoEstimateTitle, kNoEstimate, ob::g_rubD.date);
    else if (verdict == EstimateVerdict::kShortfall)
        ob::ShowShortfall(kShortfall);
}

// A state save of tmKEKV comes to the handler, which must keep it: the run time's own save does,
// the handler being switched off while it takes the call.
int UobKekvFilter(TableDescr* table, int command, int flag) {
    switch (command) {
        case kHandlerRowFilter:
            return ob::g_commitmentKekv.eraseFlg == 0 ? kRowShown : kRowSkipped;
        case rt::kHandlerStoreState:
            return rt::s_StoreBaseSttPrm(table, __FILE_NAME__, __LINE__);
        case rt::kHandlerDropState:
            return rt::s_DropBaseSttPrm(table, flag, __FILE_NAME__, __LINE__);
        default:
            return 0;
    }
}

}  // namespace velta::savrel
