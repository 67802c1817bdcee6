/*
 * Runs the form in which a visa's note is edited. The caller sets the visa code and note before
 * the run and reads the note back after it, which makes sense only when the run ended with OK.
 */
#include "visa_note_dialog.h"

#include "form_runs.h"
#include "velta/abi/procs/kavune.h"
#include "velta/module.h"
#include "velta/proc.h"

namespace velta::budget {

CSelvanUVisa::CSelvanUVisa(const char* form) : MeroBFrame(form, &rt::g_meroModule) {}

int CSelvanUVisa::OnEvent(int event, intptr_t /*argument*/) {
    static rt::Proxy<decl::kavune::s_SetRecordStyle_> s_SetRecordStyle_;
    switch (event) {
        case kEventOpened:
            if (rt::g_meroWindow != nullptr) rt::g_meroWindow->BindGrid(this, kGrid, holders_.DataSet());
            return 0;
        case kEventBind:
            IMeroWindow_SetCtlData(this, kCodeControl, code_.GetFD());
            IMeroWindow_SetCtlData(this, kNameControl, name_.GetFD());
            IMeroWindow_SetCtlData(this, kVisaCodeControl, visaCode_.GetFD());
            IMeroWindow_SetCtlData(this, kNoteControl, note_.GetFD());
            return 0;
        case kEventRowStyle:
            s_SetRecordStyle_(0, kGrid, FldRef_GetByte(FldRef{&role_}) != 0 ? kRoleStyle : 0);
            return 0;
        case kEventOk:
        case kEventCancel:
            // The event itself becomes the form's result, so the caller can tell OK from cancel.
            IMeroWindow_EndFrame(this, event);
            return 0;
        default:
            // The grid's own control number can arrive as an event; it closes the form with the
            // same result as OK.
            if (event == static_cast<int>(kGrid)) IMeroWindow_EndFrame(this, kEventOk);
            return 0;
    }
}

}  // namespace velta::budget
