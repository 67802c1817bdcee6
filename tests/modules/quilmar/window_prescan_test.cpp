// The full-budget window's prescan over a hand-built tree: its threads sum the stored rows into the
// window's own data model, the total line under the model's lock, while the window's thread waits
// and, when the walk outlasts the first wait, shows its indicator. The tsan preset runs it under
// ThreadSanitizer.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "full_bdj.h"
#include "level_builder.h"
#include "prescan.h"
#include "tree_keys.h"

namespace velta::budget {
namespace {

constexpr uint32_t kFunds = 12;
constexpr uint32_t kArticles = 40;
constexpr uint32_t kFirstArticle = 100;
constexpr uint16_t kApril = 9000;

// Adds one level whose rows have the consecutive ids from `first` on, each named by its id: 100
// and 40 give 100 to 139.
void AddLevel(FT::CFullTree& tree, uint32_t first, uint32_t count) {
    LevelRecords records;
    for (uint32_t id = first; id < first + count; ++id)
        AddLevelRowToTree({1, id, 0, 0, std::to_string(id), ""}, records);
    ASSERT_TRUE(tree.AddLevel(BuildLevel(records, false)));
}

uint32_t FundKey(uint32_t fund) { return AncestryKey(0, {fund}); }
// A line's key is built on its fund's key, so the same article has a key of its own under each
// fund.
uint32_t LineKey(uint32_t fund, uint32_t article) { return AncestryKey(FundKey(fund), {article}); }
// Articles stay below 1000, so no two lines share an amount and a sum put on the wrong line shows:
// fund 3 with article 105 gives 3105.
int64_t Amount(uint32_t fund, uint32_t article) { return fund * 1000 + article; }

TEST(BudgetWindowPrescan, ItsThreadsSumTheStoredRowsIntoTheWindowsModel) {
    struct Case {
        const char* what;
        bool heldUntilTheIndicatorShows;
    };
    for (const Case c : {Case{"quick", false}, Case{"held until the indicator shows", true}}) {
        SCOPED_TRACE(c.what);
        CFullBdj window(0, 0, "FIN\\wSelvanCObj");
        AddLevel(window.Tree(), 1, kFunds);
        AddLevel(window.Tree(), kFirstArticle, kArticles);
        ASSERT_TRUE(window.Tree().OpenRoot());
        // The columns are registered before the prescan; the numbers answered here are what the
        // sums are read by afterwards.
        const uint32_t balance = window.Data().RegisterColumn(kEmptyDate, kColumnBalance);
        const uint32_t plan = window.Data().RegisterColumn(kApril, kColumnPlan);

        // Atomic because the indicator callback sets it while a worker may be spinning on it in
        // another thread.
        std::atomic<bool> indicatorShown{false};
        PrescanSettings& settings = window.PrescanOptions();
        settings.poll = std::chrono::milliseconds(0);
        settings.firstWait = std::chrono::milliseconds(c.heldUntilTheIndicatorShows ? 1 : 0);
        if (c.heldUntilTheIndicatorShows) {
            settings.showWaitIndicator = [&indicatorShown] { indicatorShown.store(true); };
            // Holds the worker until the indicator has shown, so the walk outlasts the 1 ms first
            // wait however fast the machine is. Without the indicator the walk would not end.
            window.PrescanHookPoints().workerAppends = [&indicatorShown] {
                while (!indicatorShown.load()) std::this_thread::yield();
            };
        }

        // Only article lines get rows, two for each of the 480 lines; no row is given for a fund
        // or for the total, so those sums have to come from the walk.
        RowSums rows;
        int64_t total = 0;
        for (uint32_t fund = 1; fund <= kFunds; ++fund)
            for (uint32_t article = kFirstArticle; article < kFirstArticle + kArticles; ++article) {
                const auto line = static_cast<int32_t>(LineKey(fund, article));
                rows[{line, kEmptyDate, kColumnBalance}] = Amount(fund, article);
                rows[{line, kApril, kColumnPlan}] = 2 * Amount(fund, article);
                total += Amount(fund, article);
            }
        ASSERT_TRUE(window.PrescanThreaded(rows, 2));

        EXPECT_EQ(indicatorShown.load(), c.heldUntilTheIndicatorShows);
        TBdjData& data = window.Data();
        for (uint32_t fund = 1; fund <= kFunds; ++fund) {
            int64_t fundSum = 0;
            for (uint32_t article = kFirstArticle; article < kFirstArticle + kArticles; ++article) {
                // The plan amounts are twice the balance ones, so columns that were mixed up would
                // fail here.
                ASSERT_EQ(data.GetSum1(balance, LineKey(fund, article)), Amount(fund, article));
                ASSERT_EQ(data.GetSum1(plan, LineKey(fund, article)), 2 * Amount(fund, article));
                ASSERT_TRUE(data.HasKey(LineKey(fund, article)));
                fundSum += Amount(fund, article);
            }
            // Fund 1, for example, has to come to 40 * 1000 + 4780 = 44780, where 4780 is the sum
            // of the article ids 100 to 139.
            EXPECT_EQ(data.GetSum1(balance, FundKey(fund)), fundSum);
        }
        // The threads share this total, so an addition lost between them would leave it below
        // 3177360 though each line were right.
        EXPECT_EQ(data.GetSum2(balance, 0), total);
        EXPECT_EQ(data.GetSum2(plan, 0), 2 * total);
    }
}

}  // namespace
}  // namespace velta::budget
