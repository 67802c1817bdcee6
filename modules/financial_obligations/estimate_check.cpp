/*
 * Weighs each KEKV line of the obligation against the estimate and turns the outcome into one
 * verdict, kept apart from its message. CheckRfoEstimate makes sure the commitment lines table is
 * open, then CheckLines reads the fund code, fills the group sums and walks the lines until one is
 * refused. The query fields, the line record and the sums are shared globals, so the steps depend
 * on their order. ShowEstimateRefusal shows nothing for kAllowed.
 */
#include "estimate_check.h"

#include "estimate_sums.h"
#include "kekv_groups.h"
#include "messages.h"
#include "named_fields.h"
#include "named_query.h"
#include "obligation_tables.h"
#include "statements.h"
#include "table_definition.h"
#include "velta/saved_state.h"
#include "velta/tables.h"
#include "velta/values.h"

namespace velta::brasko {
namespace {

namespace ob = obligations;

constexpr Bilingual kNoEstimate = {"Не найдена смета по КПК и фонду на %d год!",
                                   "Не знайдено кошторис по КПКВ і фонду на %d рік!"};
constexpr Bilingual kShortfall = {
    "КЭКР %s  сумма остатка сметных назначений \\nменьше суммы текущего обязательства! \\nСумма плана "
    "ассигнований ( %'D ) < %'D(Сума взятых фин. обязательств ( %'D )\\n + сумма текущего обязательства ( %'D ) "
    ")\\nСохранение невозможно!",
    "КЕКВ %s сума залишку кошторисних призначень \\nменьша за суму поточного зобов'язання! \\nСума плану "
    "асигнувань ( %'D ) <  %'D(Сума взятих фін. зобов'язань ( %'D ) \\n+ сума поточного зобов'язання ( %'D ) "
    ")\\nЗбереження неможливе!"};

// The KEKV sums of the organisation's other obligations of the year up to the date.
const MeroFD* TakenKekvSum(uint16_t date, uint8_t byGroup) {
    // Sets the date fields that the query below binds by address, so it has to come before the
    // run.
    ob::SetYearDates(date);
    MeroFD* taken = NamedField("KEKVFIN_SM");
    // Cleared first, so a query that fails or finds no row doesn't leave the previous line's sum
    // in this shared field. The pointer returned is to that same field: use it before the next
    // call.
    rt::XClearFld(taken);
    obligations::NamedQuery query(
        byGroup != 0 ? sql::kTakenByGroup : sql::kTakenByCode,
        {&ob::g_yearStartField, &ob::g_currentDateField, ob::FieldOf(ob::g_rubRecTable, "RubRec_RcdOU"),
         &ob::g_rubFinRcdField, ob::FieldOf(ob::g_tRubFkekTable, "sRub_KEKVCd")},
        {taken});
    if (query.Run()) query.Next();
    return taken;
}

EstimateVerdict CheckLines() {
    TableDescr* lines = &ob::g_tRubFkekTable;
    rt::ScopeState keep(lines);
    rt::XSelectIndex(lines, 1);
    const int fundCode = ob::ReadEstimateCodes(sql::kEstimateParams, ob::FieldOf(ob::g_rubRecTable, "RubRec_RcdOU"));
    // Fills the group fields of the lines; RubFKEK_SmSCRK is read in the loop below, so this can't
    // move after it.
    ob::FillScrkSums(sql::kKekvGroup, ob::g_tmKekvTable, lines,
                     {ob::FieldOf(*lines, "RubFKEK_KEKRcd"), &ob::g_kekvSmField, ob::FieldOf(*lines, "RubFKEK_RcdSCRK"),
                      ob::FieldOf(*lines, "RubFKEK_SmSCRK")});

    // Obligations of these fund codes pass without any estimate being asked for.
    if (fundCode == 0 || fundCode == 2 || fundCode == 3 || fundCode == 9) return EstimateVerdict::kAllowed;
    ob::EstimateRequest request = ob::EstimateRequestFor(fundCode);

    ob::KekvLineRecord& line = ob::g_kekvLine;
    rt::XTop(lines);
    // The first refused line ends the walk, so later lines aren't examined; a table without lines
    // is allowed.
    while (rt::XNext(lines) != 0) {
        uint8_t found = 0, byGroup = 0;
        ob::AskEstimate(&ob::g_rubFin.dt, line.kekvCd, request, 0, &found, &byGroup);
        const MeroFD* taken = TakenKekvSum(ob::g_rubFin.dt, byGroup);
        // Must be on the same footing as the taken sum: a line of 100 in a group totalling 300 is
        // weighed as 300 when byGroup is set, and as 100 otherwise.
        const MeroFD* sum = byGroup != 0 ? ob::FieldOf(*lines, "RubFKEK_SmSCRK") : &ob::g_kekvSmField;
        if (found == 0) return EstimateVerdict::kNoEstimate;
        if (ob::ExceedsEstimate(taken, sum, line.kekvCd)) return EstimateVerdict::kShortfall;
    }
    return EstimateVerdict::kAllowed;
}

}  // namespace

EstimateVerdict CheckRfoEstimate() {
    TableDescr* commitmentLines = &ob::g_tmKekvTable;
    // True only when this call did the opening, so a table the caller already had open stays open
    // afterwards.
    const bool opened = rt::XIsOpen(commitmentLines) == 0 && rt::XOpenEx(commitmentLines, 2) != 0;
    const EstimateVerdict verdict = CheckLines();
    if (opened) rt::XClose(commitmentLines);
    return verdict;
}

void ShowEstimateRefusal(EstimateVerdict verdict) {
    if (verdict == EstimateVerdict::kNoEstimate)
        ob::ShowNoEstimate(InLanguage(ob::kEstimateTitle), kNoEstimate, g_named.commitmentDate);
    else if (verdict == EstimateVerdict::kShortfall)
        ob::ShowShortfall(kShortfall);
}

}  // namespace velta::brasko
