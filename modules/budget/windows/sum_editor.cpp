/*
 * The form edits a working copy of the sum: binding copies sum_ into shown_, and closing copies it
 * back. The note has no such copy, as its holder is bound to the control directly. SetSum and
 * SetNote therefore belong before Run.
 */
#include "sum_editor.h"

#include <cstring>

#include "velta/forms.h"
#include "velta/module.h"

namespace velta::budget {

namespace {

int64_t SumOf(const LocFDSum& field) {
    int64_t value = 0;
    std::memcpy(&value, field.Storage(), sizeof value);
    return value;
}

void SetSumOf(LocFDSum& field, int64_t value) { std::memcpy(field.Storage(), &value, sizeof value); }

}  // namespace

CSelvanCEdtSm::CSelvanCEdtSm(int32_t decimals, const char* form)
    : MeroBFrame(form, &rt::g_meroModule), sum_("m_EdtSm", decimals), shown_("sEdtSM", decimals) {}

int64_t CSelvanCEdtSm::Sum() const { return SumOf(sum_); }
void CSelvanCEdtSm::SetSum(int64_t sum) { SetSumOf(sum_, sum); }

int CSelvanCEdtSm::OnEvent(int event, intptr_t /*argument*/) {
    switch (event) {
        case kEventBind:
            // Both holders carry the editor's decimals: the value passes as it is.
            SetSumOf(shown_, Sum());
            if (rt::g_meroWindow != nullptr) {
                rt::g_meroWindow->BindControl(this, kSumControl, shown_.GetFD());
                rt::g_meroWindow->BindControl(this, kNoteControl, note_.GetFD());
            }
            return 0;
        // The copy back does not look at how the form was closed, so the creator should read Sum()
        // only after Run has answered 60417.
        case kEventClosing:
            SetSum(SumOf(shown_));
            return 0;
        case kEventOk:
        case kEventEsc:
            // Esc ends the form with the cancel code instead of its own event number, so Run's
            // answer tells acceptance from cancelling.
            rt::XEndForm(event == kEventOk ? kEventOk : kEventCancel);
            return 0;
        default:
            return 0;
    }
}

int CSelvanCEdtSm::Run() {
    const CFormCallback callback(this);
    return rt::XRunFormEx(this, &callback, &rt::g_meroModule);
}

}  // namespace velta::budget
