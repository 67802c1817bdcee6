// The commitment's analytic cards: what its financial obligations took on each card, rolled up the
// card tree, the rests offered to a new obligation and the page's totals; the tree handed out by name.
#include <string>
#include <vector>

#include "savrel_fixture.h"

namespace velta::test {
namespace {

struct Node {
    int64_t card;
    int8_t level;
    int64_t sum;  // whole units
};

struct Expected {
    int64_t card;
    int64_t parent;
    int64_t paid;  // whole units
    int64_t rest;
};

class CommitmentAnalyticsTest : public SavrelTest {
protected:
    void SetUp() override {
        SavrelTest::SetUp();
        StartRoutines();
        SeedCommitment();
        State().rubRec->rcd = 100;
        Call<sr::f_CardTree_>(uint8_t{1});
        // Open for an editor's run only.
        for (TableDescr* table : {State().cardLines, State().analytics}) ASSERT_EQ(Service().Open(table, 2), 1);
        opened_ = true;
    }
    void TearDown() override {
        if (opened_) {
            for (TableDescr* table : {State().cardLines, State().analytics}) Service().Close(table);
            Call<sr::f_CardTree_>(uint8_t{0});
        }
        opened_ = false;
        SavrelTest::TearDown();
    }
    void AddNode(const Node& n) {
        *State().node = {};
        State().node->rcd = n.card;
        State().node->lvl = n.level;
        State().node->sm = n.sum * kMicro;
        ASSERT_EQ(Service().Insert(State().tree), 1);
    }
    void AddLine(int64_t card, int64_t sum) {
        *State().cardLine = {};
        State().cardLine->rcdAnl = card;
        State().cardLine->sm = sum * kMicro;
        ASSERT_EQ(Service().Insert(State().cardLines), 1);
    }
    const obligations::AnalyticsTreeRecord& NodeOf(int64_t card) {
        Service().SelectIndex(State().tree, 3);
        State().node->rcd = card;
        EXPECT_EQ(Service().GetKey(State().tree), 1) << card;
        return *State().node;
    }
    // The tRubAnl rows of one kind as "card|sum", by card.
    std::vector<std::string> Sums(int16_t kind) {
        std::vector<std::string> rows;
        TableDescr* sums = State().analytics;
        Service().SelectIndex(sums, 3);
        Service().Part(sums, 0, 0);
        Service().Top(sums);
        while (Service().Next(sums) == 1)
            if (State().cardSums->cdDoc == kind)
                rows.push_back(std::to_string(State().cardSums->rcdAnl) + "|" +
                               std::to_string(State().cardSums->sm / kMicro));
        return rows;
    }

private:
    bool opened_ = false;
};

// Obligations 500 and 501 of commitment 100 take 40.00 and 25.00 on card 3001 and 10.00 on card
// 3003, whose parent 2999 is not in the tree; obligation 502 of another commitment and the
// commitment's own lines take nothing.
TEST_F(CommitmentAnalyticsTest, ObligationSumsAreRolledUpTheTreeAndEachCardOffersItsRest) {
    SeedObligation(500, Day(2, 3, 2026), 1, {});
    SeedObligation(501, Day(3, 3, 2026), 2, {});
    SeedObligation(502, Day(3, 3, 2026), 3, {});
    Database().Execute(
        "UPDATE RubFin SET RubFin_RecRcd = 200 WHERE RubFin_Rcd = 502;"
        "INSERT INTO FinAnl (FinAnl_CdDoc, FinAnl_DocRcd, FinAnl_FlowRcd, FinAnl_RcdAnl, FinAnl_Sm) VALUES"
        " (311, 500, 0, 3001, 40), (311, 501, 0, 3001, 25), (311, 500, 0, 3003, 10), (311, 502, 0, 3001, 7),"
        " (35, 100, 0, 3001, 100), (35, 100, 0, 3002, 50), (35, 100, 0, 3003, 30);"
        "INSERT INTO XANL (XANL_RCD, XANL_OWN, XANL_CD, XANL_NM) VALUES (3001, 2001, 'a', 'a'),"
        " (3002, 2001, 'b', 'b'), (2001, 1001, 'c', 'c'), (1001, 0, 'd', 'd'), (3003, 2999, 'e', 'e'),"
        " (2999, 0, 'f', 'f')");
    for (const Node& n :
         {Node{1001, 1, 180}, Node{2001, 2, 150}, Node{3001, 3, 100}, Node{3002, 3, 50}, Node{3003, 3, 30}})
        AddNode(n);
    for (auto [card, sum] : {std::pair{3001, 100}, {3002, 50}, {3003, 30}}) AddLine(card, sum);

    Call<sr::f_LoadCardSums_>();
    Call<sr::f_RecalcCardSums_>();

    const Expected expected[] = {
        {3001, 2001, 65, 35}, {3002, 2001, 0, 50}, {3003, 2999, 10, 20}, {2001, 1001, 65, 85}, {1001, 0, 65, 115},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.card);
        const obligations::AnalyticsTreeRecord& node = NodeOf(e.card);
        EXPECT_EQ(node.rcdOwn, e.parent);
        EXPECT_EQ(node.smP, e.paid * kMicro);
        EXPECT_EQ(node.smR, e.rest * kMicro);
    }
    EXPECT_EQ(Sums(311), (std::vector<std::string>{"3001|65", "3003|10"}));
    // Each card offers its own rest, before the roll-up.
    EXPECT_EQ(Sums(312), (std::vector<std::string>{"1001|180", "2001|150", "3001|35", "3002|50", "3003|20"}));
    const savrel::WorkingValues& w = *Call<sr::f_Working_>();
    EXPECT_EQ(w.rubAnlTotal, 180 * kMicro);
    EXPECT_EQ(w.rubAnlPaidTotal, 75 * kMicro);
    EXPECT_EQ(w.rubAnlRestTotal, 105 * kMicro);

    // Computed again, the offered rests are rewritten, not added twice.
    Call<sr::f_RecalcCardSums_>();
    EXPECT_EQ(Sums(312), (std::vector<std::string>{"1001|180", "2001|150", "3001|35", "3002|50", "3003|20"}));
    EXPECT_EQ(NodeOf(2001).smP, 65 * kMicro);
}

// A reload forgets the sums of an earlier load and the offered rests; without obligations every
// total but the distribution's is 0.
TEST_F(CommitmentAnalyticsTest, AReloadKeepsOnlyTheObligationsSums) {
    State().cardSums->cdDoc = 312;
    State().cardSums->rcdAnl = 3001;
    State().cardSums->sm = 9 * kMicro;
    ASSERT_EQ(Service().Insert(State().analytics), 1);
    AddNode({3001, 1, 100});
    AddLine(3001, 100);

    Call<sr::f_LoadCardSums_>();
    EXPECT_TRUE(Sums(312).empty());
    Call<sr::f_RecalcCardSums_>();
    EXPECT_EQ(NodeOf(3001).smR, 100 * kMicro);
    EXPECT_EQ(Sums(312), std::vector<std::string>{"3001|100"});
    const savrel::WorkingValues& w = *Call<sr::f_Working_>();
    EXPECT_EQ(w.rubAnlPaidTotal, 0);
    EXPECT_EQ(w.rubAnlRestTotal, 100 * kMicro);
}

// The tree is handed out only while an editor runs: open for the module's life, it would otherwise
// let a closed commitment cap the cards of an obligation.
TEST_F(CommitmentAnalyticsTest, TheTreeIsHandedOutOnlyWhileAnEditorRuns) {
    struct Case {
        const char* name;
        uint8_t running;
        uint8_t treeOpen;
        bool answered;
    };
    const Case cases[] = {
        {"an editor with its tree", 1, 1, true},
        {"the tree without an editor", 0, 1, false},
        {"an editor whose tree is closed", 1, 0, false},
        {"neither", 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Call<sr::f_CardTree_>(c.treeOpen);
        Call<sr::f_Run_>()->editorOpen = c.running;
        EXPECT_EQ(Call<sr::f_CardDataSet_>(), c.answered ? State().tree : nullptr);
        Call<sr::f_Run_>()->editorOpen = 0;
    }
}

}  // namespace
}  // namespace velta::test
