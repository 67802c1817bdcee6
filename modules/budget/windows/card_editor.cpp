#include "card_editor.h"

#include "Quilmar_statements.h"
#include "budget_periods.h"
#include "named_query.h"
#include "velta/forms.h"
#include "velta/module.h"
#include "velta/text.h"

namespace velta::budget {

RcvPlaceMap ReadRcvPlaces(int32_t budget) {
    constexpr obligations::Statement kPlacements = sql::Under("pQwrPlace", "pQwrPlaceSel");
    int16_t receiver = 0;
    uint8_t place = 0;
    int32_t analytic = 0;
    MeroFD budgetField = DataField("Bdj_Rcd", &budget, kTypeInt32);
    MeroFD results[] = {DataField("BdjSR_Rcv", &receiver, kTypeInt16),
                        DataField("BdjSR_Place", &place, kTypeByteNumber),
                        DataField("BdjPR_AnlRcd", &analytic, kTypeInt32)};
    RcvPlaceMap places;
    obligations::NamedQuery rows(kPlacements, {&budgetField}, results);
    if (!rows.Run()) return places;
    while (rows.Next()) places[receiver] = {place, analytic};
    return places;
}

CSelvanCEdt::CSelvanCEdt(int32_t structure, int32_t budget, char* number, char* addition, const char* form)
    : MeroBFrame(form, &rt::g_meroModule),
      structure_(structure),
      budget_(budget),
      numberOut_(number),
      additionOut_(addition) {
    if (number != nullptr) number_.SetStr(number);
    if (addition != nullptr) addition_.SetStr(addition);
}

void CSelvanCEdt::SetPerTyp(int32_t periodType) { periodGroup_ = PeriodGroupOf(periodType); }
void CSelvanCEdt::SetTemplate(int32_t budgetTemplate) { FldRef_SetLong(FldRef{&template_}, budgetTemplate); }
void CSelvanCEdt::SetEdtFlag(int16_t centre) { FldRef_SetLong(FldRef{&centre_}, centre); }
void CSelvanCEdt::SetCnBdj(int32_t controlling) { FldRef_SetLong(FldRef{&controlling_}, controlling); }
int32_t CSelvanCEdt::GetCvBdj() const { return FldRef_GetLong(FldRef{const_cast<LocFDLong*>(&template_)}); }
int16_t CSelvanCEdt::GetEdtFlag() const { return FldRef_GetShort(FldRef{const_cast<LocFDShort*>(&centre_)}); }
int32_t CSelvanCEdt::GetCnBdj() const { return FldRef_GetLong(FldRef{const_cast<LocFDLong*>(&controlling_)}); }

int CSelvanCEdt::OnEvent(int event, intptr_t /*argument*/) {
    switch (event) {
        case kEventBind:
            if (rt::g_meroWindow != nullptr) {
                const std::pair<uint32_t, FieldHolder*> controls[] = {{kNumberControl, &number_},
                                                                      {kAdditionControl, &addition_},
                                                                      {kTemplateControl, &template_},
                                                                      {kCentreControl, &centre_},
                                                                      {kControllingControl, &controlling_}};
                for (const auto& [control, field] : controls)
                    rt::g_meroWindow->BindControl(this, control, field->GetFD());
            }
            return 0;
        case kEventOk:
            // A read-only card shows the header; what was typed into it is not taken.
            rt::XEndForm(readOnly_ ? kEventCancel : kEventOk);
            return 0;
        case kEventEsc:
            rt::XEndForm(kEventCancel);
            return 0;
        default:
            return 0;
    }
}

int CSelvanCEdt::Run(int mode) {
    const int32_t budgetTemplate = GetCvBdj();
    const int16_t centre = GetEdtFlag();
    const int32_t controlling = GetCnBdj();
    const CFormCallback callback(this);
    const int answer = mode == 1 ? rt::XRunFormEx(this, &callback, &rt::g_meroModule)
                                 : rt::XRunForm(this, &callback, &rt::g_meroModule);
    if (answer != kEventOk) {
        // What was typed into a card not accepted is not its answer.
        SetTemplate(budgetTemplate);
        SetEdtFlag(centre);
        SetCnBdj(controlling);
        return answer;
    }
    if (numberOut_ != nullptr) rt::XStrCopy(numberOut_, number_.ValueStr().c_str(), TextBytes(kNumberChars));
    if (additionOut_ != nullptr) rt::XStrCopy(additionOut_, addition_.ValueStr().c_str(), TextBytes(kAdditionChars));
    return answer;
}

}  // namespace velta::budget
