// The commitment's script card and what a run of its script does: the values carried back by
// stage and field, what the form is told, a failing script, and the distribution mark.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "caspin/pre_posting_scripts.h"
#include "savrel_fixture.h"
#include "velta/abi/procs/caspin.h"

namespace velta::test {
namespace {

namespace caspin = decl::caspin;

// Scripts see these numbers in the card's stage. What a script changed is carried back into the
// document at 1, 2, 5 and 7, but not at 3 and 4.
constexpr int32_t kStageOpen = 1;
constexpr int32_t kStageFieldChanged = 2;
constexpr int32_t kStageSave = 3;
constexpr int32_t kStageDelete = 4;
constexpr int32_t kStageCommand = 5;
constexpr int32_t kStagePrint = 7;

// Each test writes a script for document code 35, runs it through the routines at a chosen stage,
// and then reads the document and the calls made to the form. The script meets the document
// through a card, which pairs a value field with an exchange field for what it hands back.
class DocumentCardTest : public SavrelTest {
protected:
    // Commitment 100 in the editor with its subject, its card built.
    void Edit() {
        StartRoutines();
        SeedCommitment();
        LoadCommitment();
        // The subject is in small letters so that a script can return the same word in capitals.
        // It is set before the card is built.
        std::strcpy(State().header->predm, "бумага");
        Call<sr::f_FillCard_>();
    }
    void WriteScript(host::PrePostingScript script) { Host().prePostingScripts().Write(35, std::move(script)); }
    // The run's refuse byte.
    uint8_t Run(int32_t stage) {
        // The byte starts at 0, so a 1 that comes back was set during the run.
        uint8_t refuse = 0;
        Call<sr::f_RunScript_>(&refuse, uint8_t{1}, stage);
        return refuse;
    }
    // Gives the address of the entry's exchange storage, which the caller casts to the field's own
    // type, int64_t for a sum and int32_t for a record number. It must be given an entry that has
    // an exchange field: DC_CdOu, for one, has none.
    static void* Exchange(caspin::DocCard& card, const char* entry) {
        return host::PrePostingScripts::Entry(card, entry)->exchange->storage;
    }
    // What the form was told: commands, redraws and grid refreshes.
    std::vector<std::string> FormCalls() {
        std::vector<std::string> calls;
        // The first prefix also takes in SendCommandEx. Other calls in the transcript are dropped,
        // so a test can compare the whole list, order included.
        for (const std::string& call : Calls())
            if (call.starts_with("window.SendCommand") || call.starts_with("window.RefreshForm") ||
                call.starts_with("window.RefreshControl"))
                calls.push_back(call);
        return calls;
    }
    // The document's sum, operation and subject.
    std::string Document() {
        const ob::CommitmentHeader& h = *State().header;
        // The sum is divided as an integer, so 6000 * kMicro shows as 6000 and any fraction is
        // lost.
        return std::to_string(h.dcSm / kMicro) + "|" + std::to_string(h.opRcd) + "|" + h.predm;
    }
};

std::string Name(const MeroFD* field) { return field != nullptr ? field->name : "-"; }

TEST_F(DocumentCardTest, TheCardNamesItsHeaderAndTwentySixEntries) {
    Edit();
    caspin::DocCard seen;
    std::vector<std::string> entries;
    WriteScript([&](caspin::DocCard& card) {
        // This copies the card itself but not what it points to. The record number is read through
        // the copied pointer after the run.
        seen = card;
        for (int i = 0; i < card.capacity; ++i) {
            const caspin::DocCardEntry& entry = card.entries[i];
            // A slot is passed over only when its name and both fields are empty, so a half-filled
            // entry would still appear in the list and fail the comparison.
            if (entry.name[0] == '\0' && entry.value == nullptr && entry.exchange == nullptr) continue;
            entries.push_back(std::string(entry.name) + "|" + Name(entry.value) + "|" + Name(entry.exchange));
        }
        return true;
    });
    Run(kStageFieldChanged);
    EXPECT_EQ(seen.docCode, 35);
    EXPECT_EQ(*static_cast<const int32_t*>(seen.record), 100);
    EXPECT_EQ(seen.script, 35u);
    EXPECT_EQ(seen.capacity, 45);
    EXPECT_EQ(seen.one, 1);
    EXPECT_EQ(seen.stage, kStageFieldChanged);
    // Each text is the entry's name, its value field and its exchange field, with a dash for a
    // field that is null. The order of the entries is checked as well.
    const std::vector<std::string> expected = {
        "DC_CdOu|RubD_OuRcd|-",
        "DC_NmOu|sRubD_OuNm|-",
        "DC_BnkAccOu|sDC_BnkAccOu|-",
        "DC_RecDt|RubRec_DtRub|-",
        "DC_RecRcd|RubRec_Rcd|-",
        "DC_DcTp|sRub_DcTpNum|sDC_DcTp",
        "DC_DcRcd|sRub_DcRcd|sDC_DocRcd",
        "DC_OpRcd|sRub_OpRcd|sDC_OpRcd",
        "DC_DocDate|sRub_DcDate|sDC_DocDate",
        "DC_DcCd|sRub_DcCd|sDC_DcCd",
        "DC_DcSm|sRub_DcSm|sDC_DcSm",
        "DC_KAgNm|sRub_KAgNm|-",
        "DC_KAgRcd|sRub_KAgRcd|sDC_KAgRcd",
        "DC_KAgCD|sRub_KAgCd|-",
        "DC_KAgEG|sRub_KAgEg|sDC_KAgEG",
        "DC_Rest|sRub_KEKVRestI|sDC_Rest",
        "DC_Paid|sRub_KEKVPaidI|sDC_Paid",
        "DC_Predm|sRub_Predm|sDC_Predm",
        "DC_Other|sRub_Other|sDC_Other",
        "DC_ValidDt|sRub_DtD|sDC_ValidDt",
        "DC_ValidDtBg|sRub_DtDBg|sDC_ValidDtBg",
        "DC_GrpHd|RubRec_GrpHd|-",
        "DC_FlgClose|RubRec_FlgCls|sDC_FlgClose",
        "DC_Grp|RubRec_Grp|-",
        "DC_AnlOU|sDC_AnlOU|-",
        "DC_PrZkp|RubRec_PrZkp|sDC_PrZkp",
    };
    EXPECT_EQ(entries, expected);
}

// The scripts write into exchange fields only, so any change seen in the document was made by the
// routine after the script returned.
TEST_F(DocumentCardTest, WhatTheScriptChangedIsCarriedBackByStageAndField) {
    const std::vector<std::string> grids = {"window.RefreshControl(0x9000001)", "window.RefreshControl(0x9000003)"};
    // The number 100663302 is 0x6000006 written in decimal. These three calls are expected only
    // when a new sum is announced, and they come before the refresh of the two grids.
    std::vector<std::string> announced = {"window.SendCommandEx(60123, 0)", "window.SendCommandEx(60107, 100663302)",
                                          "window.RefreshForm()"};
    announced.insert(announced.end(), grids.begin(), grids.end());
    struct Case {
        const char* name;
        int32_t stage;
        std::function<void(caspin::DocCard&)> change;
        bool changedByte;
        std::string document;  // sum|operation|subject afterwards
        std::vector<std::string> told;
    };
    auto sum = [](caspin::DocCard& card) { *static_cast<int64_t*>(Exchange(card, "DC_DcSm")) = 6000 * kMicro; };
    auto operation = [](caspin::DocCard& card) { *static_cast<int32_t*>(Exchange(card, "DC_OpRcd")) = 77; };
    auto subject = [](caspin::DocCard& card) {
        // Capitals and a trailing space make a different string that the collation takes as equal.
        // The document therefore keeps its own spelling, though the grids are still refreshed.
        std::strcpy(static_cast<char*>(Exchange(card, "DC_Predm")), "БУМАГА ");
    };
    // Three things decide the outcome. Without the changed byte the 6000 in the exchange field is
    // ignored. At the save and the delete it is ignored even with the byte set. At the first
    // command the sum is taken over, but the form only has its grids refreshed.
    const Case cases[] = {
        {"sum at a field change", kStageFieldChanged, sum, true, "6000|0|бумага", announced},
        {"sum at the opening", kStageOpen, sum, true, "6000|0|бумага", announced},
        {"sum at the second command", kStagePrint, sum, true, "6000|0|бумага", announced},
        {"sum at the first command", kStageCommand, sum, true, "6000|0|бумага", grids},
        {"sum without the changed byte", kStageFieldChanged, sum, false, "0|0|бумага", {}},
        {"operation alone", kStageFieldChanged, operation, true, "0|77|бумага", grids},
        {"subject equal under the collation", kStageFieldChanged, subject, true, "0|0|бумага", grids},
        {"sum at the save", kStageSave, sum, true, "0|0|бумага", {}},
        {"sum at the delete", kStageDelete, sum, true, "0|0|бумага", {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        TearDown();
        Edit();
        WriteScript([&](caspin::DocCard& card) {
            test.change(card);
            if (test.changedByte) *card.changed = 1;
            return true;
        });
        // Building the editor may have called the form already, so the transcript is emptied to
        // leave only what the run says.
        Host().transcript().Clear();
        EXPECT_EQ(Run(test.stage), 0);
        EXPECT_EQ(Document(), test.document);
        EXPECT_EQ(FormCalls(), test.told);
    }
}

TEST_F(DocumentCardTest, AFailingScriptIsToldAndSends1910ButRefusesAtTheFirstCommand) {
    struct Case {
        int32_t stage;
        uint8_t refuse;
        std::vector<std::string> boxes;
        std::vector<std::string> told;
    };
    // At a field change or a save the failure is shown in a box and command 1910 is sent, yet the
    // refuse byte stays 0. At stage 5 it is the other way round: the byte is 1 and nothing is
    // shown or sent.
    const Case cases[] = {
        {kStageFieldChanged, 0, {"Сценарий документа завершился с ошибкой"}, {"window.SendCommand(1910)"}},
        {kStageSave, 0, {"Сценарий документа завершился с ошибкой"}, {"window.SendCommand(1910)"}},
        {kStageCommand, 1, {}, {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.stage);
        TearDown();
        Edit();
        // Returning false is what makes a script fail, as distinct from one that succeeds and sets
        // the refuse byte.
        WriteScript([](caspin::DocCard&) { return false; });
        Host().transcript().Clear();
        EXPECT_EQ(Run(test.stage), test.refuse);
        std::vector<std::string> boxes;
        for (const auto& box : Boxes()) boxes.push_back(box.text);
        EXPECT_EQ(boxes, test.boxes);
        EXPECT_EQ(FormCalls(), test.told);
    }
}

// The form's script command runs the script at its stage; the print command at its own, and then
// refreshes the three grids.
TEST_F(DocumentCardTest, TheFormsScriptAndPrintCommandsRunTheScriptAtTheirStages) {
    // Command 1947 expects no calls because the script leaves the changed byte alone. Command 278
    // refreshes its three grids even so.
    const struct {
        int command;
        int32_t stage;
        std::vector<std::string> told;
    } cases[] = {
        {1947, kStageCommand, {}},
        {278,
         kStagePrint,
         {"window.RefreshControl(0x9000001)", "window.RefreshControl(0x9000002)", "window.RefreshControl(0x9000003)"}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.command);
        TearDown();
        Edit();
        // Zero is none of the stages, so a command that never ran the script would be noticed.
        int32_t stage = 0;
        WriteScript([&](caspin::DocCard& card) {
            stage = card.stage;
            return true;
        });
        Host().transcript().Clear();
        EXPECT_EQ(Call<sr::f_FormEvent_>(test.command, intptr_t{0}), 0);
        EXPECT_EQ(stage, test.stage);
        EXPECT_EQ(FormCalls(), test.told);
    }
}

TEST_F(DocumentCardTest, ANewDocumentNobodyChangedThatDoesNotBalanceIsMarkedAndSavedSo) {
    struct Case {
        const char* name;
        uint8_t isNew;
        uint8_t changed;  // by the user before the run
        int64_t sum;      // the basis document's: the lines make 5800.00
        uint8_t mark;
    };
    // The lines make 5800.00, so a sum of 5000 does not balance and 5800 does. The mark is
    // expected only when the document is also new and was not changed by the user beforehand.
    const Case cases[] = {
        {"new, unbalanced", 1, 0, 5000, 1},
        {"new, balanced", 1, 0, 5800, 0},
        {"stored, unbalanced", 0, 0, 5000, 0},
        {"new, unbalanced, changed by the user", 1, 1, 5000, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        TearDown();
        Edit();
        std::strcpy(State().header->dcCd, "Д-1");
        Call<sr::f_Cargo_>()->distributionControl = 1;  // by KEKV
        if (test.isNew != 0) {                          // the same lines, no stored record yet
            Service().Unposition(State().rubRecTable);
            *State().rubRec = {};
        }
        savrel::CommitmentEditor& editor = *Call<sr::f_Editor_>();
        // All flags are zeroed before the two under test are set, so that a mark found after the
        // run was put there by it.
        editor = {};
        editor.isNew = test.isNew;
        editor.changed = test.changed;
        WriteScript([&](caspin::DocCard& card) {
            *static_cast<int64_t*>(Exchange(card, "DC_DcSm")) = test.sum * kMicro;
            *card.changed = 1;
            return true;
        });
        Run(kStageFieldChanged);
        // The script itself supplies the sum that fails to match, and the mark is set during that
        // same run, before any save.
        EXPECT_EQ(editor.distrErr, test.mark);
        // The mark goes with the commitment into its record.
        EXPECT_EQ(Call<sr::f_Save_>(), 1);
        // A new commitment's number is not known beforehand, so its row is found as the one that
        // is not 100.
        const std::string which = test.isNew != 0 ? "<> 100" : "= 100";
        EXPECT_EQ(Rows("SELECT RubRec_Err FROM RubRec WHERE RubRec_Rcd " + which, 1),
                  std::vector<std::string>{std::to_string(test.mark)});
    }
}

}  // namespace
}  // namespace velta::test
