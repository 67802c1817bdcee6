/*
 * Runs a worker thread beside a modal dialog and carries the signals between them. The dialog's
 * thread publishes its handle and releases the start semaphore; the worker waits for that, then
 * reports through window messages and ends the dialog with its result. Handle, semaphore and gate
 * are shared by the whole process, so only one operation can run at a time.
 */
#include "long_operation.h"

#include <memory>
#include <semaphore>
#include <thread>

#include "progress_dialogs.h"
#include "result_codes.h"
#include "velta/system_access.h"

namespace velta::penrook {

namespace {

std::atomic<void*> g_progressDialog{nullptr};
// "StartEvent": a semaphore of the process that the dialog releases when it has opened.
std::binary_semaphore g_start{0};
std::atomic<bool> g_calledOff{false};

}  // namespace

// Needed before each new operation, as RunLongOperation does not call it and a confirmed cancel
// otherwise stays set.
void WorkerGate::Reset() {
    cancel_ = false;
    std::lock_guard lock(mutex_);
    held_ = false;
}

// Does not wake a held worker: MayGoOn reads the flag only after Release.
void WorkerGate::RequestCancel() { cancel_ = true; }

void WorkerGate::Hold() {
    std::lock_guard lock(mutex_);
    held_ = true;
}

void WorkerGate::Release() {
    std::lock_guard lock(mutex_);
    held_ = false;
    released_.notify_all();
}

bool WorkerGate::MayGoOn() {
    std::unique_lock lock(mutex_);
    // Set even when nothing is held, but others can see it only while the wait has let go of the
    // mutex, so WorkerHeld is true just for a real wait.
    waiting_ = true;
    released_.wait(lock, [&] { return !held_; });
    waiting_ = false;
    return !cancel_.load();
}

bool WorkerGate::WorkerHeld() const {
    std::lock_guard lock(mutex_);
    return waiting_;
}

WorkerGate& Gate() {
    static WorkerGate gate;
    return gate;
}

void* ProgressDialog() { return g_progressDialog.load(); }

void ProgressOpened(void* dialog) {
    // Stored before the release, so that the started worker finds the handle.
    g_progressDialog = dialog;
    g_start.release();
}

void ProgressClosed() { g_progressDialog = nullptr; }

bool WaitForStart() {
    g_start.acquire();
    return !g_calledOff.load();
}

int RunLongOperation(void* owner, int templateId, DialogProc procedure, const std::function<void()>& worker) {
    // Drains a permit left by an earlier operation, which would let the new worker start before
    // its dialog is open.
    while (g_start.try_acquire()) {
    }
    g_calledOff = false;
    std::thread thread(worker);
    const SystemApi* system = rt::Sys();
    intptr_t result = -1;
    if (system != nullptr && system->DialogBoxParam != nullptr)
        result = system->DialogBoxParam(nullptr, templateId, owner, procedure, 0);
    if (result == -1) {
        // The worker would wait for ever for a dialog that never opens.
        Gate().RequestCancel();
        // Set before the release, so that the woken worker reads it and WaitForStart answers
        // false.
        g_calledOff = true;
        g_start.release();
        thread.join();
        return kMissingOrNotCreated;
    }
    thread.join();
    return static_cast<int>(result);
}

void EndProgress(int result) {
    const SystemApi* system = rt::Sys();
    // The cast through uint32_t keeps a negative result from being sign-extended: -1 travels as
    // 0xFFFFFFFF.
    if (void* dialog = ProgressDialog(); dialog != nullptr)
        system->SendMessage(dialog, kEndProgress, static_cast<uintptr_t>(static_cast<uint32_t>(result)), 0);
}

void ShowProgressText(int control, const std::string& text) {
    const SystemApi* system = rt::Sys();
    // Sent, not posted, because the text pointer is valid only until this call returns.
    if (void* dialog = ProgressDialog(); dialog != nullptr)
        system->SendMessage(system->GetDlgItem(dialog, control), kWmSetText, 0,
                            reinterpret_cast<intptr_t>(text.c_str()));
}

void StartProgressBar(int control, int range) {
    const SystemApi* system = rt::Sys();
    // The upper 16 bits hold the maximum and the lower the minimum: 100 becomes 6553600, the range
    // 0 to 100.
    if (void* dialog = ProgressDialog(); dialog != nullptr)
        system->PostMessage(system->GetDlgItem(dialog, control), kPbmSetRange, 0, static_cast<intptr_t>(range) << 16);
}

void MoveProgressBar(int control, int position) {
    const SystemApi* system = rt::Sys();
    if (void* dialog = ProgressDialog(); dialog != nullptr)
        system->PostMessage(system->GetDlgItem(dialog, control), kPbmSetPos, static_cast<uintptr_t>(position), 0);
}

}  // namespace velta::penrook

namespace velta::penrook {

TableProgress::TableProgress(std::string name, int64_t records)
    : name_(std::move(name)), records_(records), step_(records / 100) {}

void TableProgress::BeforeRecord(int64_t done) {
    // Lets step_ + 1 calls pass between updates. With 1000 records step_ is 10, so the twelfth
    // call, with 11 done, shows "(2%)" and moves the bar to 1.
    if (passed_ <= step_) {
        ++passed_;
        return;
    }
    passed_ = 0;
    const int64_t percent = records_ > 0 ? done * 100 / records_ : 0;
    ShowProgressText(kCurrentText, name_ + " (" + std::to_string(percent + 1) + "%)");
    MoveProgressBar(kTableBar, static_cast<int>(percent));
}

}  // namespace velta::penrook
