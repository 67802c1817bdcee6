// The analytics distribution's sums: the rest of an edited line, the limit per card, the paid sums
// carried up the tree and the cap of a KEKV code's cards, through the test module that carries them.
#include <cstring>

#include "analytics_exports.h"
#include "brasko_fixture.h"

namespace velta::test {
namespace {

namespace test_obligation_analytics = decl::test_obligation_analytics;

// Checks Brasko's analytics sums against amounts worked out by hand. The fixture loads the test
// module and takes its pointers from f_Data_; the helpers fill the module's own record buffers and
// insert them, and the tests then set the edit fields, call an export and read the rows back by
// key. Because the buffers are shared, reading a node or line also overwrites its buffer. Sums are
// held in millionths, and kMicro turns whole units into them. The last test instead copies between
// two field lists built from local variables.
struct Node {
    int64_t rcd;
    int8_t level;
    const char* code;
    const char* ownerCode;
    int64_t parent;
    int64_t sum;  // 6 decimals
};

class AnalyticsTest : public BraskoTest {
protected:
    // The pointers can be fetched only after Start has loaded the module, and the helpers below
    // depend on them.
    void SetUp() override {
        Start(1, "TestObligationAnalytics");
        data_ = Call<test_obligation_analytics::f_Data_>();
    }

    // Clearing the buffer first keeps values of the previous row out of the new one.
    void AddLine(int64_t card, int64_t sum) {
        *data_->line = {};
        data_->line->rcdAnl = card;
        data_->line->sm = sum;
        ASSERT_EQ(Service().Insert(data_->lines), 1);
    }
    void AddNode(const Node& n) {
        velta::brasko::AnalyticsTreeRecord& node = *data_->node;
        node = {};
        node.rcd = n.rcd;
        node.lvl = n.level;
        std::strcpy(node.cd, n.code);
        std::strcpy(node.cdOwn, n.ownerCode);
        node.rcdOwn = n.parent;
        // The amount and the rest start equal and the paid sum stays zero, as on a node with
        // nothing paid yet.
        node.sm = node.smR = n.sum;
        ASSERT_EQ(Service().Insert(data_->tree), 1);
    }
    // The node's amount, paid sum and rest, 2 decimals.
    std::string NodeSums(int64_t rcd) {
        // Index 3 finds a node by its number whatever its level. A missing node gives a text of
        // its own, so it cannot pass for one with zero sums.
        Service().SelectIndex(data_->tree, 3);
        data_->node->rcd = rcd;
        if (Service().GetKey(data_->tree) == 0) return "missing";
        const velta::brasko::AnalyticsTreeRecord& node = *data_->node;
        return Amount(node.sm) + " " + Amount(node.smP) + " " + Amount(node.smR);
    }
    int64_t LineSum(int64_t card) {
        Service().SelectIndex(data_->lines, 1);
        data_->line->rcdAnl = card;
        return Service().GetKey(data_->lines) != 0 ? data_->line->sm : -1;
    }
    static std::string Amount(int64_t micro) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", static_cast<double>(micro) / kMicro);
        return text;
    }

    test_obligation_analytics::AnalyticsData* data_ = nullptr;
};

struct RestCase {
    const char* name;
    int64_t amount;
    std::vector<int64_t> lines;  // cards 1, 2, ... with these sums (whole units)
    uint8_t treeMode;            // the tree is on card 1
    int64_t edited;
    int answer;
    int64_t rest;
};

// The rest is the amount less the counted lines and the edited sum: 500 - (350 + 200) = -50, which
// is refused. Only going beyond the amount in its own direction is refused, so -500 against -620
// fails with 120 left over, while -500 against +620 passes with -1120. In tree mode card 1's
// stored 300 gives way to the edited 300, so 500 - (150 + 300) = 50; outside it both rows count
// and the rest is 500 - (450 + 300) = -250.
const RestCase kRestCases[] = {
    {"over the amount", 500, {350}, 0, 200, 0, -50},
    {"up to the amount", 500, {300}, 0, 200, 1, 0},
    {"a reversal beyond the reversed amount", -500, {-400}, 0, -220, 0, 120},
    {"a positive total against a reversal", -500, {400}, 0, 220, 1, -1120},
    {"tree mode leaves the edited card's row out", 500, {300, 150}, 1, 300, 1, 50},
    {"outside tree mode every row counts", 500, {300, 150}, 0, 300, 0, -250},
};

TEST_F(AnalyticsTest, CalcFinAnlRestRefusesAnOverDistributionAndAlwaysComputesTheRest) {
    for (const RestCase& c : kRestCases) {
        SCOPED_TRACE(c.name);
        // The rows are deleted by SQL and not through the tables, so both tables first let go of
        // their current row.
        Service().Unposition(data_->tree);
        Service().Unposition(data_->lines);
        Database().Execute("DELETE FROM TFinAnl; DELETE FROM SysVFAnlT");
        int64_t card = 0;
        for (int64_t sum : c.lines) AddLine(++card, sum * kMicro);
        AddNode({1, 3, "K1", "", 0, c.lines[0] * kMicro});
        // The insert leaves the tree on card 1, which tree mode needs. The other cases run without
        // a current card.
        if (c.treeMode == 0) Service().Unposition(data_->tree);
        data_->edit->sumM = c.amount * kMicro;
        data_->edit->smE = c.edited * kMicro;
        data_->line->rcdAnl = 77;  // the caller's record buffer survives the sum
        const size_t boxesBefore = Boxes().size();

        EXPECT_EQ(Call<test_obligation_analytics::f_CalcFinAnlRest_>(c.treeMode), c.answer);
        EXPECT_EQ(data_->edit->smOst, c.rest * kMicro);
        // The distributed total is checked even when the answer is a refusal: in the first case it
        // is 500 + 50 = 550.
        EXPECT_EQ(data_->edit->smAnl, (c.amount - c.rest) * kMicro);
        EXPECT_EQ(data_->line->rcdAnl, 77);
        const std::vector<std::string> refused = {"Сообщение | Сумма разноски аналитики превышает сумму документа"};
        const std::vector<std::string> boxes = BoxTexts();
        // Boxes pile up over the cases, so only those added by this call are compared.
        EXPECT_EQ(std::vector<std::string>(boxes.begin() + static_cast<std::ptrdiff_t>(boxesBefore), boxes.end()),
                  c.answer == 0 ? refused : std::vector<std::string>{});
    }
}

TEST_F(AnalyticsTest, TheLimitPerCardCapsOnlyAnAmountOfItsOwnSign) {
    struct Case {
        uint8_t inForce;
        int64_t entered;
        int64_t kept;
    };
    // With a limit of 250, an entered 300 is cut to 250 and 200 stays. An entered -300 has the
    // opposite sign and is left alone, and with the flag at 0 the limit does not apply at all.
    for (const Case& c : {Case{1, 300, 250}, Case{1, -300, -300}, Case{1, 200, 200}, Case{0, 300, 300}}) {
        SCOPED_TRACE(c.entered);
        data_->edit->flg = c.inForce;
        data_->edit->sumMP = 250 * kMicro;
        data_->edit->smE = c.entered * kMicro;
        Call<test_obligation_analytics::f_LimitFinAnlEdit_>();
        EXPECT_EQ(data_->edit->smE, c.kept * kMicro);
    }
}

TEST_F(AnalyticsTest, PaidSumsOfTheCardsAreCarriedUpAThreeLevelTree) {
    // Cards 31 and 32 under node 20 under root 10; the parents come from XANL.
    Database().Execute(
        "INSERT INTO XANL (XANL_RCD, XANL_OWN) VALUES (31, 20), (32, 20), (20, 10), (10, 0), (33, 20);"
        "INSERT INTO FinAnl (FinAnl_CdDoc, FinAnl_DocRcd, FinAnl_RcdAnl, FinAnl_Sm) VALUES "
        "(311, 7, 31, 60), (311, 7, 32, 40), (1, 500, 31, 12.40), (1, 502, 31, 99), (1, 503, 32, 5);"
        "INSERT INTO BnkDocR (BnkDoc_Rcd, BnkDoc_DocLnk2, BnkDoc_RcdLnk2, BnkDoc_Stt) VALUES "
        "(500, 311, 7, 1), (501, 525, 0, 1), (502, 311, 7, 0), (503, 311, 8, 1);"
        "INSERT INTO RfoGrp (RfoGrp_FinRcd, RfoGrp_BnkRcd, RfoGrp_AnlRcd, RfoGrp_Sm) VALUES "
        "(7, 501, 32, 7.60), (7, 501, 33, 3)");
    // The nodes are inserted with parent 0, so sums can reach nodes 20 and 10 only if the load
    // fills in the parents.
    for (const Node& n : {Node{10, 1, "R", "", 0, 100 * kMicro}, Node{20, 2, "N", "R", 0, 100 * kMicro},
                          Node{31, 3, "C1", "N", 0, 60 * kMicro}, Node{32, 3, "C2", "N", 0, 40 * kMicro}})
        AddNode(n);
    AddLine(31, 60 * kMicro);
    AddLine(32, 40 * kMicro);
    // A paid row left from an earlier load, and the legal commitment's sum on a card.
    for (auto [kind, card, sum] : {std::tuple{1, 32, 55}, std::tuple{314, 31, 80}}) {
        *data_->sum = {static_cast<int16_t>(kind), 0, card, sum * kMicro};
        ASSERT_EQ(Service().Insert(data_->sums), 1);
    }
    // Selects whose payments are loaded: those linked to obligation 7.
    data_->obligation->rcd = 7;

    Call<test_obligation_analytics::f_LoadRfoAnl_>();

    // Card 31 gets only the 12.40 of document 500. The 99 belongs to document 502, whose
    // BnkDoc_Stt is 0.
    EXPECT_EQ(NodeSums(31), "60.00 12.40 47.60");
    // The 7.60 comes from the RfoGrp row of document 501. The 5 in document 503 is left out
    // because that document is linked to obligation 8.
    EXPECT_EQ(NodeSums(32), "40.00 7.60 32.40");
    // The parents receive 12.40 + 7.60 = 20. The 3 on card 33 adds nothing, as that card is not in
    // the tree.
    EXPECT_EQ(NodeSums(20), "100.00 20.00 80.00");
    EXPECT_EQ(NodeSums(10), "100.00 20.00 80.00");
    EXPECT_EQ(data_->named->analyticsTotal, 100 * kMicro);
    EXPECT_EQ(data_->totals->paidTotal, 20 * kMicro);
    EXPECT_EQ(data_->totals->restTotal, 80 * kMicro);
    // The earlier load's 55 on card 32 is replaced by 7.60 instead of being added to, while the
    // row of kind 314 survives the load.
    EXPECT_EQ(Rows("SELECT RubAnl_CdDoc, RubAnl_RcdAnl, RubAnl_Sm FROM tRubAnl_TSA ORDER BY 1, 2", 3),
              (std::vector<std::string>{"1|31|12.40", "1|32|7.60", "314|31|80.00"}));

    // Unloading runs the module's Term, and it must finish without raising a box.
    Host().loader().Unload("TestObligationAnalytics");
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(Host().transcript().Texts(host::Transcript::Kind::Note).back(), "unloaded TestObligationAnalytics");
}

TEST_F(AnalyticsTest, TheKekvCapLowersOnlyCardsAboveItAndTheirAncestors) {
    // Two separate trees: 2210 holds 300 split into 200 and 100, and 2240 holds 500 to show that
    // another code stays untouched.
    for (const Node& n : {Node{1, 1, "2210", "", 0, 300 * kMicro}, Node{2, 2, "A", "2210", 1, 300 * kMicro},
                          Node{3, 3, "K1", "A", 2, 200 * kMicro}, Node{4, 3, "K2", "A", 2, 100 * kMicro},
                          Node{5, 1, "2240", "", 0, 500 * kMicro}, Node{6, 2, "B", "2240", 5, 500 * kMicro},
                          Node{7, 3, "K3", "B", 6, 500 * kMicro}})
        AddNode(n);
    // Each card's line carries the same sum as its node, since the cap has to lower both.
    for (int64_t card : {3, 4, 7}) AddLine(card, card == 3 ? 200 * kMicro : card == 4 ? 100 * kMicro : 500 * kMicro);

    // Starting at level 4 with target level 3 changes nothing, so card 3 keeps its 200.
    Call<test_obligation_analytics::f_LimitAnlTreeByKEKV_>("2210", uint8_t{4}, uint8_t{3}, 150 * kMicro,
                                                           int64_t{0});  // above the target
    EXPECT_EQ(NodeSums(3), "200.00 0.00 200.00");

    // The trailing blank in the code does not prevent the match. The cap of 150 holds for each
    // card and not for their total, so 200 drops to 150 and 100 stays.
    Call<test_obligation_analytics::f_LimitAnlTreeByKEKV_>("2210 ", uint8_t{1}, uint8_t{3}, 150 * kMicro, int64_t{0});
    EXPECT_EQ(NodeSums(3), "150.00 0.00 150.00");
    EXPECT_EQ(NodeSums(4), "100.00 0.00 100.00");
    // Both ancestors lose the 50 taken from card 3: 300 - 50 = 250.
    EXPECT_EQ(NodeSums(2), "250.00 0.00 250.00");
    EXPECT_EQ(NodeSums(1), "250.00 0.00 250.00");
    EXPECT_EQ(NodeSums(7), "500.00 0.00 500.00");
    EXPECT_EQ(NodeSums(6), "500.00 0.00 500.00");
    EXPECT_EQ(LineSum(3), 150 * kMicro);
    EXPECT_EQ(LineSum(4), 100 * kMicro);
    EXPECT_EQ(LineSum(7), 500 * kMicro);
}

}  // namespace
}  // namespace velta::test

namespace velta::test {
namespace {

// Fields go by name: data fields by value, text blocks by a copy of their text; a source field
// without a namesake is skipped and a target field without one keeps its value.
TEST_F(AnalyticsTest, CopyFieldsByNameCopiesValuesAndTexts) {
    storage::MemoStore& memos = Service().Catalogue().Memos();
    int32_t rcd = 7, onlySource = 3, targetRcd = 0, onlyTarget = 9;
    // A text field holds a handle into the memo store, not the text itself.
    int64_t sum = 1250000, targetSum = 0, note = memos.Add("заметка"), targetNote = 0;
    MeroFD noteCell = DataField("Handle", &note, kTypeInt64),
           targetNoteCell = DataField("Handle", &targetNote, kTypeInt64);
    const auto noteFields = FieldsOf(noteCell), targetNoteFields = FieldsOf(targetNoteCell);
    TableDescr noteBlock = TableDefinition("Note", nullptr, kTableText, noteFields, nullptr, nullptr);
    TableDescr targetNoteBlock = TableDefinition("Note", nullptr, kTableText, targetNoteFields, nullptr, nullptr);
    MeroFD sourceFields[] = {DataField("VFAnlT_Rcd", &rcd, kTypeInt32), DataField("VFAnlT_Sm", &sum, kTypeSum, 0, 6),
                             DataField("Only_Source", &onlySource, kTypeInt32)};
    MeroFD targetFields[] = {DataField("Only_Target", &onlyTarget, kTypeInt32),
                             DataField("VFAnlT_Sm", &targetSum, kTypeSum, 0, 6),
                             DataField("VFAnlT_Rcd", &targetRcd, kTypeInt32)};
    // A field list holds text blocks beside plain fields, so the table descriptor is passed as a
    // field through their common head.
    auto block = [](TableDescr& table) { return static_cast<MeroFD*>(static_cast<FdHead*>(&table)); };
    MeroFD* sourceList[] = {&sourceFields[0], &sourceFields[1], block(noteBlock), &sourceFields[2], nullptr};
    // The order differs from the source list, so a copy by position would put values into the
    // wrong fields.
    MeroFD* targetList[] = {&targetFields[0], block(targetNoteBlock), &targetFields[1], &targetFields[2], nullptr};
    TableDescr source = TableDefinition("Source", nullptr, kTableArray, sourceList, nullptr, nullptr);
    TableDescr target = TableDefinition("Target", nullptr, kTableArray, targetList, nullptr, nullptr);

    EXPECT_EQ(Call<test_obligation_analytics::f_CopyFieldsByName_>(&target, &source), 1);
    EXPECT_EQ(targetRcd, 7);
    EXPECT_EQ(targetSum, 1250000);
    EXPECT_EQ(onlyTarget, 9);
    ASSERT_NE(targetNote, 0);
    // The target must get a handle of its own. With a shared one, changing or freeing either text
    // would affect both records.
    EXPECT_NE(targetNote, note);
    EXPECT_EQ(memos.Text(targetNote), "заметка");
    EXPECT_EQ(memos.Text(note), "заметка");
}

}  // namespace
}  // namespace velta::test
