// The basis-document combos of a legal commitment and of a financial obligation, run in a form of
// their own: which selection each type opens, the filters of the invoices offered, what a chosen or
// shown document writes into the caller's variables, and the messages of the obligation's combo.
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "keltrin_fixture.h"
#include "standins/basis_choosers.h"
#include "velta/abi/procs/dezorav.h"
#include "velta/abi/procs/kavune.h"

namespace velta::test {
namespace {

namespace kv = decl::kavune;

constexpr uint32_t kCode = 0x6000001;
constexpr uint32_t kName = 0x6000002;
// Handler binds no field to this id, so a combo given it finds a control with nothing behind it.
constexpr uint32_t kUnbound = 0x6000003;
constexpr uint8_t kNonNegative = 0x02;  // bit 1 of the property mask

class BasisFrame final : public MeroBFrame {
public:
    BasisFrame() : MeroBFrame("TST\\wBasis", nullptr) {}
};

// The caller's variables the combo writes.
struct Caller {
    int8_t type = 0;
    int32_t document = 0;
    int32_t operation = 0;
    int32_t counterparty = 0;
    char registration[TextBytes(kel::kRegistrationCodeChars) + 8] = "";  // a guard past the text
    uint16_t date = 0;
    // Counted in hundredths, by the 2 decimals of sumField: an invoice of 120.5 arrives as 12050.
    int64_t sum = 0;
    uint8_t properties = 0;
    uint8_t numbering = 0;
    char code[TextBytes(50)] = "";
    char name[TextBytes(50)] = "";
    // The three fields point at members of this same object. A copied or moved Caller would have
    // fields that still point into the old one, so the fixture keeps it on the heap and hands out
    // references.
    MeroFD sumField = DataField("BasisSum", &sum, kTypeSum, 0, 2);
    MeroFD codeField = DataField("BasisCode", code, kTypeText, 50);
    MeroFD nameField = DataField("BasisName", name, kTypeText, 50);
};

class BasisComboTest;
// Capture and Handler are static functions passed as plain pointers without a context argument, so
// they reach the running test through this pointer. SetUp sets it and TearDown clears it.
BasisComboTest* g_test = nullptr;

class BasisComboTest : public KeltrinTest {
protected:
    void SetUp() override {
        StartKeltrin();
        SeedRegister();
        g_test = this;
        // Each SetUp makes a zeroed Caller. Tests that loop over cases call TearDown and SetUp
        // themselves, so they have to fill in type, document and the rest after SetUp, and a
        // reference taken from c() before it is dead.
        caller_ = std::make_unique<Caller>();
        for (const char* table : {standins::kInvoiceTable, standins::kContractTable, standins::kCellTable})
            Database().Execute(table);
        standins::RegisterBasisChoosers(Host());
        // Invoices of kind 2: 55 and the two at the edge of the date limit 10.03.2026 (57 and 58), 59
        // the basis of commitment 100, 60 with a negative sum; 61 of kind 1, 62 of kind 4.
        Database().Execute(
            "INSERT INTO PtnRk (Ptn_Rcd, Ptn_CdOKPO) VALUES (12, '12345678'), (13, '87654321');"
            "INSERT INTO TradeInvoices (Nk_Rcd, Nk_Kind, Nk_Cd, Nk_Text, Nk_Nm, Nk_Dt, Nk_Sm, Nk_KAgRcd) VALUES"
            " (55, 2, 'РН-55', 'Расходная накладная 55', 'Поставщик', '2026-03-20', 120.5, 12),"
            " (57, 2, 'РН-57', '', '', '2026-03-03', 1, 12), (58, 2, 'РН-58', '', '', '2026-03-02', 1, 12),"
            " (59, 2, 'РН-59', '', '', '2026-03-20', 1, 13), (60, 2, 'РН-60', '', '', '2026-03-20', -50, 12),"
            " (61, 1, 'РН-61', '', '', '2026-03-20', 1, 12), (62, 4, 'РН-62', '', '', '2026-03-20', 1, 12);"
            "UPDATE RubRec SET RubRec_DcTpNum = 1, RubRec_DcRcd = 59 WHERE RubRec_Rcd = 100;"
            "INSERT INTO TradeContracts (Dog_Rcd, Dog_Cd, Dog_Text, Dog_Nm, Dog_Dt, Dog_Sm, Dog_KAgRcd, Dog_OpRcd)"
            " VALUES (501, 'Д-501', 'Договор поставки 501', 'Поставка', '2026-02-01', 1000, 13, 7),"
            " (502, 'Д-502', 'Договор 502', 'Аренда', '2026-02-02', 800, 12, 0);"
            "INSERT INTO DogOp (DogOp_Rcd, DogOp_ISm) VALUES (7, 250.25);"
            "INSERT INTO FinancialCells (Cell_Rcd, Cell_Cd, Cell_Dt, Cell_Sm) VALUES (81, 'Ячейка 81', '2026-03-05', "
            "5);"
            "INSERT INTO SklAcc (SklAcc_Rcd, SklAcc_KAgRcd, SklAcc_Dt, SklAcc_Sm) VALUES (90, 13, '2026-02-20', 300)");
    }
    void TearDown() override {
        g_test = nullptr;
        KeltrinTest::TearDown();
    }
    void Configure(host::HostConfig& config) override {
        KeltrinTest::Configure(config);
        // Read while the host is being configured, so a test that wants another value sets
        // developer_ before it calls SetUp.
        config.developer = developer_;
    }

    // The combo gets addresses of the Caller's members and writes through them later, when a
    // message reaches it, so the Caller has to outlive the form. The name control is a parameter
    // only so that one test can pass an id without a field.
    void AttachCommitment(uint16_t dateLimit, uint32_t nameControl = kName) {
        Call<kel::f_cmbAddItemRD_>(kCode, nameControl, &c().type, &c().document, &c().operation, &c().counterparty,
                                   c().registration, &c().date, &c().sumField, &c().properties, nullptr, nullptr,
                                   static_cast<TableDescr*>(nullptr), static_cast<MeroFD*>(nullptr),
                                   static_cast<MeroFD*>(nullptr), static_cast<MeroFD*>(nullptr), &c().numbering,
                                   dateLimit);
    }
    // Passes 0 where the commitment's call has the operation variable, and no property mask. Tests
    // of those two values therefore have to use AttachCommitment. The sum field comes last here,
    // after the date limit.
    void AttachObligation(uint16_t dateLimit) {
        Call<kel::f_cmbAddItemRDFin_>(kCode, kName, &c().type, &c().document, 0, &c().counterparty, c().registration,
                                      &c().date, &c().numbering, dateLimit, &c().sumField);
    }

    // Runs the form: the combo is attached as it opens, each command pressed goes to the first combo
    // attached as a message (its answer kept), Esc ends the form. Answers the combo's answers.
    std::vector<int> Run(std::function<void()> attach, const std::vector<int>& messages) {
        // Kept for Handler, because the combo can only be attached once the form is open, and that
        // happens inside RunForm.
        attach_ = std::move(attach);
        answers_.clear();
        // Capture takes a combo only while this is null. Without the reset a second Run in the
        // same test would send its messages to the combo of the first.
        proc_ = nullptr;
        Host().linker().HostModule("KAVUNE").Replace<kv::f_cmbAddUsrCombo_>(&Capture);
        // The whole script is queued before RunForm, which does not return until the form ends.
        // Esc has to be the last entry, since it is what makes Handler end the form.
        for (int message : messages) Script().Press(message);
        Script().Press(kEventEsc);
        BasisFrame frame;
        const CFormCallback callback(&Handler);
        Host().windows().RunForm(&frame, &callback, nullptr);
        EXPECT_FALSE(Host().windows().TakeScriptFailure());
        return answers_;
    }

    Caller& c() { return *caller_; }
    bool developer_ = true;

private:
    // Stands in for KAVUNE's call that attaches a combo. It remembers the procedure, the two
    // controls and a copy of the block for the first combo only, so when a test attaches two, the
    // messages go to the earlier one. Each combo is still registered with the window system.
    static int Capture(uint32_t codeControl, uint32_t nameControl, kv::ComboProc proc, const void* block, int size) {
        if (g_test->proc_ == nullptr) {
            g_test->proc_ = proc;
            g_test->controls_ = {codeControl, nameControl};
            // A copy, so that the messages sent later do not rely on the caller's memory still
            // being there. Every message of a Run gets this same copy, and what the combo changes
            // in it lasts until the next message.
            g_test->block_.assign(static_cast<const char*>(block), static_cast<const char*>(block) + size);
        }
        return host::Host::Current()->windows().RegisterCombo(codeControl, nameControl, proc, block, size) ? 1 : 0;
    }
    // Drives the form through three cases: opening binds the fields and attaches the combo, Esc
    // ends the form, and a scripted command is passed on to the captured combo, whose answer is
    // stored.
    static int Handler(int event, intptr_t argument) {
        host::WindowSystem& windows = host::Host::Current()->windows();
        if (event == kEventOpened) {
            windows.BindControl(nullptr, kCode, &g_test->c().codeField);
            windows.BindControl(nullptr, kName, &g_test->c().nameField);
            g_test->attach_();
        } else if (event == kEventEsc) {
            // Menu state requests, the closing event and events with an argument are not scripted
            // commands. Passed on, they would add answers that no test expects. The null check
            // covers commands that come while no combo is attached.
            windows.EndForm(kEventEsc);
        } else if (argument == 0 && event != kEventMenuStates && event != kEventClosing && g_test->proc_ != nullptr) {
            g_test->answers_.push_back(
                g_test->proc_(event, g_test->controls_.first, g_test->controls_.second, g_test->block_.data()));
        }
        return 0;
    }

    std::unique_ptr<Caller> caller_;
    std::function<void()> attach_;
    kv::ComboProc proc_ = nullptr;
    std::pair<uint32_t, uint32_t> controls_;  // the combo's code and name controls
    std::vector<char> block_;
    std::vector<int> answers_;
};

// No document is picked in any case, so a selection that opens is cancelled: the answer is 0 and
// the caller's document stays 0. The same type number leads the two combos to different places.
// Type 2, for example, opens the financial cells for a commitment but the invoices of kind 1 for
// an obligation.
TEST_F(BasisComboTest, EachTypeOpensItsSelectionNothingOrTheNoticeByCombo) {
    const struct {
        bool obligation;
        int8_t type;
        std::string selection;  // the call of the host's selection; empty for none
        bool notice;
    } cases[] = {
        {false, 0, "", false},
        {false, 1, "BELTRO.s_SklNkSel_(kind 2, offered 55 57 58 60)", false},
        {false, 2, "SARVIN.f_FclDict_(offered 81)", false},
        {false, 3, "BELTRO.s_SklNkSel_(kind 4, offered 62)", false},
        {false, 4, "", false},
        {false, 9, "TIRNAK.f_DogIspDict_(offered 501 502)", false},
        {false, 16, "BELTRO.s_AccSel_(offered 90)", false},
        {false, 7, "", false},
        {true, 0, "", false},
        {true, 1, "BELTRO.s_SklNkSel_(kind 2, offered 55 57 58 59 60)", false},
        {true, 2, "BELTRO.s_SklNkSel_(kind 1, offered 61)", false},
        {true, 3, "BELTRO.s_AccSel_(offered 90)", false},
        {true, 4, "BELTRO.s_SklNkSel_(kind 4, offered 62)", false},
        {true, 9, "", true},
        {true, 16, "", true},
        {true, 7, "", true},
    };
    for (const auto& x : cases) {
        SCOPED_TRACE(std::string(x.obligation ? "obligation" : "commitment") + " type " + std::to_string(x.type));
        // The framework has already run SetUp once and will run TearDown once more at the end, so
        // tearing down first keeps the pairs matched. Each case then starts with a new host, and
        // the calls and boxes counted below are its own.
        TearDown();
        SetUp();
        c().type = x.type;
        const auto attach = [&] { x.obligation ? AttachObligation(0) : AttachCommitment(0); };
        EXPECT_EQ(Run(attach, {kv::kComboSelect}), std::vector<int>{0}) << "cancelled or nothing to choose";
        // Calls are collected from all the modules that offer a selection, so a wrong selection,
        // or a second one, makes the vectors differ just as a missing one does.
        std::vector<std::string> selections = CallsOf("BELTRO.s_");
        for (const char* module : {"SARVIN.f_FclDict_", "TIRNAK.f_DogIspDict_"})
            for (const std::string& call : CallsOf(module)) selections.push_back(call);
        EXPECT_EQ(selections, x.selection.empty() ? std::vector<std::string>{} : std::vector<std::string>{x.selection});
        EXPECT_EQ(BoxTexts(), x.notice ? std::vector<std::string>{"Внимание | Функционал в стадии разработки!"}
                                       : std::vector<std::string>{});
        EXPECT_EQ(c().document, 0);
    }
}

// Both combos offer invoices from a week before the date limit on; the most recent attach sets the
// limit for both. A commitment's combo hides the invoice a stored commitment rests on.
TEST_F(BasisComboTest, TheDateLimitAndTheStoredCommitmentsShapeTheInvoicesOffered) {
    // A week before 10 March is 3 March. Invoice 57 of that day is still offered and 58 of 2 March
    // is not. Invoice 59 is missing from the commitment's lists whatever the limit, because
    // commitment 100 rests on it, and is present in the obligation's.
    const uint16_t limit = Day(10, 3, 2026);
    const struct {
        const char* what;
        std::function<void()> attach;
        std::string offered;
    } cases[] = {
        {"commitment, limit", [&] { AttachCommitment(limit); }, "55 57 60"},
        {"commitment, no limit", [&] { AttachCommitment(0); }, "55 57 58 60"},
        {"obligation, limit", [&] { AttachObligation(limit); }, "55 57 59 60"},
        {"a commitment's combo after an obligation's without a limit",
         [&] {
             // Capture keeps the first combo, so the selection is opened by the commitment's. Its
             // list shows both effects: 59 stays hidden, as for a commitment, while 58 is back
             // because the later attach replaced the limit by 0.
             AttachCommitment(limit);
             AttachObligation(0);
         },
         "55 57 58 60"},
    };
    for (const auto& x : cases) {
        SCOPED_TRACE(x.what);
        TearDown();
        SetUp();
        c().type = 1;
        Run(x.attach, {kv::kComboSelect});
        EXPECT_EQ(CallsOf("BELTRO.s_SklNkSel_"),
                  std::vector<std::string>{"BELTRO.s_SklNkSel_(kind 2, offered " + x.offered + ")"});
    }
}

TEST_F(BasisComboTest, AChosenInvoiceFillsTheCallerAndItsSumsSignSetsTheMaskUnlessOnlyShown) {
    // Each starting mask is the opposite of what the sum's sign would give, so a change cannot go
    // unseen. Selecting 55, with 120.5, turns 0x00 into 0x02, and selecting 60, with -50, turns
    // 0xFF into 0xFD. When the same documents are only shown, the mask stays as it was, though the
    // sum is written all the same.
    const struct {
        int32_t invoice;
        uint8_t properties;
        int message;
        uint8_t properties_after;
        int64_t sum;
    } cases[] = {
        {55, 0x00, kv::kComboSelect, kNonNegative, 12050},
        {60, 0xFF, kv::kComboSelect, 0xFF & ~kNonNegative, -5000},
        {60, 0x00, kv::kComboShow, 0x00, -5000},
        {55, 0xFF & ~kNonNegative, kv::kComboShow, 0xFF & ~kNonNegative, 12050},
    };
    for (const auto& x : cases) {
        SCOPED_TRACE(std::to_string(x.invoice) + " " + std::to_string(x.message));
        TearDown();
        SetUp();
        c().type = 1;
        c().properties = x.properties;
        // A selection takes its document from the chooser, while showing starts from the document
        // the caller already holds.
        if (x.message == kv::kComboSelect)
            standins::PickBasisDocument(x.invoice);
        else
            c().document = x.invoice;
        EXPECT_EQ(Run([&] { AttachCommitment(0); }, {x.message}), std::vector<int>{1});
        EXPECT_EQ(c().document, x.invoice);
        EXPECT_EQ(c().properties, x.properties_after);
        EXPECT_EQ(c().sum, x.sum);
        EXPECT_EQ(c().counterparty, 12);
        EXPECT_STREQ(c().registration, "12345678");
        EXPECT_EQ(c().date, Day(20, 3, 2026));
        EXPECT_EQ(std::string(c().code), "РН-" + std::to_string(x.invoice));
    }
}

TEST_F(BasisComboTest, NumberingOneShowsTheLongTextInTheCodeControl) {
    const struct {
        uint8_t numbering;
        std::string code;
    } cases[] = {{1, "Расходная накладная 55"}, {0, "РН-55"}, {2, "РН-55"}};
    // The long text is the invoice's Nk_Text and the short one its Nk_Cd. Only numbering 1 picks
    // the long text; 2 behaves like 0.
    for (const auto& x : cases) {
        SCOPED_TRACE(static_cast<int>(x.numbering));
        TearDown();
        SetUp();
        c().type = 1;
        c().document = 55;
        c().numbering = x.numbering;
        EXPECT_EQ(Run([&] { AttachObligation(0); }, {kv::kComboShow}), std::vector<int>{1});
        EXPECT_EQ(std::string(c().code), x.code);
    }
}

TEST_F(BasisComboTest, AContractWithAnOperationTakesTheOperationsSumWithoutOneItsOwn) {
    const struct {
        int32_t contract;
        int32_t operation;
        int64_t sum;
        int32_t counterparty;
        const char* registration;
    } cases[] = {{501, 7, 25025, 13, "87654321"}, {502, 0, 80000, 12, "12345678"}};
    // Contract 501 names operation 7, so its own 1000 gives way to the operation's 250.25, which
    // is 25025 in hundredths. Contract 502 has operation 0 and keeps its own 800. The registration
    // codes are those of counterparties 13 and 12.
    for (const auto& x : cases) {
        SCOPED_TRACE(x.contract);
        TearDown();
        SetUp();
        c().type = 9;
        standins::PickBasisDocument(x.contract);
        EXPECT_EQ(Run([&] { AttachCommitment(0); }, {kv::kComboSelect}), std::vector<int>{1});
        EXPECT_EQ(c().document, x.contract);
        EXPECT_EQ(c().operation, x.operation);
        EXPECT_EQ(c().sum, x.sum);
        EXPECT_EQ(c().counterparty, x.counterparty);
        EXPECT_STREQ(c().registration, x.registration);
        EXPECT_EQ(std::string(c().code), "Д-" + std::to_string(x.contract));
    }
}

TEST_F(BasisComboTest, AContractOperationsSumIsFoundOnlyForAKnownOperation) {
    int64_t sum = 0;
    MeroFD field = DataField("OpSum", &sum, kTypeSum, 0, 2);
    EXPECT_EQ(Call<kel::f_GetDogISm_>(7, &field), 1);
    EXPECT_EQ(sum, 25025);
    // There is no operation 8. The answer is 0 and the field keeps the 25025 of the call before,
    // so a caller has to look at the answer and not at the sum.
    EXPECT_EQ(Call<kel::f_GetDogISm_>(8, &field), 0);
    EXPECT_EQ(sum, 25025);
}

TEST_F(BasisComboTest, TheCommitmentsComboOpensTheSelectionOnATypedCodeOnly) {
    c().type = 1;
    c().document = 55;
    // The code control is still empty here, so the edit is answered with 1 at once: no selection
    // opens and the document is kept.
    EXPECT_EQ(Run([&] { AttachCommitment(0); }, {kv::kComboEdited}), std::vector<int>{1});
    EXPECT_TRUE(CallsOf("BELTRO.s_SklNkSel_").empty());
    EXPECT_EQ(c().document, 55);
    std::strcpy(c().code, "РН");
    // With a text in the code control the same message opens the selection, and 0 is the answer
    // because nothing is picked. The calls are not cleared between the two runs, so the count of
    // one below covers both.
    EXPECT_EQ(Run([&] { AttachCommitment(0); }, {kv::kComboEdited}), std::vector<int>{0});
    EXPECT_EQ(CallsOf("BELTRO.s_SklNkSel_").size(), 1u);
}

// A clear empties the document and absorbs the next edit; the edit after it opens the selection.
TEST_F(BasisComboTest, TheObligationsComboClearsAndOpensTheSelectionOnTheSecondEdit) {
    c().type = 1;
    c().document = 55;
    std::strcpy(c().code, "РН-55");
    std::strcpy(c().name, "Поставщик");
    // The three messages go through one Run, because what a clear leaves behind has to reach the
    // edits that follow it.
    const std::vector<int> answers =
        Run([&] { AttachObligation(0); }, {kv::kComboClear, kv::kComboEdited, kv::kComboEdited});
    // The two zeros have different causes: the first edit is absorbed, the second opens a
    // selection in which nothing is picked. Only the number of selection calls below tells them
    // apart.
    EXPECT_EQ(answers, (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(c().document, 0);
    EXPECT_STREQ(c().code, "");
    EXPECT_STREQ(c().name, "");
    EXPECT_EQ(CallsOf("BELTRO.s_SklNkSel_").size(), 1u) << "only the second edit opens it";
}

TEST_F(BasisComboTest, AChosenAccountFillsTheCallerAndItsControlsAreRefreshed) {
    c().type = 16;
    standins::PickBasisDocument(90);
    EXPECT_EQ(Run([&] { AttachCommitment(0); }, {kv::kComboSelect}), std::vector<int>{1});
    EXPECT_EQ(c().document, 90);
    EXPECT_EQ(c().counterparty, 13);
    EXPECT_EQ(c().sum, 30000);
    EXPECT_EQ(c().date, Day(20, 2, 2026));
    // The account was seeded with no code or text, and the code control shows its key instead.
    EXPECT_STREQ(c().code, "90");
    EXPECT_EQ(CallsOf("window.Op27").size(), 2u) << "the code and the name control";
}

// The counterparty's code fills at most the caller's text of 15 characters, however long the
// counterparty record's is.
TEST_F(BasisComboTest, TheRegistrationCodeIsCutToItsWidth) {
    // Replaces the read of the counterparty by one that fills the record's code to its last byte
    // before the terminator, a longer text than a seeded row would give.
    Host().linker().HostModule("DEZORAV").Replace<decl::dezorav::f_Ptn_Read_>(
        +[](int32_t*, MeroFD*, MeroFD*, int32_t, decl::dezorav::PartnerRecord* record) {
            std::memset(record->registrationCode, '7', sizeof record->registrationCode - 1);
            record->registrationCode[sizeof record->registrationCode - 1] = '\0';
            return 1;
        });
    // Filling the whole buffer, guard included, makes an unwritten byte recognisable.
    std::memset(c().registration, 'x', sizeof c().registration);
    c().type = 1;
    c().document = 55;
    EXPECT_EQ(Run([&] { AttachObligation(0); }, {kv::kComboShow}), std::vector<int>{1});
    // This checks the terminator too: without it the x characters would follow the fifteen sevens
    // and the strings would differ.
    EXPECT_EQ(std::string(c().registration), std::string(15, '7'));
    EXPECT_EQ(c().registration[sizeof c().registration - 1], 'x') << "nothing written past the text";
}

// A control without a field is the caller's fault: a developer is asked, the operation goes on.
TEST_F(BasisComboTest, AControlWithoutAFieldIsShownToADeveloperAndTheComboGoesOn) {
    for (const bool developer : {true, false}) {
        SCOPED_TRACE(developer);
        TearDown();
        // Has to stand between TearDown and SetUp: the old host must be gone, and the new one
        // reads the value as it is configured.
        developer_ = developer;
        SetUp();
        c().type = 1;
        c().document = 55;
        // The box asks whether to stop, so its answer is queued before the form runs. Without
        // developer mode no box appears and nothing is queued for one.
        if (developer) Script().Answer(kEventOk);
        EXPECT_EQ(Run([&] { AttachCommitment(0, kUnbound); }, {kv::kComboShow}), std::vector<int>{1});
        // The counterparty is filled although the name control has no field, which shows that the
        // document was read and written out after the box.
        EXPECT_EQ(c().counterparty, 12);
        const std::vector<host::Transcript::Entry> boxes = Boxes();
        // A fatal check, because boxes[0] is read below. Without developer mode the list has to be
        // empty and the loop moves on before reading it.
        ASSERT_EQ(boxes.size(), developer ? 1u : 0u);
        if (!developer) continue;
        EXPECT_EQ(boxes[0].title, "ASSERT");
        // Only the beginning and the end of the text are compared. What follows the source file's
        // name is left open, so edits in that file do not break the test.
        EXPECT_EQ(boxes[0].text.rfind("Выражение равно нулю!\n basis_combo.cpp ", 0), 0u) << boxes[0].text;
        EXPECT_TRUE(boxes[0].text.ends_with("\nПроизвести останов?")) << boxes[0].text;
    }
}

}  // namespace
}  // namespace velta::test
