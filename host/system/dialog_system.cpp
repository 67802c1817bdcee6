/*
 * Runs dialogs without a screen: windows are objects in memory, the user is a queue of scripted
 * actions, and what happens is written to the transcript. Run builds a dialog from its template
 * and loops on the calling thread, playing the script and handling messages until End is called.
 * Other threads reach the dialog through Send, which waits for an answer, or Post, which does not.
 * The mutex guards windows, queues, script and timers, and is released before dialog procedures,
 * timers, visitors or the transcript are called, since these may come back into the system.
 */
#include "dialog_system.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "core/transcript.h"
#include "dialog_templates.h"

namespace velta::host {

namespace {

constexpr const char* kDialogClass = "#32770";
constexpr const char* kProgressClass = "msctls_progress32";
// One fixed text for any password, so that the transcript does not show even its length.
constexpr const char* kHidden = "********";
constexpr int kUserEdit = 1001;

// Copies at most size - 1 characters and always ends the text when there is room for it: "abcdef"
// into 4 bytes gives "abc" and the answer 3.
int CopyOut(const std::string& text, char* out, int size) {
    if (out == nullptr || size <= 0) return 0;
    const size_t length = std::min(text.size(), static_cast<size_t>(size - 1));
    std::memcpy(out, text.data(), length);
    out[length] = '\0';
    return static_cast<int>(length);
}

}  // namespace

// One entry of a dialog's queue. The target may be the dialog or one of its controls; both share
// the dialog's queue.
struct DialogSystem::Message {
    Window* target;
    uint32_t message;
    uintptr_t wParam;
    intptr_t lParam;
    // A sent message: the sender waits until `answered`.
    bool sent = false;
    // Both pointers lead to local variables of the waiting Send. They stay valid because Send does
    // not return until answered is set.
    bool* answered = nullptr;
    intptr_t* answer = nullptr;
};

// Serves for dialogs and controls alike; its address is the handle callers hold. A control has a
// parent and uses no queue or procedure of its own.
struct DialogSystem::Window {
    int templateId = 0;
    int control = 0;  // 0: the dialog itself
    std::string className;
    std::string text;
    bool password = false;
    bool enabled = true;
    int position = 0;
    bool alive = true;
    Window* parent = nullptr;
    std::vector<Window*> children;
    // A dialog's own.
    DialogProc procedure = nullptr;
    std::thread::id thread;
    std::deque<Message> queue;
    // Set by End to stop the loop, while alive is cleared only when Run has left it; between the
    // two the handle can still be found.
    bool ended = false;
    intptr_t result = 0;
    Window* focus = nullptr;

    // A progress bar marks a dialog that other threads drive, so Run waits for messages instead of
    // closing it.
    bool HasProgress() const {
        return std::any_of(children.begin(), children.end(),
                           [](const Window* child) { return child->className == kProgressClass; });
    }
    bool HasPassword() const {
        return std::any_of(children.begin(), children.end(), [](const Window* child) { return child->password; });
    }
    // Null when the dialog has no control with this id.
    Window* Child(int id) const {
        for (Window* child : children)
            if (child->control == id) return child;
        return nullptr;
    }
};

DialogSystem::DialogSystem(Transcript& transcript) : transcript_(transcript) {}

DialogSystem::~DialogSystem() = default;

// The caller must hold the mutex. The handle is only used as a key and not followed until it is
// found, so a null or unknown one gives null, as does a window whose dialog has finished.
DialogSystem::Window* DialogSystem::Find(void* handle) {
    auto it = windows_.find(reinterpret_cast<uintptr_t>(handle));
    return it == windows_.end() || !it->second->alive ? nullptr : it->second.get();
}

// One step up is enough, because controls are created directly under their dialog.
DialogSystem::Window* DialogSystem::DialogOf(Window* window) { return window->parent ? window->parent : window; }

// Writes lines such as "dialog 7 1001: text" for control 1001 of template 7, or "dialog 7 opens"
// for the dialog itself. It reads only members fixed at creation, so it needs no lock.
void DialogSystem::Event(const Window* window, const std::string& text) {
    const Window* dialog = window->parent ? window->parent : window;
    std::string line = "dialog " + std::to_string(dialog->templateId);
    if (window->control != 0) line += " " + std::to_string(window->control);
    transcript_.Ui(line + text);
}

void DialogSystem::ChangeText(Window* window, std::string text) {
    std::string shown;
    {
        std::lock_guard lock(mutex_);
        window->text = std::move(text);
        // The text to show is copied under the lock, so the transcript line matches this change
        // even if another thread alters the text right after.
        shown = window->password ? kHidden : window->text;
    }
    Event(window, ": " + shown);
}

// Returns the result given to End, or -1 when there is no such template or no procedure. The
// second argument is ignored.
intptr_t DialogSystem::Run(int templateId, void*, DialogProc procedure, intptr_t param) {
    const DialogTemplate* layout = FindDialogTemplate(templateId);
    if (layout == nullptr || procedure == nullptr) return -1;
    Window* dialog = nullptr;
    {
        std::lock_guard lock(mutex_);
        auto made = std::make_unique<Window>();
        dialog = made.get();
        dialog->templateId = templateId;
        dialog->className = kDialogClass;
        dialog->text = layout->title;
        dialog->procedure = procedure;
        // Send compares against this thread to decide between a direct call and the queue.
        dialog->thread = std::this_thread::get_id();
        windows_[reinterpret_cast<uintptr_t>(dialog)] = std::move(made);
        for (const ControlTemplate& control : layout->controls) {
            auto child = std::make_unique<Window>();
            child->templateId = templateId;
            child->control = control.id;
            child->className = control.className;
            child->text = control.text;
            child->password = control.password;
            child->parent = dialog;
            dialog->children.push_back(child.get());
            windows_[reinterpret_cast<uintptr_t>(child.get())] = std::move(child);
        }
        topLevel_.push_back(dialog);
    }
    Event(dialog, " opens");
    // The dialog is already registered here, so its procedure can find and change its controls
    // while initialising, or even end the dialog.
    Dispatch(dialog, kWmInitDialog, 0, param);
    for (;;) {
        // The script is played until it has nothing for this dialog. It runs unlocked, as its
        // actions call the dialog procedure.
        while (PlayScript(dialog)) {
        }
        std::unique_lock lock(mutex_);
        if (dialog->ended) break;
        // With no message waiting and no progress bar, nothing further is expected to move the
        // dialog on, so it is cancelled instead of waiting for ever.
        if (dialog->queue.empty() && !dialog->HasProgress()) {
            // Only the user could go on here, and the script has nothing for this dialog.
            lock.unlock();
            Event(dialog, ": nothing scripted, closed");
            End(dialog, kIdCancel);
            continue;
        }
        // The wait releases the mutex, which lets Send, Post and End get in from other threads.
        arrived_.wait(lock, [&] { return dialog->ended || !dialog->queue.empty(); });
        if (dialog->ended) break;
        // Taken off the queue before it is handled, as the procedure may add messages to the same
        // queue.
        Message message = dialog->queue.front();
        dialog->queue.pop_front();
        lock.unlock();
        const intptr_t answer = Dispatch(message.target, message.message, message.wParam, message.lParam);
        // What the user does on seeing the change comes before the sender goes on.
        while (PlayScript(dialog)) {
        }
        if (message.sent) {
            std::lock_guard answered(mutex_);
            *message.answer = answer;
            *message.answered = true;
            arrived_.notify_all();
        }
    }
    // The mutex is held from here to the end. Since Send and Post refuse an ended dialog, nothing
    // new can join the queue while it is emptied.
    std::lock_guard lock(mutex_);
    for (Message& left : dialog->queue) {
        // Senders still waiting get the answer 0, or they would wait for ever; posted messages are
        // simply dropped.
        if (!left.sent) continue;
        *left.answer = 0;
        *left.answered = true;
    }
    dialog->queue.clear();
    // The windows stay in the map but are no longer found, so handles kept by callers fail
    // quietly.
    dialog->alive = false;
    for (Window* child : dialog->children) {
        child->alive = false;
        if (child->password) child->text.clear();  // a password never outlives its dialog
    }
    std::erase(topLevel_, dialog);
    arrived_.notify_all();
    return dialog->result;
}

// Plays the first action if it suits this dialog and says whether it did. An action that does not
// suit stays at the front and holds back those behind it, perhaps for a dialog opened later.
bool DialogSystem::PlayScript(Window* dialog) {
    DialogAction action;
    {
        std::lock_guard lock(mutex_);
        if (dialog->ended || script_.empty()) return false;
        action = script_.front();
        // A login waits for a dialog that has a password field.
        if (action.kind == DialogAction::Kind::Login && !dialog->HasPassword()) return false;
        // A cancel may name a control and a text; it is then held back until that control shows
        // exactly this text. With an empty text it applies at once.
        if (action.kind == DialogAction::Kind::Cancel) {
            const Window* watched = dialog->Child(action.control);
            if (!action.first.empty() && (watched == nullptr || watched->text != action.first)) return false;
        }
        script_.pop_front();
    }
    switch (action.kind) {
        case DialogAction::Kind::Tick:
            TickTimers();
            return true;
        case DialogAction::Kind::Login:
            // Fields are filled before the button is pressed, because the procedure reads them
            // when it handles the command.
            ChangeText(dialog->Child(kUserEdit), action.first);
            for (Window* child : dialog->children)
                if (child->password) ChangeText(child, action.second);
            Event(dialog, " button " + std::to_string(kIdOk));
            Dispatch(dialog, kWmCommand, kIdOk, 0);
            return true;
        case DialogAction::Kind::Cancel:
            Event(dialog, " button " + std::to_string(kIdCancel));
            Dispatch(dialog, kWmCommand, kIdCancel, 0);
            return true;
    }
    return false;
}

// Runs on the dialog's own thread. Control messages are handled here and answer 0; a dialog's
// procedure gets everything but a change of the dialog's own text.
intptr_t DialogSystem::Dispatch(Window* target, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (target->parent != nullptr) {
        ControlMessage(target, message, wParam, lParam);
        return 0;
    }
    if (message == kWmSetText) {
        ChangeText(target, lParam != 0 ? reinterpret_cast<const char*>(lParam) : "");
        return 1;
    }
    return target->procedure(target, message, wParam, lParam);
}

// Knows just two messages, a new text and a progress position; others are ignored without a
// transcript line.
void DialogSystem::ControlMessage(Window* control, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (message == kWmSetText) return ChangeText(control, lParam != 0 ? reinterpret_cast<const char*>(lParam) : "");
    if (message != kPbmSetPos) return;
    {
        std::lock_guard lock(mutex_);
        control->position = static_cast<int>(wParam);
    }
    Event(control, " at " + std::to_string(wParam));
}

bool DialogSystem::End(void* handle, intptr_t result) {
    Window* dialog = nullptr;
    {
        std::lock_guard lock(mutex_);
        dialog = Find(handle);
        // Controls cannot be ended, and a second End is refused, so the first result stands.
        if (dialog == nullptr || dialog->parent != nullptr || dialog->ended) return false;
        dialog->ended = true;
        dialog->result = result;
        // Wakes Run when End comes from another thread.
        arrived_.notify_all();
    }
    Event(dialog, " ends: " + std::to_string(result));
    return true;
}

void* DialogSystem::Item(void* dialog, int control) {
    std::lock_guard lock(mutex_);
    Window* window = Find(dialog);
    return window != nullptr ? window->Child(control) : nullptr;
}

intptr_t DialogSystem::Send(void* handle, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    std::unique_lock lock(mutex_);
    Window* window = Find(handle);
    if (window == nullptr) return 0;
    Window* dialog = DialogOf(window);
    // On the dialog's own thread the message is handled directly: queued, it would wait for a loop
    // that is itself waiting for this call to return.
    if (dialog->thread == std::this_thread::get_id()) {
        lock.unlock();
        return Dispatch(window, message, wParam, lParam);
    }
    // Checked under the same lock as the push below, so a message is either refused here or
    // answered by Run, if only with 0 at closing.
    if (dialog->ended) return 0;
    bool answered = false;
    intptr_t answer = 0;
    dialog->queue.push_back({window, message, wParam, lParam, true, &answered, &answer});
    arrived_.notify_all();
    arrived_.wait(lock, [&] { return answered; });
    return answer;
}

// Does not wait, so whatever lParam points to must still exist when the dialog's thread gets to
// the message.
bool DialogSystem::Post(void* handle, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    std::lock_guard lock(mutex_);
    Window* window = Find(handle);
    if (window == nullptr || DialogOf(window)->ended) return false;
    DialogOf(window)->queue.push_back({window, message, wParam, lParam});
    arrived_.notify_all();
    return true;
}

bool DialogSystem::SetText(void* handle, const char* text) {
    Window* window = nullptr;
    {
        std::lock_guard lock(mutex_);
        window = Find(handle);
        if (window == nullptr) return false;
    }
    // Goes through Send so that the text changes on the dialog's thread; the text pointer stays
    // valid because the call waits.
    Send(window, kWmSetText, 0, reinterpret_cast<intptr_t>(text));
    return true;
}

int DialogSystem::GetText(void* handle, char* out, int size) {
    std::lock_guard lock(mutex_);
    Window* window = Find(handle);
    return window != nullptr ? CopyOut(window->text, out, size) : CopyOut("", out, size);
}

bool DialogSystem::Enable(void* handle, bool enable) {
    Window* window = nullptr;
    {
        std::lock_guard lock(mutex_);
        window = Find(handle);
        // Enabling an enabled window does nothing and returns false, which keeps repeated calls
        // out of the transcript.
        if (window == nullptr || window->enabled == enable) return false;
        window->enabled = enable;
    }
    Event(window, enable ? " enabled" : " disabled");
    return true;
}

// Focus is kept per dialog. Returns the window that had it before, or null the first time.
void* DialogSystem::Focus(void* handle) {
    std::lock_guard lock(mutex_);
    Window* window = Find(handle);
    if (window == nullptr) return nullptr;
    Window* dialog = DialogOf(window);
    Window* previous = dialog->focus;
    dialog->focus = window;
    return previous;
}

bool DialogSystem::EnumTopLevel(WindowVisitor visitor, intptr_t param) {
    std::vector<Window*> windows;
    {
        std::lock_guard lock(mutex_);
        // Visitors get a copy of the list, so they may open or end dialogs while it is walked. A
        // visitor returning false stops the walk and makes the answer false.
        windows = topLevel_;
    }
    for (Window* window : windows)
        if (!visitor(window, param)) return false;
    return true;
}

bool DialogSystem::EnumChildren(void* parent, WindowVisitor visitor, intptr_t param) {
    std::vector<Window*> windows;
    {
        std::lock_guard lock(mutex_);
        Window* window = Find(parent);
        if (window == nullptr) return false;
        windows = window->children;
    }
    for (Window* window : windows)
        if (!visitor(window, param)) return false;
    return true;
}

int DialogSystem::ClassName(void* handle, char* out, int size) {
    std::lock_guard lock(mutex_);
    Window* window = Find(handle);
    return window != nullptr ? CopyOut(window->className, out, size) : 0;
}

uint32_t DialogSystem::ProcessId(void* handle) {
    std::lock_guard lock(mutex_);
    return Find(handle) != nullptr ? static_cast<uint32_t>(getpid()) : 0;
}

// The interval is ignored, as timers run only when TickTimers is called. The id is the new count,
// so the first timer is 1.
uintptr_t DialogSystem::SetTimer(uint32_t, TimerProc procedure) {
    if (procedure == nullptr) return 0;
    std::lock_guard lock(mutex_);
    timers_.push_back(procedure);
    return timers_.size();
}

size_t DialogSystem::TimerCount() const {
    std::lock_guard lock(mutex_);
    return timers_.size();
}

void DialogSystem::TickTimers() {
    // Held for the whole round, so rounds from different threads do not overlap. The list is
    // copied, which lets a timer set another one; that one first runs in the next round.
    std::lock_guard running(timerRun_);
    std::vector<TimerProc> timers;
    {
        std::lock_guard lock(mutex_);
        timers = timers_;
    }
    // i + 1 gives each timer the id SetTimer returned for it, as entries are only added at the
    // end.
    for (size_t i = 0; i < timers.size(); ++i) timers[i](i + 1);
}

void DialogSystem::Queue(DialogAction action) {
    std::lock_guard lock(mutex_);
    script_.push_back(std::move(action));
    arrived_.notify_all();
}

// Returns a copy of the actions not yet played, so a caller can see whether the script was used
// up.
std::vector<DialogAction> DialogSystem::Pending() const {
    std::lock_guard lock(mutex_);
    return {script_.begin(), script_.end()};
}

}  // namespace velta::host
