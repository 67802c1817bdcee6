// The full-budget window's header edit (1201): the card editor shows the budget's header as stored (or
// as the new budget's window holds it) and, when accepted, the window takes the values over; the next
// save writes them.
#include <string>

#include "Quilmar_statements.h"
#include "card_editor.h"
#include "full_bdj.h"
#include "named_query.h"
#include "velta/text.h"

namespace velta::budget {

namespace {

using obligations::NamedQuery;
using obligations::Statement;

constexpr Statement kBudgetInfo = sql::Named("BdjInfo");
constexpr Statement kStructureTemplate = sql::Named("Prm");
constexpr int kDialogMode = 1;

int32_t ReadStructureTemplate(int32_t structure) {
    LocFDLong structureRcd("BdjStr_Rcd");
    LocFDLong structureTemplate("BdjStr_Tmpl");
    FldRef_SetLong(FldRef{&structureRcd}, structure);
    NamedQuery query(kStructureTemplate, {structureRcd.GetFD()}, {structureTemplate.GetFD()});
    if (!query.Run() || !query.Next()) return 0;
    return FldRef_GetLong(FldRef{&structureTemplate});
}

}  // namespace

void CFullBdj::EditHeader() {
    std::string number = headerFields_.Number();
    std::string addition = headerFields_.Addition();
    int32_t structureTemplate = 0;
    int32_t controller = header_.GetCntr();
    // A saved budget's card starts from its stored centre, which the window does not keep apart.
    int16_t centre = respCentre_;
    RcvPlaceMap places;
    if (budget_ != 0) {
        LocFDLong budgetRcd("Bdj_Rcd");
        LocFDStr storedNumber("Bdj_Nmr", CSelvanCEdt::kNumberChars);
        LocFDStr storedAddition("Bdj_Add", CSelvanCEdt::kAdditionChars);
        LocFDLong storedTemplate("Bdj_Tmpl");
        LocFDShort storedCentre("Bdj_CO");
        LocFDLong storedStructureTemplate("BdjStr_Tmpl");
        FldRef_SetLong(FldRef{&budgetRcd}, budget_);
        NamedQuery info(kBudgetInfo, {budgetRcd.GetFD()},
                        {storedNumber.GetFD(), storedAddition.GetFD(), storedTemplate.GetFD(), storedCentre.GetFD(),
                         storedStructureTemplate.GetFD()});
        if (!info.Run() || !info.Next()) return;
        if (!newBudget_) {
            number = storedNumber.ValueStr();
            addition = storedAddition.ValueStr();
            centre = FldRef_GetShort(FldRef{&storedCentre});
        } else {
            controller = controlBudget_;
        }
        structureTemplate = FldRef_GetLong(FldRef{&storedStructureTemplate});
        places = ReadRcvPlaces(budget_);
    } else {
        structureTemplate = ReadStructureTemplate(structure_);
        for (const auto& [receiver, placed] : placements_) places[receiver] = {placed.first, placed.second};
    }
    char numberText[TextBytes(CSelvanCEdt::kNumberChars)] = {};
    char additionText[TextBytes(CSelvanCEdt::kAdditionChars)] = {};
    rt::XStrCopy(numberText, number.c_str(), sizeof numberText);
    rt::XStrCopy(additionText, addition.c_str(), sizeof additionText);
    CSelvanCEdt editor(structure_, budget_, numberText, additionText, kCardForm);
    editor.SetPerTyp(mainPeriodType_);
    editor.SetRcvPlaces(places);
    editor.SetRcvLevels(levels_);
    editor.SetStrTmpl(structureTemplate);
    editor.SetCvBdj(template_);
    editor.SetEdtFlag(centre);
    editor.SetBdjRcd(structure_);
    editor.SetCnBdj(controller);
    editor.LockPeriod();
    // A budget only viewed shows its visas first.
    if (viewMode_ == ViewMode::kReadOnly) editor.ShowVisaPageFirst();
    // A read-only window takes nothing back: the values would be saved later by the closing question or
    // a print. The read-only card answers as cancelled.
    if (readOnly_) editor.SetReadOnly();
    if (editor.Run(kDialogMode) != kEventOk) return;
    TakeOverHeader(editor, numberText, additionText);
}

void CFullBdj::TakeOverHeader(CSelvanCEdt& editor, const char* number, const char* addition) {
    template_ = editor.GetCvBdj();
    respCentre_ = editor.GetEdtFlag();
    controlBudget_ = editor.GetCnBdj();
    headerChanged_ = true;
    headerFields_.TakeOverCard(this, number, addition, respCentre_);
}

}  // namespace velta::budget
