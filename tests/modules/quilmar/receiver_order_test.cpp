// The receiver-order dialog through TestQuilmarRoutines, driven by a UI script.
#include <functional>
#include <string>

#include "matching_routines_exports.h"
#include "quilmar_fixture.h"
#include "velta/abi/forms.h"
#include "windows/window_system.h"

namespace velta::test {
namespace {

namespace receivers = decl::test_quilmar_receivers;

// The text expected when no new order reaches the creator. The test's own buffer starts empty, so
// this value has to come from the routine.
constexpr char kUntouched[] = "9>9:0:before";
constexpr int kUp = 397;
constexpr int kDown = 401;

class BudgetReceiverOrder : public QuilmarTest {
protected:
    void SetUp() override { Start("TestQuilmarRoutines", Config("TestQuilmarRoutines")); }
};

// In a result, each entry reads old position, new position, code and name, with positions from 0
// and entries in the old order. Moving row 1 down gives 0>1 for code 51 and 1>0 for code 29, while
// 2>2 stays.
TEST_F(BudgetReceiverOrder, OnlyAnAcceptedMoveGivesTheCreatorTheNewOrder) {
    struct Case {
        const char* what;
        int32_t mode;
        uint8_t readOnly;
        std::function<void(host::UiScript&)> user;
        int32_t code;
        std::string result;
    };
    // The inner lambda captures by value because it runs after pressOn has returned and its
    // parameters are gone.
    const auto pressOn = [](int row, int command, bool accept) {
        return [=](host::UiScript& script) {
            script.Select("rows", row).Press(command);
            if (accept)
                script.Press(kEventOk);
            else
                script.Close();
        };
    };
    const Case cases[] = {
        {"the first moves down", 1, 0, pressOn(1, kDown, true), kEventOk, "0>1:51:Фонд,1>0:29:КЕКВ,2>2:7:Счет"},
        {"the last moves up, modally", 0, 0, pressOn(3, kUp, true), kEventOk, "0>0:51:Фонд,1>2:29:КЕКВ,2>1:7:Счет"},
        {"the first cannot go up", 1, 0, pressOn(1, kUp, true), kEventCancel, kUntouched},
        {"the last cannot go down", 1, 0, pressOn(3, kDown, true), kEventCancel, kUntouched},
        {"accepted without a move", 1, 0, [](host::UiScript& script) { script.Press(kEventOk); }, kEventCancel,
         kUntouched},
        {"a move cancelled", 1, 0, pressOn(1, kDown, false), kEventCancel, kUntouched},
        {"a move cancelled, modally", 0, 0, pressOn(1, kDown, false), kEventCancel, kUntouched},
        {"read-only", 1, 1, pressOn(1, kDown, true), kEventCancel, kUntouched},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The steps are queued before the call, since the dialog opens and closes inside it.
        c.user(Host().windows().script());
        char text[256] = "";
        EXPECT_EQ(Call<receivers::f_ReceiverOrder_>(c.mode, c.readOnly, text, int32_t{sizeof text}), c.code);
        EXPECT_EQ(std::string(text), c.result);
        // Most cases expect a cancel, which a script that missed its row or button could also
        // produce, so script failures are checked separately.
        EXPECT_FALSE(Host().windows().TakeScriptFailure());
    }
}

// Each row of the dialog shows its receiver's level number, code and name.
TEST_F(BudgetReceiverOrder, ARowShowsItsReceiversNumberCodeAndName) {
    // Level numbers count from 0 while script rows count from 1, so row 2 shows number 1.
    Host()
        .windows()
        .script()
        .Select("rows", 2)
        .ExpectCell("0x1", "1")
        .ExpectCell("0x2", "29")
        .ExpectCell("0x3", "КЕКВ");
    // Ok without a move still returns kEventCancel.
    Host().windows().script().Press(kEventOk);
    char text[256] = "";
    EXPECT_EQ(Call<receivers::f_ReceiverOrder_>(1, uint8_t{0}, text, int32_t{sizeof text}), kEventCancel);
    EXPECT_FALSE(Host().windows().TakeScriptFailure());
}

}  // namespace
}  // namespace velta::test
