// The legal-commitment form: its header and menu states by the document's state, a new commitment
// opened headless, the currency check of a basis document, Esc and the opening's audit record, and
// the dialog of the analytics type.
#include <cstdio>
#include <string>
#include <vector>

#include "command_rules.h"
#include "header_rules.h"
#include "legal_commitments/exports.h"
#include "obligation_functions/exports.h"
#include "savrel_fixture.h"
#include "standins/basis_documents.h"
#include "velta/abi/procs/kavune.h"

namespace velta::test {
namespace {

namespace sv = savrel;

// Each control's state as "name:EN" (enabled) and "+"/"-" (shown or hidden), "." where the refresh
// leaves it alone.
std::string HeaderStates(const sv::UobHeaderFacts& facts) {
    // A control that is missing here prints as "?", so a control added to the refresh makes the
    // comparison fail until it is named.
    static const std::vector<std::pair<uint32_t, const char*>> kNames = {{sv::kBasisTypeControl, "type"},
                                                                         {sv::kBasisControl, "basis"},
                                                                         {sv::kBasisDateControl, "date"},
                                                                         {sv::kCounterpartyShortControl, "short"},
                                                                         {sv::kBasisSumControl, "sum"},
                                                                         {sv::kOtherControl, "other"},
                                                                         {sv::kCounterpartyControl, "ptn"},
                                                                         {sv::kValidToControl, "to"},
                                                                         {sv::kSubjectControl, "subj"},
                                                                         {sv::kProcurementCodeControl, "zkp"},
                                                                         {0x9000001, "g1"},
                                                                         {0x9000002, "g2"},
                                                                         {0x9000003, "g3"}};
    const sv::UobHeaderStates states = sv::UobHeaderStatesOf(facts);
    std::string text;
    // The text follows the order in which the states are returned, so the expected strings pin
    // that order too.
    for (const sv::UobControlState& state : states.controls) {
        const char* name = "?";
        for (const auto& [control, known] : kNames)
            if (control == state.control) name = known;
        // Both fields run from -1 to 1 and are shifted by one to index the literals: -1 gives ".",
        // 0 gives "D" or "-", 1 gives "E" or "+". A control enabled but hidden, with 1 and 0,
        // therefore prints "E-".
        text += std::string(text.empty() ? "" : " ") + name + ":" + ".DE"[state.enabled + 1] + ".-+"[state.shown + 1];
    }
    // The words are indexed by the numeric value of basisCombo, so their order has to follow the
    // enum's.
    const char* combo[] = {"untouched", "filled", "emptied"};
    return text + " combo:" + combo[static_cast<int>(states.basisCombo)];
}

TEST(CommitmentFormStates, TheHeaderStatesAsOneTable) {
    struct Case {
        const char* name;
        sv::UobHeaderFacts facts;  // editable, savedOnce, type, hasBasis, procurement, noLines
        const char* states;
    };
    // In the editable rows, a missing basis document hides the sum, the other conditions, the
    // counterparty, the end date and the subject, and disables the three grids. The read-only rows
    // change only what is enabled: nothing is shown or hidden, and the grids and the combo are
    // left alone.
    const Case cases[] = {
        {"new, editable, no basis document yet",
         {true, false, 9, false, false, true},
         "type:E+ basis:E- date:E. short:E. sum:E- other:E- ptn:E- to:E- subj:E- zkp:D. g1:D. g2:D. g3:D. "
         "combo:filled"},
        {"editable with its basis document and procurement",
         {true, false, 9, true, true, false},
         "type:E- basis:E- date:D. short:E. sum:E+ other:E+ ptn:E+ to:E+ subj:E+ zkp:E+ g1:E. g2:E. g3:E. "
         "combo:filled"},
        {"editable with its basis document and no lines yet",
         {true, false, 9, true, false, true},
         "type:E- basis:E- date:E. short:E. sum:E+ other:E+ ptn:E+ to:E+ subj:E+ zkp:E. g1:E. g2:E. g3:E. "
         "combo:filled"},
        {"editable, basis document typed in (type 0)",
         {true, false, 0, false, false, false},
         "type:E+ basis:E+ date:E. short:E. sum:E- other:E- ptn:E- to:E- subj:E- zkp:D. g1:D. g2:D. g3:D. "
         "combo:emptied"},
        {"read-only after its first save, type 0",
         {false, true, 0, true, false, false},
         "type:D. basis:E. date:E. short:.. sum:D. other:E. ptn:E. to:E. subj:E. zkp:D. g1:.. g2:.. g3:.. "
         "combo:untouched"},
        {"read-only after its first save, a contract under procurement",
         {false, true, 9, true, true, false},
         "type:D. basis:D. date:D. short:.. sum:D. other:E. ptn:D. to:E. subj:E. zkp:E. g1:.. g2:.. g3:.. "
         "combo:untouched"},
        {"read-only, never saved",
         {false, false, 9, true, true, false},
         "type:D. basis:D. date:D. short:.. sum:D. other:D. ptn:D. to:D. subj:D. zkp:D. g1:.. g2:.. g3:.. "
         "combo:untouched"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HeaderStates(c.facts), c.states);
    }
}

// The enabled items as "menu:item", in the order they are set.
std::string EnabledItems(const sv::UobMenuFacts& facts) {
    // Disabled items are left out of the text, so an item that is wrongly enabled changes the
    // string just as a lost one does.
    std::string enabled;
    for (const obligations::MenuItemState& state : sv::UobMenuItemStates(facts))
        if (state.enabled)
            enabled += (enabled.empty() ? "" : " ") + std::to_string(state.menu) + ":" + std::to_string(state.item);
    return enabled;
}

TEST(CommitmentFormStates, TheMenuStatesAsOneTable) {
    struct Case {
        const char* name;
        sv::UobMenuFacts facts;
        const char* enabled;
    };
    // The facts are built by copying a neighbour and changing a few fields, so two related rows of
    // the table differ only by what is assigned after the copy.
    sv::UobMenuFacts kekvRow;
    // The grid numbers 0x9000001 to 0x9000003 are those named g1 to g3 in the header table. The
    // last case uses 0x9000005, which is none of them.
    kekvRow.grid = 0x9000001;
    kekvRow.editable = kekvRow.kekvRow = true;
    sv::UobMenuFacts kekvViewOnly = kekvRow;
    kekvViewOnly.editable = kekvViewOnly.kekvRow = false;
    sv::UobMenuFacts paidObligation;
    paidObligation.grid = 0x9000002;
    // Here accessEdit is set while editable stays at its default, so the row shows what an
    // obligation offers without the commitment being marked editable.
    paidObligation.accessEdit = paidObligation.obligationRow = paidObligation.closed = true;
    paidObligation.obligationStatus = 1;
    paidObligation.postingState = obligations::kPostedInFull;
    // The copy keeps accessEdit and obligationRow. With status 0, not closed and another posting
    // state, items 4018:322 and 4018:281 become enabled, and 4019:353 and 4019:343 drop out.
    sv::UobMenuFacts openObligation = paidObligation;
    openObligation.obligationStatus = 0;
    openObligation.closed = false;
    openObligation.postingState = 1;
    sv::UobMenuFacts cardOfOtherLevel;
    cardOfOtherLevel.grid = 0x9000003;
    cardOfOtherLevel.editable = cardOfOtherLevel.cardRow = true;
    sv::UobMenuFacts card = cardOfOtherLevel;
    // This flag is the only difference from the card above, and it alone brings in 4018:318,
    // 4018:319 and 4018:322.
    card.cardAtEditorLevel = true;
    sv::UobMenuFacts document;
    document.grid = 0x9000005;
    // Items 4019:316, 4019:317 and 4018:274 are enabled in this row alone, so these facts are what
    // covers them.
    document.editable = document.changed = document.comboItem = document.savedOnce = document.postingsInUse = true;
    document.postingState = 1;
    const Case cases[] = {
        {"a KEKV line of an editable commitment", kekvRow,
         "4017:1903 4018:318 4018:319 4018:322 4018:338 4018:281 4017:291"},
        {"no KEKV line, read-only", kekvViewOnly, "4017:1903 4018:281 4017:291"},
        {"a paid obligation of a closed commitment", paidObligation,
         "4019:353 4019:343 4017:1903 4018:318 4018:319 4018:338 4018:275 4017:291"},
        {"an open obligation", openObligation,
         "4017:1903 4018:318 4018:319 4018:322 4018:338 4018:281 4018:275 4017:291"},
        {"a card of another level", cardOfOtherLevel, "4017:1903 4018:338 4018:281 4017:291"},
        {"a card of the editor's level", card, "4017:1903 4018:318 4018:319 4018:322 4018:338 4018:281 4017:291"},
        {"a changed document on another grid", document,
         "4019:353 4019:343 4017:1903 4019:316 4019:317 4018:274 4018:281 4018:275 4017:291"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EnabledItems(c.facts), c.enabled);
    }
}

constexpr int kEventBasisReconciled = 8894;
// The command goes to f_FormEvent_ in the same argument as the events. The number is also the item
// 1903 of menu 4017, which each row of the menu table has enabled.
constexpr int kCommandAnalyticsType = 1903;
constexpr int kBindRateControls = 60500;  // the rate dialog binds its controls on it

// The preparation is in Arrange and not in SetUp, because the tests below run it once per case,
// with a language of their own where needed.
class CommitmentFormTest : public SavrelTest {
protected:
    // The routines' module with commitment 100 of register day 70 (accounting object 5) loaded.
    void Arrange(uint8_t language = 1) {
        StartRoutines(language);
        SeedCommitment();
        // The object's name and the contract's dates are written before LoadCommitment at the end,
        // so the load already finds them.
        Database().Execute(
            "UPDATE SOu SET Ou_Nm = 'Школа №5' WHERE Ou_Rcd = 5;"
            "INSERT INTO Dog (Dog_Rcd, Dog_DatBeg, Dog_DatEnd) VALUES (501, '2026-01-01', '2026-12-31')");
        // The basis-document and group tables are created here, so a case may run its seed only
        // after Arrange.
        Database().Execute(standins::kBasisDocumentTable);
        Database().Execute(standins::kContractGroupTable);
        standins::RegisterBasisDocuments(Host());
        LoadCommitment();
    }
    // The basis document of a type chosen in the header.
    int ChooseBasis(int type, int32_t document) {
        // The header is filled as if the user had picked the document, and only then is the change
        // of the basis control reported. The handler thus finds the new type, id and code in
        // place. It answers 0 when the document is taken and 1 when it is refused.
        obligations::CommitmentHeader& h = *State().header;
        h.dcTpNum = static_cast<int8_t>(type);
        h.dcRcd = document;
        std::snprintf(h.dcCd, sizeof h.dcCd, "Д-%d", document);
        return Call<sr::f_FormEvent_>(int{kEventFieldChanged}, intptr_t{sv::kBasisControl});
    }
};

TEST_F(CommitmentFormTest, ABasisDocumentInAnotherCurrencyIsRefusedAndCleared) {
    struct Case {
        const char* name;
        uint8_t language;
        const char* seed;  // the documents, groups and the object's currency
        int type;
        const char* box;     // empty: accepted
        int dialog = 0;      // the rate dialog's answer: OK (the document's own rate) or cancel; 0: not asked
        int64_t sum = 2000;  // the commitment's sum when the document is taken, from 2,000.00
    };
    // Contract 501 is in currency 2 at a rate of 27.5 and belongs to group 7. The group's flag is
    // 512 here; the case with flag 256 takes the same currency without any question.
    constexpr const char* kForeignContract =
        "INSERT INTO BasisDocs (Doc_Kind, Doc_Rcd, Doc_Val, Doc_KursTp, Doc_Kurs, Doc_Grp) VALUES (9, 501, 2, 1, 27.5, "
        "7);"
        "INSERT INTO DogGrp (DogGrp_Rcd, DogGrp_Flg) VALUES (7, 512);";
    // This gives accounting object 5 a currency of its own, 3. In the cases without this row a
    // foreign document leads to the rate dialog; with it, a document in currency 2 is refused at
    // once.
    constexpr const char* kObjectInCurrency3 =
        "INSERT INTO SOuParam (OuParm_Ou, OuParm_Id, OuParm_Val) VALUES (5, 'X60_Val', '3');";
    // The string is kept in a variable because the case holds only a pointer into it, which has to
    // stay valid until the loop ends.
    const std::string contractIn3 = std::string(kForeignContract) + kObjectInCurrency3;
    // In the first case the dialog accepts the document's rate, so the sum becomes 2000 * 27.5 =
    // 55000. Rows that name no sum expect 2000 unchanged, and rows that name no dialog expect none
    // to open. The box texts are compared whole, including the line break that some of them end
    // with.
    const Case cases[] = {
        {"a foreign contract at its rate of 27.5", 1, kForeignContract, 9, "", kEventOk, 55000},
        {"a foreign contract, the rate not given", 1, kForeignContract, 9,
         "Внимание | Валюта договора не соответствует валюте обьекта учета обязательства!\n", kEventCancel},
        {"a foreign contract for an object in another currency", 1, contractIn3.c_str(), 9,
         "Внимание | Валюта договора не соответствует валюте обьекта учета обязательства!"},
        {"a foreign contract of a group that is not checked", 1,
         "INSERT INTO BasisDocs (Doc_Kind, Doc_Rcd, Doc_Val, Doc_Grp) VALUES (9, 501, 2, 7);"
         "INSERT INTO DogGrp (DogGrp_Rcd, DogGrp_Flg) VALUES (7, 256);",
         9, ""},
        {"an invoice in another foreign currency", 1,
         "INSERT INTO BasisDocs (Doc_Kind, Doc_Rcd, Doc_Val) VALUES (3, 501, 2);"
         "INSERT INTO SOuParam (OuParm_Ou, OuParm_Id, OuParm_Val) VALUES (5, 'X60_Val', '3');",
         3, "Внимание | Валюта счет-накладной не соответствует валюте обьекта учета обязательства!"},
        {"an invoice in another foreign currency, in Ukrainian", 2,
         "INSERT INTO BasisDocs (Doc_Kind, Doc_Rcd, Doc_Val) VALUES (3, 501, 2);"
         "INSERT INTO SOuParam (OuParm_Ou, OuParm_Id, OuParm_Val) VALUES (5, 'X60_Val', '3');",
         3, "Увага! | Валюта рахунку-накладної не відповідає валюті об'єкта обліку зобов'язання!\n"},
        {"an invoice in the national currency", 1,
         "INSERT INTO BasisDocs (Doc_Kind, Doc_Rcd, Doc_Val) VALUES (3, 501, 0);"
         "INSERT INTO SOuParam (OuParm_Ou, OuParm_Id, OuParm_Val) VALUES (5, 'X60_Val', '3');",
         3, ""},
        {"an account in the object's own currency", 1,
         "INSERT INTO BasisDocs (Doc_Kind, Doc_Rcd, Doc_Val) VALUES (16, 501, 3);"
         "INSERT INTO SOuParam (OuParm_Ou, OuParm_Id, OuParm_Val) VALUES (5, 'X60_Val', '3');",
         16, ""},
        {"a foreign account, the rate not given", 1,
         "INSERT INTO BasisDocs (Doc_Kind, Doc_Rcd, Doc_Val) VALUES (16, 501, 2);", 16,
         "Внимание | Валюта счета не соответствует валюте обьекта учета обязательства!", kEventCancel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Arrange(c.language);
        // The seed runs after the commitment is loaded but before the document is chosen, so the
        // currency check is the first to meet these rows.
        Database().Execute(c.seed);
        State().header->dcSm0 = 2000 * kMicro;  // the basis document's own sum
        // The answers are queued before the choice because the dialog runs inside that call. The
        // first press makes the dialog bind its controls, and the second answers it.
        if (c.dialog != 0) Script().Press(kBindRateControls).Press(c.dialog);
        // The expected box also tells the outcome: an empty text means the document is taken, and
        // any other text means it is refused.
        const bool refused = c.box[0] != '\0';
        EXPECT_EQ(ChooseBasis(c.type, 501), refused ? 1 : 0);
        EXPECT_FALSE(Host().windows().TakeScriptFailure());
        // A leftover press would mean that the rate dialog never opened, so this check catches a
        // missing question in the cases that expect one.
        EXPECT_TRUE(Script().Empty());
        EXPECT_EQ(State().header->dcSm, refused ? 0 : c.sum * kMicro);  // a cleared basis takes its sum
        // The query is expected exactly once in the accepted cases as well as in the refused ones.
        EXPECT_EQ(CountCalls("window.Query70(0)"), 1u);                 // asked first, its meaning the host's
        EXPECT_EQ(BoxTexts(), refused ? std::vector<std::string>{c.box} : std::vector<std::string>{});
        const obligations::CommitmentHeader& h = *State().header;
        EXPECT_EQ(h.dcRcd, refused ? 0 : 501);
        EXPECT_EQ(std::string(h.dcCd), refused ? "" : "Д-501");
        // Each round is taken down by hand so that the next Arrange starts from a fresh state. The
        // framework calls TearDown once more after the last round, so it has to bear being called
        // twice.
        TearDown();
    }
}

// Both calls answer 0, so the return value does not tell them apart; only the warning box and the
// audit record do.
TEST_F(CommitmentFormTest, EscDuringASaveOnlyWarnsAndOtherwiseLeavesTheAuditRecord) {
    Arrange();
    State().header->ouNm[0] = '\0';
    std::snprintf(State().header->ouNm, sizeof State().header->ouNm, "Школа №5");
    Call<sr::f_Run_>()->docId = 100;
    Call<sr::f_Editor_>()->saving = 1;
    EXPECT_EQ(Call<sr::f_FormEvent_>(int{kEventEsc}, intptr_t{0}), 0);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{
                              "Внимание | Не закончена процедура сохранение, возможно висит незакрытое сообщение "
                              "программы пользователя(калькуляция)."});
    // The audit must still be empty at this point, otherwise the single record expected after the
    // second Esc could come from the first.
    EXPECT_TRUE(Audit().empty());
    // Only the flag changes between the two calls, so the record that follows depends on it and on
    // nothing else.
    Call<sr::f_Editor_>()->saving = 0;
    EXPECT_EQ(Call<sr::f_FormEvent_>(int{kEventEsc}, intptr_t{0}), 0);
    EXPECT_EQ(Audit(), std::vector<std::string>{"27 401 100 Юридическое обязательство по счету: Школа №5 Дата: "
                                                "01.03.2026"});
}

TEST_F(CommitmentFormTest, TheOpeningAuditTellsANewOrCopiedCommitmentFromAnEditedOne) {
    // A copy is recorded with the same action as a new commitment, 29, and only an edit gives 28.
    const std::pair<uint8_t, int> cases[] = {{sv::kUobNew, 29}, {sv::kUobCopy, 29}, {sv::kUobEdit, 28}};
    for (const auto& [mode, action] : cases) {
        SCOPED_TRACE(static_cast<int>(mode));
        Arrange();
        // The mode is set before the event, since the record is written while the event is
        // handled. The document id is 100 in each round, which leaves the mode as the only thing
        // that can change the action.
        Call<sr::f_Run_>()->request.mode = mode;
        Call<sr::f_Run_>()->docId = 100;
        EXPECT_EQ(Call<sr::f_FormEvent_>(kEventBasisReconciled, intptr_t{0}), 0);
        EXPECT_EQ(Audit(), std::vector<std::string>{std::to_string(action) + " 401 100 Реестр обязательств"});
        TearDown();
    }
}

TEST_F(CommitmentFormTest, TheAnalyticsTypeDialogKeepsTheChoiceWhenCancelled) {
    // The second number is the type expected afterwards: OK keeps the typed 2, and cancel leaves
    // the 1 set before the dialog.
    const std::pair<int, int> cases[] = {{kEventOk, 2}, {kEventCancel, 1}};
    for (const auto& [answer, kept] : cases) {
        SCOPED_TRACE(answer);
        Arrange();
        Call<sr::f_Working_>()->localAnalyticsType = 1;
        // The same 2 is typed in both rounds, so the cancelled one shows that a value already
        // entered is thrown away.
        Script().Type("analytics-type", "2").Press(answer);
        EXPECT_EQ(Call<sr::f_FormEvent_>(kCommandAnalyticsType, intptr_t{0}), 0);
        EXPECT_FALSE(Host().windows().TakeScriptFailure());
        EXPECT_EQ(Call<sr::f_Working_>()->localAnalyticsType, kept);
        TearDown();
    }
}

// A new commitment opened by name in Savrel itself, with the type the user chose last.
class NewCommitmentFormTest : public SavrelTest {
protected:
    // The basis-document combo as Keltrin hands it to the window library: its controls and block.
    struct AttachedCombo {
        uint32_t codeControl;
        uint32_t nameControl;
        // The block is copied but the pointers in it are not followed. The test reads through them
        // after the form's call has returned, so they must point at storage that outlives that
        // call.
        decl::keltrin::RdComboBlock block;
    };
    // The list is static because Capture is installed as a plain function and has no test object
    // to write to. It therefore outlives a single test and is cleared before use.
    static inline std::vector<AttachedCombo> attached_;
    static int Capture(uint32_t codeControl, uint32_t nameControl, decl::kavune::ComboProc proc, const void* block,
                       int size) {
        // The block arrives as an untyped pointer, and its size is the only sign of what it holds.
        // Blocks of other sizes are passed on without being recorded.
        if (size == static_cast<int>(sizeof(decl::keltrin::RdComboBlock)))
            attached_.push_back({codeControl, nameControl, *static_cast<const decl::keltrin::RdComboBlock*>(block)});
        // The call is still carried out by the host's window library, so the form gets a working
        // combo while the test looks on.
        return host::Host::Current()->windows().RegisterCombo(codeControl, nameControl, proc, block, size) ? 1 : 0;
    }
};

TEST_F(NewCommitmentFormTest, OpensWithOnlyTheTypeShownAndTheGridsDisabled) {
    StartSavrel();
    ASSERT_EQ(Host().loader().Load("Keltrin"), 1);
    SeedCommitment();
    // The saved type is 9, and the combo's block is expected to carry that 9 further down, though
    // nobody chooses a type in this run.
    SaveSettings({{"sRub_DcTpNum", 0x11, 9}});
    attached_.clear();
    // The replacement has to be in place before the form opens, because the combo is attached
    // during the opening.
    Host().linker().HostModule("KAVUNE").Replace<decl::kavune::f_cmbAddUsrCombo_>(&Capture);
    // The expectations describe the form as it first appears: only the type is shown, the fields
    // that depend on a basis document are hidden, and the code and the grids are disabled. The
    // final Esc closes the form so that the call below can return.
    Script()
        .Expect("basis-type", "shown")
        .Expect("basis-type", "enabled")
        .Expect("basis-number", "hidden")
        .Expect("counterparty", "hidden")
        .Expect("valid-to", "hidden")
        .Expect("other-conditions", "hidden")
        .Expect("subject", "hidden")
        .Expect("basis-sum", "hidden")
        .Expect("procurement-code", "disabled")
        .Expect("kekv", "disabled")
        .Expect("obligations", "disabled")
        .Expect("analytics", "disabled")
        .Press(kEventEsc);
    // All four arguments are null, so the form starts without any data from the caller. The answer
    // is 1 even though the user leaves with Esc.
    EXPECT_EQ(Call<decl::savrel::f_FinUob_InsDoc_>(nullptr, nullptr, nullptr, nullptr), 1);
    EXPECT_FALSE(Host().windows().TakeScriptFailure());
    // This has to be an assertion, because front() on an empty list is undefined behaviour.
    ASSERT_FALSE(attached_.empty());
    const AttachedCombo& combo = attached_.front();
    EXPECT_EQ(combo.codeControl, sv::kBasisControl);
    // A zero here means that the combo is attached to the number field alone, with no second
    // control for a name.
    EXPECT_EQ(combo.nameControl, 0u);
    const decl::keltrin::RdComboBlock& call = combo.block;
    EXPECT_EQ(*call.type, 9);
    // No document has been chosen yet, so the pointers are set while the document and the
    // operation behind them are still 0.
    EXPECT_EQ(*call.document, 0);
    EXPECT_EQ(*call.operation, 0);
    // The pointer is asserted before its name is read. The names checked from here on tie the
    // block to particular fields, so swapping two of them would be noticed.
    ASSERT_NE(call.sum, nullptr);
    EXPECT_STREQ(call.sum->name, "sRub_DcSm0");
    ASSERT_NE(call.kekvId, nullptr);
    EXPECT_STREQ(call.kekvId->name, "KEKV_KEKRcd");
    EXPECT_STREQ(call.kekvCode->name, "KEKV_Cd");
    EXPECT_STREQ(call.kekvSum->name, "KEKV_Sm");
    EXPECT_NE(call.kekvLines, nullptr);
}

}  // namespace
}  // namespace velta::test
