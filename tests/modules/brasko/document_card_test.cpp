// The obligation's script card and what the script's changes do to the obligation, by stage.
#include "brasko_fixture.h"
#include "caspin/pre_posting_scripts.h"
#include "maltorn/boxes.h"

namespace velta::test {
namespace {

namespace caspin = decl::caspin;

constexpr int kCommandPost = 1947;
// The stage the card carries when the script runs from f_RubFinDelDoc_; the stage test compares
// against it to call the deletion instead of the editor.
constexpr int kStageDelete = 4;

class DocumentCardTest : public BraskoTest {
protected:
    void SetUp() override {
        Start();
        SeedCommitment();
        SeedObligation(7, Day(2, 3, 2026), 4, {{20, 40, 100 * kMicro}});
    }

    int Edit() { return Call<brasko::f_RubFinEdtDoc_>(7, 0, uint8_t{1}, nullptr); }
    // The script is registered for the obligation's document code and runs at each stage, so one
    // meant for a single stage has to check card.stage itself. Returning false counts as the
    // script failing.
    void WriteScript(host::PrePostingScript script) {
        Host().prePostingScripts().Write(ob::kObligationDocCode, std::move(script));
    }
    // Finds the entry by name and hands back its exchange field, the side a script writes to. The
    // name must be on the card, since the entry is dereferenced unchecked, and the caller casts
    // storage to the field's own type: uint16_t for DC_DocDate, char for DC_RegNum.
    static MeroFD* Exchange(caspin::DocCard& card, const char* entry) {
        return host::PrePostingScripts::Entry(card, entry)->exchange;
    }
    // What the form was told: the commands sent to it and its refreshes.
    std::vector<std::string> FormCalls() {
        std::vector<std::string> calls;
        // The prefix "window.SendCommand" also takes in window.SendCommandEx, so both ways of
        // sending a command are kept, in the order they were made.
        for (const std::string& call : Calls())
            if (call.rfind("window.SendCommand", 0) == 0 || call.rfind("window.RefreshForm", 0) == 0)
                calls.push_back(call);
        return calls;
    }
    // The obligation's date and number as stored, or as the audit of its deletion names them.
    std::string Stored() {
        const auto rows = Rows("SELECT RubFin_Dt, RubFin_RegNum FROM RubFin WHERE RubFin_Rcd = 7", 2);
        // A deletion leaves no row, so the last audit line is compared in its place; that is why
        // the delete case expects a sentence and the others "date|number".
        return rows.empty() ? Audit().back() : rows.at(0);
    }
};

// A null field becomes "-", so the expected list can also state that an entry has no value or no
// exchange field.
std::string Name(const MeroFD* field) { return field != nullptr ? field->name : "-"; }

TEST_F(DocumentCardTest, TheCardNamesItsHeaderAndTwentySixEntries) {
    std::vector<std::string> entries;
    caspin::DocCard seen;
    std::string primed;
    WriteScript([&](caspin::DocCard& card) {
        seen = card;
        // The script may run more than once in an edit; clearing first keeps only the last run's
        // entries instead of piling them up.
        entries.clear();
        for (int i = 0; i < card.capacity; ++i) {
            const caspin::DocCardEntry& entry = card.entries[i];
            // Only a slot empty in all three parts is skipped. DC_DcSm, DC_Rest and DC_Paid have a
            // name but no fields and still count, so 26 of the 45 slots are listed.
            if (entry.name[0] == '\0' && entry.value == nullptr && entry.exchange == nullptr) continue;
            entries.push_back(std::string(entry.name) + "|" + Name(entry.value) + "|" + Name(entry.exchange));
        }
        // The text is copied while the script runs, because seen copies only the card's pointers
        // and not what they point to.
        primed = static_cast<const char*>(Exchange(card, "DC_RegNum")->storage);
        return true;
    });
    // Typing is what makes the script run, at stage 2. The change is then abandoned: No answers
    // the question on leaving, so the editor returns 0.
    Script().Type("registration", "Х-1").Answer(kEventNo).Press(kEventEsc);
    EXPECT_EQ(Edit(), 0);
    EXPECT_EQ(seen.docCode, 311);
    EXPECT_EQ(*static_cast<const int32_t*>(seen.record), 7);
    EXPECT_EQ(seen.script, 311u);
    EXPECT_EQ(seen.capacity, 45);
    EXPECT_EQ(seen.one, 1);
    EXPECT_EQ(seen.stage, 2);
    EXPECT_EQ(primed, "Х-1");  // each exchange field holds the document's value
    // Each line reads name|value field|exchange field, in card order, which the comparison also
    // checks. A "-" in the last place marks an entry that offers the script no exchange field.
    const std::vector<std::string> expected = {
        "DC_CdOu|RubDOuRcd|-",
        "DC_NmOu|sRubD_OuNm|-",
        "DC_BnkAccOu|sDC_BnkAccOu|-",
        "DC_DocRcd|RubFin_Rcd|-",
        "DC_RecDt|sRub_DcDate|-",
        "DC_RecRcd|RubFin_RecRcd|-",
        "DC_DcTp|RubFin_DcTpNum|sDC_DcTp",
        "DC_DcRcd|RubFin_DcRcd|sDC_DcRcd",
        "DC_RegNum|RubFin_RegNum|sDC_RegNum",
        "DC_RegDat|RubFin_RegDat|sDC_RegDat",
        "DC_DtReg|RubFin_RgDocDt|sDC_DtReg",
        "DC_RFinNmrR|RubFin_NmrR|sDC_RFinNmrR",
        "DC_DocDate|RubFin_Dt|sDC_DocDate",
        "DC_KAgRcd|sRub_KAgRcdF|sDC_KAgRcd",
        "DC_KAgCD|sRub_KAgCdF|-",
        "DC_KAgNm|sRub_KAgNm|-",
        "DC_KAgEG|sRub_KAgEg|-",
        "DC_DcSm|-|-",
        "DC_Rest|-|-",
        "DC_Paid|-|-",
        "DC_BnkMFO|sRub_FinBnkCd|-",
        "DC_BnkNm|sRub_FinBnkNm|-",
        "DC_KAgSch|sRub_FinShtNm|-",
        "DC_AccRcd|RubFin_ShtRcd|sDC_AccRcd",
        "DC_FlgStt|RubFin_Stt|sDC_FlgStt",
        "DC_AnlOU|sDC_AnlOU|-",
    };
    EXPECT_EQ(entries, expected);
}

TEST_F(DocumentCardTest, WhatTheScriptChangedIsCarriedBackByStage) {
    // Expected only when the date changes at a field change; the same date change at a command
    // reaches the stored obligation without the form being told.
    const std::vector<std::string> announced = {"window.SendCommandEx(60123, 100663297)",
                                                "window.SendCommandEx(60107, 100663297)", "window.RefreshForm()"};
    struct Case {
        const char* name;
        // The only stage at which the script makes its changes: 2 is a field change, 3 the save, 4
        // the delete and 5 a command.
        int stage;
        bool date;    // the script moves the date to 5 March
        bool number;  // the script writes its registration number
        std::function<void(host::UiScript&)> ui;
        std::string stored;
        std::vector<std::string> told;
    };
    // Stages 2 and 5 carry the script's values into the obligation, even over what was just typed:
    // "Х-1" becomes "СКРИПТ". At stages 3 and 4 the script writes both values, yet the stored date
    // and number stay 2 March and Р-7.
    const Case cases[] = {
        {"date at a field change", 2, true, false, [](host::UiScript& ui) { ui.Type("registration", "Х-1"); },
         "2026-03-05|Х-1", announced},
        {"date at a command", 5, true, false, [](host::UiScript& ui) { ui.Press(kCommandPost); }, "2026-03-05|Р-7", {}},
        {"registration number alone",
         2,
         false,
         true,
         [](host::UiScript& ui) { ui.Type("registration", "Х-1"); },
         "2026-03-02|СКРИПТ",
         {}},
        {"date at the save", 3, true, true, [](host::UiScript&) {}, "2026-03-02|Р-7", {}},
        {"date at the delete", 4, true, true, [](host::UiScript&) {}, "30 401 7  №Р-7 от 02.03.2026", {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Each case needs obligation 7 as seeded, since the one before has saved or deleted it.
        // The script is written after the restart so that it belongs to the case's own setup.
        TearDown();
        SetUp();
        WriteScript([&](caspin::DocCard& card) {
            // Runs at other stages succeed without touching the card, so the result can be traced
            // to the one stage under test.
            if (card.stage != test.stage) return true;
            if (test.date) *static_cast<uint16_t*>(Exchange(card, "DC_DocDate")->storage) = Day(5, 3, 2026);
            if (test.number) std::strcpy(static_cast<char*>(Exchange(card, "DC_RegNum")->storage), "СКРИПТ");
            *card.changed = 1;
            return true;
        });
        test.ui(Script());
        if (test.stage == kStageDelete) {
            // The deletion asks for confirmation in a box outside the editor, so its answer is
            // queued on the boxes and not in the window script.
            Host().boxes().PushAnswer(kEventOk);
            EXPECT_EQ(Call<brasko::f_RubFinDelDoc_>(7, uint8_t{0}), 1);
        } else {
            Script().Press(kEventOk);
            EXPECT_EQ(Edit(), 1);
        }
        EXPECT_FALSE(Host().windows().TakeScriptFailure());
        EXPECT_EQ(Stored(), test.stored);
        EXPECT_EQ(FormCalls(), test.told);
    }
}

// The script fails on both runs, but only the typed field gives the failure box and command 1910.
// Pressing 1947 adds neither, so the second and last box is the question on leaving.
TEST_F(DocumentCardTest, AFailingScriptIsToldAndSends1910ButAtACommandRefusesInstead) {
    WriteScript([](caspin::DocCard&) { return false; });
    Script().Type("registration", "Х-1").Press(kCommandPost).Answer(kEventNo).Press(kEventEsc);
    EXPECT_EQ(Edit(), 0);
    std::vector<std::string> told;  // the field change's run only, then the question on leaving
    for (const auto& box : Boxes()) told.push_back(box.text);
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[0], "Сценарий документа завершился с ошибкой");
    EXPECT_EQ(FormCalls(), std::vector<std::string>{"window.SendCommand(1910)"});
}

}  // namespace
}  // namespace velta::test
