// The full-budget window's header edit (1201): the card editor shows the budget's header as stored (or
// as the new budget's window holds it) and, when accepted, the window takes the values over; the next
// save writes them.
#include <string>

#include "Quilmar_statements.h"
#include "card_editor.h"
#include "full_bdj.h"
#include "named_query.h"
#include "velta/abi/procs/rumbel.h"
#include "velta/controls.h"
#include "velta/proc.h"
#include "velta/text.h"

namespace velta::budget {

namespace {

using obligations::NamedQuery;
using obligations::Statement;

constexpr Statement kBudgetInfo = sql::Named("BdjInfo");
constexpr Statement kStructureTemplate = sql::Named("Prm");
constexpr int kDialogMode = 1;
constexpr int kCentreCodeMode = 1;
constexpr uint32_t kNumberControl = 0x6000064;
constexpr uint32_t kAdditionControl = 0x6000067;
constexpr uint32_t kCentreCodeControl = 0x6000068;
constexpr uint32_t kCentreNameControl = 0x6000069;
constexpr int32_t kLookupSize = 50;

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
    std::string number = number_.ValueStr();
    std::string addition = addition_.ValueStr();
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
    editor.SetTemplate(template_);
    editor.SetEdtFlag(centre);
    editor.SetBdjRcd(structure_);
    editor.SetCnBdj(controller);
    editor.SetWindowCall();
    // A read-only window takes nothing back: the values would be saved later by the closing question or
    // a print. The read-only card answers as cancelled.
    if (readOnly_) editor.SetReadOnly();
    if (editor.Run(kDialogMode) != kEventOk) return;
    TakeOverHeader(editor, numberText, additionText);
}

void CFullBdj::TakeOverHeader(CSelvanCEdt& editor, const char* number, const char* addition) {
    static rt::Proxy<decl::rumbel::f_GetDogOtv_> f_GetDogOtv_;
    template_ = editor.GetCvBdj();
    number_.SetStr(number);
    addition_.SetStr(addition);
    respCentre_ = editor.GetEdtFlag();
    controlBudget_ = editor.GetCnBdj();
    headerChanged_ = true;
    rt::XRedrawCtl(this, kNumberControl);
    rt::XRedrawCtl(this, kAdditionControl);
    LocFDStr centreCode("pCD", kLookupSize);
    LocFDStr centreName("pNM", kLookupSize);
    int16_t centre = respCentre_;
    f_GetDogOtv_(&centre, centreCode.GetFD(), centreName.GetFD(), kCentreCodeMode);
    centreCode_.SetStr(centreCode.ValueStr().c_str());
    centreName_.SetStr(centreName.ValueStr().c_str());
    rt::XRedrawCtl(this, kCentreCodeControl);
    rt::XRedrawCtl(this, kCentreNameControl);
}

}  // namespace velta::budget
