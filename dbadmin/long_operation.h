// The frame of a long operation: one worker thread beside a modal progress dialog on the caller's
// thread. The worker starts when the dialog has opened, reaches it only by messages, and ends it
// with the result; the export returns the dialog's end code (its low 16 bits).
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>

#include "velta/abi/system.h"

namespace velta::penrook {

// What a dialog and its worker share: the confirmed Cancel, and the hold of the store and drop
// dialogs while they ask, which the worker honours where it tests Cancel.
class WorkerGate {
public:
    // A new operation: nothing cancelled or held.
    void Reset();
    void RequestCancel();
    // For a worker that polls for the cancel; the workers here stop at Hold instead.
    bool CancelRequested() const { return cancel_.load(); }
    void Hold();
    void Release();
    // Waits while held; false when Cancel was confirmed.
    bool MayGoOn();
    // Whether the worker waits in MayGoOn.
    bool WorkerHeld() const;

private:
    std::atomic<bool> cancel_{false};
    mutable std::mutex mutex_;
    std::condition_variable released_;
    bool held_ = false;
    bool waiting_ = false;
};

WorkerGate& Gate();

inline constexpr uint32_t kEndProgress = kWmUser + 1;

// The open progress dialog, or null.
void* ProgressDialog();

// Runs the worker beside dialog `templateId` run by `procedure` over `owner`: the dialog's end code,
// or 1002 when the dialog could not be opened (the worker then ends without touching it).
int RunLongOperation(void* owner, int templateId, DialogProc procedure, const std::function<void()>& worker);

// The dialog's side: it opened (the worker may start), and it ends.
void ProgressOpened(void* dialog);
void ProgressClosed();

// The worker's side. WaitForStart: false when the operation was called off before the dialog
// opened. The texts are sent, the bars' messages posted.
bool WaitForStart();
void EndProgress(int result);
void ShowProgressText(int control, const std::string& text);
// The bar's range is 0..range (a percentage unless told).
inline constexpr int kPercentRange = 100;
void StartProgressBar(int control, int range = kPercentRange);
void MoveProgressBar(int control, int position);

// The progress inside one table of `records` records: about a hundred updates of the text (the
// name and " (p%)") and of the table bar, never one per record.
class TableProgress {
public:
    TableProgress(std::string name, int64_t records);
    // Before each record, `done` records being copied.
    void BeforeRecord(int64_t done);

private:
    std::string name_;
    int64_t records_;
    int64_t step_;
    int64_t passed_ = 0;
};

}  // namespace velta::penrook
