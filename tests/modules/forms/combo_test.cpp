// User combos: the messages KAVUNE sends the item procedure as the user works the combo, the copy
// of the caller's block it hands over, and the attachments it refuses.
#include <cstdio>
#include <functional>

#include "core/host.h"
#include "forms_fixture.h"
#include "velta/abi/procs/kavune.h"

namespace velta::test {
namespace {

namespace test_forms = decl::test_forms;
namespace kavune = decl::kavune;

constexpr uint32_t kAmount = 0x6000001;    // the code control
constexpr uint32_t kCurrency = 0x6000004;  // the name control

// Eight characters hold "changed" with its terminator exactly, and 8 is also the block size that
// the refused attachments pass.
struct ProbeBlock {
    char tag[8];
};
// Global because ProbeProc is a plain function that can capture nothing, yet has to overwrite this
// block and compare its address with the one it is handed.
ProbeBlock g_callerBlock;

struct Seen {
    int message;
    uint32_t codeControl;
    uint32_t nameControl;
    std::string tag;
    bool copy;  // not the caller's block
    bool operator==(const Seen&) const = default;
};
// ProbeProc appends one record for each message and Run clears the list before it attaches the
// combo.
std::vector<Seen> g_seen;

// Offers the items A and B; overwrites the caller's block on each message, which the combo's copy
// must not see.
int ProbeProc(int message, uint32_t codeControl, uint32_t nameControl, ProbeBlock* block) {
    // Record first, overwrite after: were the combo to pass on the caller's own block, the first
    // message would still read "kept", but the address check would fail at once and later tags
    // would read "changed".
    g_seen.push_back({message, codeControl, nameControl, block ? block->tag : "", block != &g_callerBlock});
    std::snprintf(g_callerBlock.tag, sizeof g_callerBlock.tag, "changed");
    // Items are offered in answer to this message alone, so a pick depends on the combo sending it
    // first.
    if (message == kavune::kComboSelect)
        for (const char* item : {"A", "B"}) host::Host::Current()->windows().AddComboItem(nameControl, item, nullptr);
    return 1;
}

class ComboTest : public FormsTest {
protected:
    // Runs the order form with the probe combo over amount and currency and answers the messages
    // the probe saw.
    std::vector<int> Run(const std::function<void(host::UiScript&)>& script) {
        // The previous run left "changed" in the block, so it is reset before the attachment takes
        // its copy.
        std::snprintf(g_callerBlock.tag, sizeof g_callerBlock.tag, "kept");
        g_seen.clear();
        Call<test_forms::f_AttachCombo_>(kAmount, kCurrency, kavune::AsComboProc(ProbeProc),
                                         static_cast<const void*>(&g_callerBlock),
                                         static_cast<int>(sizeof g_callerBlock));
        script(Script());
        // Each script gets a final Ok, which lets the form end with kEventOk even after one of the
        // script's steps has failed.
        Script().Press(kEventOk);
        EXPECT_EQ(Call<test_forms::f_RunOrder_>(1), kEventOk);
        std::vector<int> messages;
        for (const Seen& seen : g_seen) {
            // The message is taken from the record itself and so compares equal; what this checks
            // is both controls, the copied tag and the address. The order of the messages is left
            // to the caller.
            EXPECT_EQ(seen, (Seen{seen.message, kAmount, kCurrency, "kept", true}));
            messages.push_back(seen.message);
        }
        return messages;
    }
    bool Noted(const std::string& text) {
        const auto notes = Notes();
        return std::find(notes.begin(), notes.end(), text) != notes.end();
    }
};

TEST_F(ComboTest, TheItemProcedureGetsTheMessagesOfWhatTheUserDoesWithACopyOfTheBlock) {
    struct Case {
        const char* name;
        std::function<void(host::UiScript&)> script;
        std::vector<int> messages;
        std::string failure;  // the script's note, empty when it ran through
    };
    const Case cases[] = {
        {"a pick offers the items, then tells the edit",
         [](host::UiScript& s) { s.Pick("currency", "B"); },
         {kavune::kComboSelect, kavune::kComboEdited},
         ""},
        {"an item not offered is not picked",
         [](host::UiScript& s) { s.Pick("currency", "C"); },
         {kavune::kComboSelect},
         "UI script: combo currency has no item C"},
        {"typing into the code control tells the edit and shows the item",
         [](host::UiScript& s) { s.Type("amount", "5"); },
         {kavune::kComboEdited, kavune::kComboShow},
         ""},
        {"reading the items shows them",
         [](host::UiScript& s) { s.Press(test_forms::kReadItems); },
         {kavune::kComboShow},
         ""},
        {"reading the combo of a control",
         [](host::UiScript& s) { s.Press(test_forms::kReadItemID); },
         {kavune::kComboShow},
         ""},
        {"a removed combo is told nothing more",
         [](host::UiScript& s) { s.Press(test_forms::kRemoveCombo).Type("amount", "5").Pick("currency", "B"); },
         {},
         "UI script: control currency is not a combo box"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Noted searches the entire transcript, so a note left by an earlier case could otherwise
        // pass for this one's.
        Host().transcript().Clear();
        EXPECT_EQ(Run(c.script), c.messages);
        // A case without a failure follows one with a failure, so the flag must not carry over
        // from run to run.
        EXPECT_EQ(Host().windows().TakeScriptFailure(), !c.failure.empty());
        if (!c.failure.empty()) {
            EXPECT_TRUE(Noted(c.failure));
        }
    }
}

TEST_F(ComboTest, APickedItemIsShownAndTheFormToldAfterTheProcedure) {
    Run([](host::UiScript& s) { s.Pick("currency", "B"); });
    const auto notes = Notes();
    EXPECT_NE(std::find(notes.begin(), notes.end(), "form TST\\wOrder: event 60107"), notes.end());
    // The index counts from zero in the order of offering: A is 0 and B is 1.
    EXPECT_EQ(Host().windows().PickedItem(), 1);
}

// Each refusal answers 0 and leaves exactly one note with its reason. The last case passes a valid
// procedure and block and fails because its controls cannot be found without a running form.
TEST_F(ComboTest, AnAttachmentWithoutProcedureBlockOrControlsIsRefused) {
    struct Case {
        kavune::ComboProc proc;
        const void* block;
        int size;
        std::string note;
    };
    const kavune::ComboProc probe = kavune::AsComboProc(ProbeProc);
    const Case cases[] = {
        {nullptr, &g_callerBlock, 8, "combo refused: no item procedure"},
        {probe, &g_callerBlock, -1, "combo refused: no block of -1 bytes"},
        {probe, nullptr, 8, "combo refused: no block of 8 bytes"},
        {probe, &g_callerBlock, 8, "combo refused: no control 0x6000001 or 0x6000004"},  // no form runs
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        Host().transcript().Clear();
        EXPECT_EQ(Call<kavune::f_cmbAddUsrCombo_>(kAmount, kCurrency, c.proc, c.block, c.size), 0);
        EXPECT_EQ(Notes(), std::vector<std::string>{c.note});
    }
    EXPECT_EQ(Call<kavune::f_cmbRemoveItem_>(0, kCurrency), 0);
}

}  // namespace
}  // namespace velta::test
