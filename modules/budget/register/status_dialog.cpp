/*
 * Maps a status byte to a pair of option bits when the form binds and back again at OK. The
 * caller's byte is written at OK alone, so Esc leaves it as it was, and it has to outlive the
 * dialog because only its address is held.
 */
#include "status_dialog.h"

#include "form_runs.h"
#include "velta/module.h"

namespace velta::budget {

namespace {

constexpr uint8_t kWorkBit = 1;
constexpr uint8_t kApprovedBit = 2;

}  // namespace

CSelvanCStatWindow::CSelvanCStatWindow(uint8_t* status, const char* form)
    : MeroBFrame(form, &rt::g_meroModule), status_(status) {}

int CSelvanCStatWindow::OnEvent(int event, intptr_t /*argument*/) {
    auto* options = static_cast<uint8_t*>(options_.Storage());
    switch (event) {
        case kEventBind:
            // Another status keeps what the byte held.
            if (*status_ == 0) *options = kWorkBit;
            if (*status_ == 1) *options = kApprovedBit;
            IMeroWindow_SetCtlData(this, kWorkOption, options_.GetFD());
            IMeroWindow_SetCtlData(this, kApprovedOption, options_.GetFD());
            return 0;
        case kEventOk:
            // With both bits set the approved status wins.
            if ((*options & kWorkBit) != 0) *status_ = 0;
            // With neither bit set both tests fail: the status keeps its value, yet the frame
            // still ends with OK.
            if ((*options & kApprovedBit) != 0) *status_ = 1;
            IMeroWindow_EndFrame(this, kEventOk);
            return 0;
        case kEventEsc:
            IMeroWindow_EndFrame(this, kEventCancel);
            return 0;
        default:
            return 0;
    }
}

}  // namespace velta::budget
