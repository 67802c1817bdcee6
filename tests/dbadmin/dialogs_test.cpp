// The system layer's dialogs without a screen: the modal loop on the caller's thread, what other
// threads send and post, the scripted user, timers.
#include <gtest/gtest.h>

#include <thread>

#include "host_fixture.h"
#include "system/system_layer.h"

namespace velta::host {
namespace {

// A message of the tests' own, taken from the range that starts at kWmUser so that it cannot be
// mistaken for one of the system's.
constexpr uint32_t kEnd = kWmUser + 1;

// Starts a host for each test and reads the results from its transcript. Only the user interface
// entries are compared, so other calls the host logs do not matter.
class Dialogs : public test::HostTest {
protected:
    void SetUp() override { StartHost(); }
    DialogSystem& System() { return Host().system().dialogs(); }
    std::vector<std::string> Events() { return Host().transcript().Texts(Transcript::Kind::Ui); }
};

// The dialog's procedure ends it with the first parameter of kEnd.
intptr_t EndingProc(void* dialog, uint32_t message, uintptr_t wParam, intptr_t) {
    // Zero means the message was not handled here. The dialogs are reached through the current
    // host because a plain function has no test object to use.
    if (message != kEnd) return 0;
    Host::Current()->system().dialogs().End(dialog, static_cast<intptr_t>(wParam));
    return 1;
}

TEST_F(Dialogs, AnotherThreadsMessagesArriveInOrderAndASendReturnsOnceHandled) {
    // The lambda below captures nothing, so what it and the worker share with the test has to be
    // static.
    static DialogSystem* dialogs;
    static std::thread worker;
    static std::string seen;
    dialogs = &System();
    auto proc = [](void* dialog, uint32_t message, uintptr_t wParam, intptr_t lParam) -> intptr_t {
        if (message != kWmInitDialog) return EndingProc(dialog, message, wParam, lParam);
        // The worker starts while the dialog is being initialised, so the dialog and its items
        // already exist, and its messages are served by the loop that Run is about to enter.
        worker = std::thread([dialog] {
            void* text = dialogs->Item(dialog, 1005);
            void* bar = dialogs->Item(dialog, 1003);
            // Post returns at once and Send waits until the message is handled. Since messages are
            // taken in order, the position 10 is shown before T1, and the text can be read back
            // right after the Send.
            dialogs->Post(bar, kPbmSetPos, 10, 0);
            dialogs->Send(text, kWmSetText, 0, reinterpret_cast<intptr_t>("T1"));
            char shown[16] = {};
            dialogs->GetText(text, shown, sizeof shown);
            seen = shown;
            dialogs->Post(bar, kPbmSetPos, 20, 0);
            // This Send ends the dialog with 7, the value Run returns. The worker carries on after
            // it and tries the items of a dialog that is gone.
            dialogs->Send(dialog, kEnd, 7, 0);
            // Gone with its dialog: nothing is taken.
            EXPECT_EQ(dialogs->Send(text, kWmSetText, 0, reinterpret_cast<intptr_t>("T2")), 0);
            EXPECT_FALSE(dialogs->Post(bar, kPbmSetPos, 30, 0));
        });
        return 1;
    };
    EXPECT_EQ(System().Run(9, nullptr, proc, 0), 7);
    // Run may return while the worker is still busy with its last two calls. Joining it makes
    // reading seen sound, and a thread left joinable would end the program when destroyed.
    worker.join();
    EXPECT_EQ(seen, "T1");
    // Neither T2 nor the position 30 appears, so messages to a closed dialog leave no trace.
    EXPECT_EQ(Events(), (std::vector<std::string>{"dialog 9 opens", "dialog 9 1003 at 10", "dialog 9 1005: T1",
                                                  "dialog 9 1003 at 20", "dialog 9 ends: 7"}));
}

TEST_F(Dialogs, AnUnknownTemplateIsNoDialog) { EXPECT_EQ(System().Run(77, nullptr, EndingProc, 0), -1); }

TEST_F(Dialogs, TheScriptedUserLogsInAndThePasswordIsNeverShown) {
    static std::string user;
    static std::string password;
    auto proc = [](void* dialog, uint32_t message, uintptr_t wParam, intptr_t) -> intptr_t {
        DialogSystem& dialogs = Host::Current()->system().dialogs();
        // Only the OK button matters: by the time it is pressed the scripted user has filled both
        // fields, so their texts can be read here.
        if (message != kWmCommand || wParam != kIdOk) return 0;
        char text[64];
        dialogs.GetText(dialogs.Item(dialog, 1001), text, sizeof text);
        user = text;
        dialogs.GetText(dialogs.Item(dialog, 1002), text, sizeof text);
        password = text;
        dialogs.End(dialog, kIdOk);
        return 1;
    };
    // Queued before Run, because Run keeps this thread until the dialog has ended.
    System().Queue({DialogAction::Kind::Login, 0, "dba", "s3cret"});
    EXPECT_EQ(System().Run(102, nullptr, proc, 0), kIdOk);
    EXPECT_EQ(user, "dba");
    EXPECT_EQ(password, "s3cret");
    // The password is masked only in the transcript; the procedure above still read the real text
    // from the field.
    EXPECT_EQ(Events(),
              (std::vector<std::string>{"dialog 102 opens", "dialog 102 1001: dba", "dialog 102 1002: ********",
                                        "dialog 102 button 1", "dialog 102 ends: 1"}));
    EXPECT_TRUE(System().Pending().empty());
}

TEST_F(Dialogs, ALoginDialogWithNothingScriptedIsCancelled) {
    // EndingProc acts on kEnd alone and nobody sends it, so the cancel comes from the dialog
    // system itself; without that the loop would never return.
    EXPECT_EQ(System().Run(104, nullptr, EndingProc, 0), kIdCancel);
    EXPECT_EQ(Events(), (std::vector<std::string>{"dialog 104 opens", "dialog 104: nothing scripted, closed",
                                                  "dialog 104 ends: 2"}));
}

TEST_F(Dialogs, TimersRunWhenTheScriptTicksOnTheDialogsThread) {
    static std::thread::id ranOn;
    static uintptr_t id;
    // The timer is set before the dialog exists, so its function has no handle to use and finds
    // the open dialog by listing the top-level ones.
    System().SetTimer(100, [](uintptr_t timer) {
        ranOn = std::this_thread::get_id();
        id = timer;
        DialogSystem& dialogs = Host::Current()->system().dialogs();
        dialogs.EnumTopLevel(
            [](void* dialog, intptr_t) {
                Host::Current()->system().dialogs().End(dialog, 5);
                return true;
            },
            0);
    });
    // The queued tick is what makes the timer run, so the test does not depend on 100 units of
    // time really passing.
    System().Queue({DialogAction::Kind::Tick});
    EXPECT_EQ(System().Run(9, nullptr, EndingProc, 0), 5);
    // Run was called on this thread, so equal ids show that the timer's function ran inside the
    // modal loop and not on a thread of its own.
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_EQ(id, 1U);
}

}  // namespace
}  // namespace velta::host
