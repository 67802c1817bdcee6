/*
 * Answers the messages of the progress and login dialogs, returning 1 for a message handled and 0
 * for one left to the dialog manager. A progress dialog reports itself with ProgressOpened when it
 * starts and stays until kEndProgress arrives, which goes through EndProgress. Cancel in a
 * transfer dialog only leaves a request at the gate. The login dialog ends itself and hands its
 * two texts over in the working state.
 */
#include "progress_dialogs.h"

#include <string>

#include "boxes.h"
#include "long_operation.h"
#include "velta/system_access.h"
#include "working_state.h"

namespace velta::penrook {

namespace {

constexpr int kUserEdit = 1001;
constexpr int kPasswordEdit = 1002;
constexpr int kMaxCredential = 254;

// The question every Cancel of these dialogs asks; true for Yes.
bool ConfirmCancel() {
    return ShowBox(Localised("Вы действительно хотите отменить загрузку баз?",
                             "Ви дійсно хочете скасувати завантаження баз?"),
                   Localised("Предупреждение", "Попередження"), kBoxYesNo | kBoxIconWarning) == kBoxAnswerYes;
}

std::string EditText(void* dialog, int control) {
    const SystemApi* system = rt::Sys();
    // One byte more than the longest credential leaves room for the closing zero. The buffer
    // starts zeroed, so it reads as empty text when nothing is written to it.
    char text[kMaxCredential + 1] = {};
    system->GetWindowText(system->GetDlgItem(dialog, control), text, sizeof text);
    return text;
}

}  // namespace

// Returns one of the two pointers, not a copy, chosen by the language at the time of the call.
const char* Localised(const char* russian, const char* ukrainian) { return State().russianTexts ? russian : ukrainian; }

namespace {

// The worker's end: the dialog ends with the result's low 16 bits, so -1 comes back as 65535.
intptr_t EndProgress(void* dialog, uintptr_t wParam) {
    ProgressClosed();
    rt::Sys()->EndDialog(dialog, static_cast<intptr_t>(wParam & 0xFFFF));
    return 1;
}

// The transfer dialog; the store's holds its worker while it asks, the load's lets it run on.
intptr_t TransferDialog(void* dialog, uint32_t message, uintptr_t wParam, bool holdWhileAsking) {
    const SystemApi* system = rt::Sys();
    switch (message) {
        case kWmInitDialog:
            system->SetWindowText(dialog, State().dialogCaption.c_str());
            ProgressOpened(dialog);
            return 1;
        case kWmCommand:
            // The whole wParam is compared: a click has notification code 0 in its high word, so
            // it equals the button's number, while other notifications of the button do not.
            if (wParam != kCancelButton) return 0;
            if (holdWhileAsking) Gate().Hold();
            if (ConfirmCancel()) {
                // Requested before the gate is released, so a held worker finds the request when
                // it goes on. The dialog stays open until the worker's end message; the disabled
                // button keeps the question from being asked again.
                Gate().RequestCancel();
                system->EnableWindow(system->GetDlgItem(dialog, kCancelButton), false);
            }
            // Released after either answer, or the worker would stay held.
            if (holdWhileAsking) Gate().Release();
            return 1;
        case kEndProgress:
            return EndProgress(dialog, wParam);
        default:
            return 0;
    }
}

}  // namespace

intptr_t StoreDialogProc(void* dialog, uint32_t message, uintptr_t wParam, intptr_t) {
    return TransferDialog(dialog, message, wParam, true);
}

intptr_t LoadDialogProc(void* dialog, uint32_t message, uintptr_t wParam, intptr_t) {
    return TransferDialog(dialog, message, wParam, false);
}

// Commands are not handled here, so this dialog offers no cancel and ends only on kEndProgress.
intptr_t TableUpdateDialog(void* dialog, uint32_t message, uintptr_t wParam, const TableUpdateTexts& texts) {
    const SystemApi* system = rt::Sys();
    switch (message) {
        case kWmInitDialog:
            system->SetWindowText(dialog, texts.caption);
            system->SetWindowText(system->GetDlgItem(dialog, kOperationLabel), texts.operation);
            system->SetWindowText(system->GetDlgItem(dialog, kTableLabel), texts.table);
            ProgressOpened(dialog);
            return 1;
        case kEndProgress:
            return EndProgress(dialog, wParam);
        default:
            return 0;
    }
}

intptr_t DbaLoginDialogProc(void* dialog, uint32_t message, uintptr_t wParam, intptr_t) {
    const SystemApi* system = rt::Sys();
    switch (message) {
        case kWmInitDialog:
            system->SetFocus(dialog);
            // Answering 1 to the opening message lets the dialog manager set the focus itself, so
            // the move to the user field is posted to come after that.
            system->PostMessage(dialog, kWmUser + 1, 0, 0);
            return 1;
        case kWmUser + 1:
            system->SetFocus(system->GetDlgItem(dialog, kUserEdit));
            return 1;
        case kWmCommand:
            if (wParam == kIdOk) {
                // Both texts are stored before the dialog ends, for its caller to find after
                // kIdOk; a cancel leaves the earlier ones unchanged.
                State().dbaUser = EditText(dialog, kUserEdit);
                State().dbaPassword = EditText(dialog, kPasswordEdit);
                system->EndDialog(dialog, kIdOk);
                return 1;
            }
            if (wParam == kIdCancel) {
                // After a No the dialog stays open, and the command still counts as handled.
                if (ConfirmCancel()) system->EndDialog(dialog, kIdCancel);
                return 1;
            }
            return 0;
        default:
            return 0;
    }
}

}  // namespace velta::penrook
