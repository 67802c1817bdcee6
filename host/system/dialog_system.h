// Dialogs without a screen: windows of the compiled-in templates, a modal loop on the caller's
// thread that handles what other threads send or post, scripted user actions, and timers that
// tests step. Every event a user would see goes to the transcript ("dialog 9 1005: T2"; a password
// edit's text as "********").
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "velta/abi/system.h"

namespace velta::host {

class Transcript;

// What the script does in the next dialog that calls for it.
struct DialogAction {
    enum class Kind {
        Login,   // a login dialog: the two edits filled, then OK
        Cancel,  // Cancel once the control shows the text (any text when it is empty)
        Tick,    // the timers run once, on the dialog's thread
    };
    Kind kind;
    int control = 0;
    std::string first;   // Login: the user; Cancel: the text awaited
    std::string second;  // Login: the password
};

class DialogSystem {
public:
    explicit DialogSystem(Transcript& transcript);
    ~DialogSystem();
    DialogSystem(const DialogSystem&) = delete;
    DialogSystem& operator=(const DialogSystem&) = delete;

    intptr_t Run(int templateId, void* owner, DialogProc procedure, intptr_t param);
    bool End(void* dialog, intptr_t result);
    void* Item(void* dialog, int control);
    intptr_t Send(void* window, uint32_t message, uintptr_t wParam, intptr_t lParam);
    bool Post(void* window, uint32_t message, uintptr_t wParam, intptr_t lParam);
    bool SetText(void* window, const char* text);
    int GetText(void* window, char* out, int size);
    bool Enable(void* window, bool enable);
    void* Focus(void* window);
    bool EnumTopLevel(WindowVisitor visitor, intptr_t param);
    bool EnumChildren(void* parent, WindowVisitor visitor, intptr_t param);
    int ClassName(void* window, char* out, int size);
    uint32_t ProcessId(void* window);
    uintptr_t SetTimer(uint32_t milliseconds, TimerProc procedure);

    // Runs every timer once on the calling thread.
    void TickTimers();
    size_t TimerCount() const;

    void Queue(DialogAction action);
    // The actions no dialog has taken yet.
    std::vector<DialogAction> Pending() const;

private:
    struct Message;
    struct Window;

    Window* Find(void* handle);
    Window* DialogOf(Window* window);
    // Takes a message on the dialog's thread: a dialog's to its procedure, a control's as a control does.
    intptr_t Dispatch(Window* target, uint32_t message, uintptr_t wParam, intptr_t lParam);
    void ControlMessage(Window* control, uint32_t message, uintptr_t wParam, intptr_t lParam);
    // Plays the next scripted action when the dialog calls for it; false when none was played.
    bool PlayScript(Window* dialog);
    void Event(const Window* window, const std::string& text);
    void ChangeText(Window* window, std::string text);

    Transcript& transcript_;
    mutable std::mutex mutex_;
    std::condition_variable arrived_;
    std::map<uintptr_t, std::unique_ptr<Window>> windows_;
    std::vector<Window*> topLevel_;
    std::deque<DialogAction> script_;
    std::vector<TimerProc> timers_;
    std::recursive_mutex timerRun_;  // one pass of the timers at a time
};

}  // namespace velta::host
