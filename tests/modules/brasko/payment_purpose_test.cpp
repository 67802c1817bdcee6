// The obligation's payment purpose: its text read when the form opens, a purpose picked from the
// dictionary or cleared, and its text handed to a new payment when the settings copy it.
#include <array>
#include <functional>

#include "brasko_fixture.h"
#include "core/linker.h"
#include "gribal/free_dictionaries.h"
#include "quentar/module_state.h"
#include "velta/abi/procs/gribal.h"
#include "velta/abi/procs/weskas.h"

namespace velta::test {
namespace {

constexpr int kChoose = 317, kClear = 32, kNewPayment = 60468;

std::string Repeated(const std::string& text, int count) {
    std::string repeated;
    for (int i = 0; i < count; ++i) repeated += text;
    return repeated;
}

// What the payment module was asked to create: the purpose's text, "null" when none was given.
std::vector<std::string> g_requestedPurposes;

int32_t RecordRequest(const decl::weskas::RfoPaymentRequest* request) {
    g_requestedPurposes.push_back(request->purpose != nullptr ? request->purpose : "null");
    return 0;
}

// The dictionary's own pick, and what it stores under its task before it picks.
decl::gribal::s_SprF_Select_::Signature* g_pick = nullptr;
constexpr uint32_t kPickTask = 210;
using PickState = std::array<uint8_t, 86>;

int PickStoringItsState(int dictionary, int32_t* entry, int r1, int r2, TableDescr* block, int r3, int r4) {
    PickState own{};
    own.fill(9);
    host::ModuleState::LoadSaveTaskStt(1, 0, host::Host::Current()->systemInfo().stateOwner, kPickTask, own.data(),
                                       own.size());
    return g_pick(dictionary, entry, r1, r2, block, r3, r4);
}

// Dictionary 1 holds the purposes 5, 6 and 8 (300 characters); entry 7 is of another dictionary.
class PurposeTest : public BraskoTest {
protected:
    void SetUp() override {
        Start();
        SeedCommitment();
        SeedObligation(7, Day(2, 3, 2026), 4, {{20, 40, 100 * kMicro}});
        Database().Execute(
            "INSERT INTO SprF (SprF_Spr, SprF_Rcd, SprF_Txt) VALUES (1, 5, 'Оплата' || char(13, 10) || "
            "'за товар'), (1, 6, 'Аванс'), (2, 7, 'Другой словарь'), (1, 8, '" +
            Repeated("я", 300) + "')");
        Database().Execute("UPDATE RubFin SET RubFin_Nazn = 5");
    }
    int Edit() { return Call<brasko::f_RubFinEdtDoc_>(7, 0, uint8_t{1}, nullptr); }
    std::string Shown() {
        FdHead* found = Host().platform().dictionaries().Find("sRubFin_Nazn");
        if (found == nullptr || found->kind != kFdData) return "no field";
        return static_cast<const char*>(static_cast<MeroFD*>(found)->storage);
    }
    std::vector<std::string> Stored() { return Rows("SELECT RubFin_Nazn FROM RubFin WHERE RubFin_Rcd = 7", 1); }
};

// The entry's text shows as one line of at most 254 characters; an entry the dictionary of purposes
// lacks leaves the obligation without a purpose.
TEST_F(PurposeTest, OpeningShowsThePurposesTextOrClearsAMissingOne) {
    struct Case {
        int32_t entry;
        std::string shown;
        const char* stored;  // after a save
    };
    const Case cases[] = {{5, "Оплата за товар", "5"}, {8, Repeated("я", 254), "8"}, {7, "", "0"}, {9, "", "0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        Database().Execute("UPDATE RubFin SET RubFin_Nazn = " + std::to_string(c.entry));
        Script().Type("registration", "Р-1").Press(kEventOk);
        EXPECT_EQ(Edit(), 1);
        EXPECT_EQ(Shown(), c.shown);
        EXPECT_EQ(Stored(), std::vector<std::string>{c.stored});
    }
}

// A pick on the purpose field takes the entry and its text; no pick, or the command on another
// field, changes nothing; clearing empties both.
TEST_F(PurposeTest, APurposePickedOrClearedOnItsField) {
    struct Case {
        const char* name;
        int32_t queued;  // 0: the user picks nothing
        std::function<void(host::UiScript&)> script;
        const char* shown;
        const char* stored;
    };
    const auto onPurpose = [](host::UiScript& s) { s.Type("purpose", "Оплата за товар").Press(kChoose); };
    const Case cases[] = {
        {"picked", 6, onPurpose, "Аванс", "6"},
        {"nothing picked", 0, onPurpose, "Оплата за товар", "5"},
        {"on another field", 6, [](host::UiScript& s) { s.Type("registration", "Р-1").Press(kChoose); },
         "Оплата за товар", "5"},
        {"cleared", 0, [](host::UiScript& s) { s.Type("purpose", "Оплата за товар").Press(kClear); }, "", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Database().Execute("UPDATE RubFin SET RubFin_Nazn = 5");
        if (c.queued != 0) host::QueueFreeDictionaryChoice(c.queued);
        c.script(Script());
        Script().Press(kEventOk);
        EXPECT_EQ(Edit(), 1);
        EXPECT_EQ(Shown(), c.shown);
        EXPECT_EQ(Stored(), std::vector<std::string>{c.stored});
        host::RegisterFreeDictionaries(Host());  // a pick not taken is not left for the next case
    }
}

// Whether the user picks or not, the state the pick stored under its task is replaced by the one
// it had before.
TEST_F(PurposeTest, APickLeavesTheStateOfItsTaskAsItWas) {
    g_pick =
        reinterpret_cast<decl::gribal::s_SprF_Select_::Signature*>(Host().linker().Find("GRIBAL", "s_SprF_Select_"));
    Host().linker().HostModule("GRIBAL").Replace<decl::gribal::s_SprF_Select_>(PickStoringItsState);
    const uint32_t owner = Host().systemInfo().stateOwner;
    for (const int32_t queued : {6, 0}) {
        SCOPED_TRACE(queued);
        Database().Execute("UPDATE RubFin SET RubFin_Nazn = 5");
        PickState before{};
        before.fill(static_cast<uint8_t>(queued + 1));
        host::ModuleState::LoadSaveTaskStt(1, 0, owner, kPickTask, before.data(), before.size());
        if (queued != 0) host::QueueFreeDictionaryChoice(queued);
        Script().Type("purpose", "Оплата за товар").Press(kChoose).Press(kEventOk);
        EXPECT_EQ(Edit(), 1);
        EXPECT_EQ(Shown(), queued != 0 ? "Аванс" : "Оплата за товар");
        PickState after{};
        host::ModuleState::LoadSaveTaskStt(0, 0, owner, kPickTask, after.data(), after.size());
        EXPECT_EQ(after, before);
    }
}

// A new payment carries the purpose's text only when the settings copy it.
TEST_F(PurposeTest, ANewPaymentCarriesThePurposeWhenTheSettingsCopyIt) {
    Host().linker().HostModule("WESKAS").Replace<decl::weskas::f_BankDocCreate_>(RecordRequest);
    Database().Execute("INSERT INTO JR (JR_Rcd, JR_CdBpr, JR_CdDoc, JR_Ou, JR_Nm) VALUES (3, 6, 1, 5, 'Банк 1')");
    for (const bool copy : {true, false}) {
        SCOPED_TRACE(copy);
        Database().Execute("DELETE FROM PrdDocUsr");
        SaveSettings({{"sRubNstCpyNaznPP", 0x11, copy ? 1 : 0}, {"sRub_DcJrnRcd", 0x13, 3}});
        g_requestedPurposes.clear();
        Script().Page("bank-page").Select("bank", 1).Press(kNewPayment).Press(kEventOk).Press(kEventEsc);
        EXPECT_EQ(Edit(), 0);
        EXPECT_EQ(g_requestedPurposes, std::vector<std::string>{copy ? "Оплата за товар" : "null"});
    }
}

}  // namespace
}  // namespace velta::test
