// The currency-rate dialog: the national sum at the rate given, what OK, Enter and cancel leave in
// the caller's sum, and the precision of the rate and the sums.
#include <functional>
#include <string>
#include <vector>

#include "savrel_fixture.h"

namespace velta::test {
namespace {
constexpr uint8_t kDollar = 2;  // amounts with 2 decimals
constexpr uint8_t kYen = 3;     // amounts without decimals

class RateDialogTest : public SavrelTest {
protected:
    void SetUp() override {
        StartRoutines();
        Database().Execute("INSERT INTO SVal (Val_Cd, Val_Nm, Val_Mn) VALUES (2, 'Доллар США', 2), (3, 'Иена', 0)");
    }
    // The dialog asked for the currency with the caller's rate (a 2-decimal sum, 0 for none) and
    // its sum (a 6-decimal sum, as the document's): the end code.
    int Ask(uint8_t currency, int64_t rateCents, int64_t& sum) {
        MeroFD rate = DataField("pKurs", &rateCents, kTypeSum, 0, 2);
        MeroFD document = DataField("sRub_DcSm", &sum, kTypeSum, 0, 6);
        return Call<sr::f_RateDialog_>(currency, uint8_t{4}, &rate, &document);
    }
};

TEST_F(RateDialogTest, TheNationalSumIsTheRateTimesTheForeignSumOnlyWhenAccepted) {
    struct Case {
        const char* name;
        uint8_t currency;
        int64_t rateCents;  // the caller's
        int64_t sum;        // the caller's, in millionths
        std::function<void(host::UiScript&)> ui;
        int end;
        int64_t after;  // the caller's sum afterwards, in millionths
    };
    auto typed = [](const char* rate, int key) {
        return [rate, key](host::UiScript& ui) { ui.Press(kEventBind).Type("rate", rate).Press(key); };
    };
    const Case cases[] = {
        {"27.5 and 2,000.00", kDollar, 0, 2000 * kMicro, typed("27.5", kEventOk), kEventOk, 55000 * kMicro},
        {"Enter", kDollar, 0, 2000 * kMicro, typed("27.5", kEventEnter), kEventOk, 55000 * kMicro},
        {"the other Enter", kDollar, 0, 2000 * kMicro, typed("27.5", kEventEnterAlt), kEventOk, 55000 * kMicro},
        {"cancelled", kDollar, 0, 2000 * kMicro, typed("27.5", kEventCancel), kEventCancel, 2000 * kMicro},
        {"the caller's rate", kDollar, 2750, 2000 * kMicro, [](host::UiScript& ui) { ui.Press(kEventOk); }, kEventOk,
         55000 * kMicro},
        {"a rate of six decimals", kDollar, 0, 100 * kMicro, typed("27.123456", kEventOk), kEventOk, 2712350000},
        {"half a cent up", kDollar, 0, kMicro, typed("1.005", kEventOk), kEventOk, 1010000},
        {"half a cent down", kDollar, 0, -kMicro, typed("1.005", kEventOk), kEventOk, -1010000},
        {"a foreign sum in whole yen", kYen, 100, 2000600000, [](host::UiScript& ui) { ui.Press(kEventOk); }, kEventOk,
         2001 * kMicro},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        int64_t sum = test.sum;
        test.ui(Script());
        EXPECT_EQ(Ask(test.currency, test.rateCents, sum), test.end);
        EXPECT_FALSE(Host().windows().TakeScriptFailure());
        EXPECT_EQ(sum, test.after);
    }
}

TEST_F(RateDialogTest, WithoutARateOkAndEnterAreRefusedAndTheCurrencyCannotBeChanged) {
    int64_t sum = 2000 * kMicro;
    Script().Press(kEventBind).Press(kEventOk).Press(kEventEnter).Expect("currency", "disabled").Press(kEventCancel);
    EXPECT_EQ(Ask(kDollar, 0, sum), kEventCancel);
    EXPECT_FALSE(Host().windows().TakeScriptFailure());
    EXPECT_EQ(sum, 2000 * kMicro);
    EXPECT_EQ(CountCalls("window.SetFocus(0x6000002)"), 2u);
    EXPECT_EQ(CountCalls("window.EndForm(60417)"), 0u);
}

}  // namespace
}  // namespace velta::test
