#include "card_editor.h"

#include <cstring>
#include <utility>

#include "velta/forms.h"
#include "velta/module.h"
#include "velta/source_file.h"

namespace velta::budget {

CSelvanCEdt::CSelvanCEdt(int32_t structure, int32_t budget, std::string& number, std::string& addition,
                         const char* form, int32_t /*flag*/)
    : MeroBFrame(form, &rt::g_meroModule),
      structure_(structure),
      budget_(budget),
      numberText_(number),
      additionText_(addition) {}

void CSelvanCEdt::SetPerTyp(int32_t mainPeriodType) {
    switch (mainPeriodType) {
        case 102:
            periodKind_ = 10;
            break;
        case 103:
            periodKind_ = 20;
            break;
        case 104:
            periodKind_ = 30;
            break;
        default:
            periodKind_ = 0;
    }
}

void CSelvanCEdt::SetTmpl(int32_t templateBudget) { FldRef_SetLong(FldRef{&template_}, templateBudget); }
void CSelvanCEdt::SetEdtFlag(int16_t centre) { std::memcpy(centre_.Storage(), &centre, sizeof centre); }
void CSelvanCEdt::SetCnBdj(int32_t controller) { FldRef_SetLong(FldRef{&controller_}, controller); }
int32_t CSelvanCEdt::GetCvBdj() { return FldRef_GetLong(FldRef{&template_}); }
int16_t CSelvanCEdt::GetEdtFlag() { return FldRef_GetShort(FldRef{&centre_}); }
int32_t CSelvanCEdt::GetCnBdj() { return FldRef_GetLong(FldRef{&controller_}); }

int CSelvanCEdt::Bind() {
    if (rt::g_meroWindow == nullptr) return 0;
    const std::pair<uint32_t, FieldHolder*> controls[] = {{kNumberControl, &number_},
                                                          {kAdditionControl, &addition_},
                                                          {kCentreControl, &centre_},
                                                          {kTemplateControl, &template_},
                                                          {kControllerControl, &controller_}};
    for (const auto& [control, field] : controls) {
        rt::g_meroWindow->BindControl(this, control, field->GetFD());
        if (readOnly_) rt::g_meroWindow->EnableControl(this, control, 0, VELTA_SOURCE_FILE, __LINE__);
    }
    return 0;
}

int CSelvanCEdt::OnEvent(int event, intptr_t /*argument*/) {
    switch (event) {
        case kEventBind:
            return Bind();
        case kEventOk:
        case kEventEsc:
            rt::XEndForm(event == kEventOk ? kEventOk : kEventCancel);
            return 0;
        default:
            return 0;
    }
}

int CSelvanCEdt::Run(int /*mode*/) {
    number_.SetStr(numberText_.c_str());
    addition_.SetStr(additionText_.c_str());
    const CFormCallback callback(this);
    const int answer = rt::XRunFormEx(this, &callback, &rt::g_meroModule);
    if (answer == kEventOk) {
        numberText_ = number_.ValueStr();
        additionText_ = addition_.ValueStr();
    }
    return answer;
}

}  // namespace velta::budget
