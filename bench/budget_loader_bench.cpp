// The budget module's data loader (LoadAll after its cache's check, inside one call into a module) on
// a synthetic budget of three levels and 10^4 items with a year of 10^4, 10^5 and 10^6 postings, beside raw SQLite
// reading the same postings and item chains into plain structs with statements prepared once on the same connection.
// Prints the median times and the median of the pairs' ratios loader/raw as the case "cache-loader".
#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench_budget_loader_exports.h"
#include "budget_bench.h"

namespace velta::bench {
namespace {

namespace bench_budget_loader = decl::bench_budget_loader;

// Three levels, 10^4 items, no plan, `postings` over the year.
fixtures::BudgetFixtureShape LoaderShape(int64_t postings) {
    fixtures::BudgetFixtureShape shape;
    shape.levels = {{fixtures::kKindFund, 10, 1}, {fixtures::kKindKekv, 20, 1}, {1001, 50, 1}};
    shape.horizon = 104;
    shape.columnPeriod = 101;
    shape.start = values::MakeDate(1, 1, 2026);
    shape.planShare = 0;
    shape.postings = postings;
    shape.foreignShare = 0.1;
    shape.bothSidesShare = 0.2;
    return shape;
}

struct Posting {
    int64_t debit, credit, debitItem, creditItem, currency;
    double rate, sum;
    std::string date;
    int64_t bookmark;
};
struct Item {
    int64_t level, owner, element;
};

// The postings of the budget's year on its scheme accounts, and the items they name with their
// ancestors, each read once.
class ThroughSqlite {
public:
    explicit ThroughSqlite(sqlite3* db) : db_(db) {
        postings_ = PreparePersistent(
            db_,
            "SELECT Prw_Dt, Prw_Kt, Prw_RcdCrdDt, Prw_RcdCrdKt, Prw_Val, Prw_ValCur, Prw_Sm, Srd_Dat, bookmark FROM "
            "SrdPrw WHERE Srd_Stt = 0 AND Srd_Dat BETWEEN '2026-01-01' AND '2026-12-31' AND (Prw_Dt = 945 OR Prw_Kt = "
            "946)");
        item_ = PreparePersistent(db_, "SELECT XAnl_Lvl, XANL_OWN, XAnl_RcdR FROM XANL WHERE XANL_RCD = ?1");
    }
    ~ThroughSqlite() {
        sqlite3_finalize(postings_);
        sqlite3_finalize(item_);
    }
    ThroughSqlite(const ThroughSqlite&) = delete;
    ThroughSqlite& operator=(const ThroughSqlite&) = delete;

    size_t Read() {
        std::vector<Posting> postings;
        std::set<int64_t> named;
        while (sqlite3_step(postings_) == SQLITE_ROW) {
            const auto text = reinterpret_cast<const char*>(sqlite3_column_text(postings_, 7));
            postings.push_back({sqlite3_column_int64(postings_, 0), sqlite3_column_int64(postings_, 1),
                                sqlite3_column_int64(postings_, 2), sqlite3_column_int64(postings_, 3),
                                sqlite3_column_int64(postings_, 4), sqlite3_column_double(postings_, 5),
                                sqlite3_column_double(postings_, 6), text != nullptr ? text : "",
                                sqlite3_column_int64(postings_, 8)});
            if (postings.back().debit == 945) named.insert(postings.back().debitItem);
            if (postings.back().credit == 946) named.insert(postings.back().creditItem);
        }
        sqlite3_reset(postings_);
        std::map<int64_t, Item> items;
        for (int64_t id : named)
            while (id != 0 && !items.contains(id)) {
                sqlite3_bind_int64(item_, 1, id);
                if (sqlite3_step(item_) != SQLITE_ROW) {
                    sqlite3_reset(item_);
                    break;
                }
                const Item item{sqlite3_column_int64(item_, 0), sqlite3_column_int64(item_, 1),
                                sqlite3_column_int64(item_, 2)};
                sqlite3_reset(item_);
                items[id] = item;
                id = item.owner;
            }
        return postings.size() + items.size();
    }

private:
    sqlite3* db_;
    sqlite3_stmt* postings_ = nullptr;
    sqlite3_stmt* item_ = nullptr;
};

}  // namespace
}  // namespace velta::bench

int main(int argc, char** argv) {
    using namespace velta::bench;
    const auto sizes = SizesFromArguments(argc, argv, true);
    if (!sizes) return 2;
    try {
        PrintHeader("loader ms");
        for (const int64_t postings : *sizes) {
            BudgetWorld world("velta-lbench", "BenchBudgetLoader", LoaderShape(postings));
            auto* load = Procedure<bench_budget_loader::f_LoadBudget_>(*world.host);
            int64_t facts = 0;
            int64_t total = 0;
            const Side loader = InModuleSide(*world.host, nullptr, [&] {
                Expect(load(world.budget.budget, &facts, &total) == 1, "the loader failed");
            });
            loader.run();
            int64_t expected = 0;
            int64_t entries = 0;
            for (const auto& [key, sum] : world.budget.facts) expected += sum;
            for (const auto& [key, sum] : world.budget.facts) entries += sum != 0 ? 1 : 0;
            Expect(total == expected && facts >= entries, "the loader's facts differ from the fixture's");
            ThroughSqlite raw(world.connection->Handle());
            Expect(raw.Read() > 0, "the raw reads read nothing");
            PrintResult("cache-loader", postings, "holds",
                        RunPairs(loader, {nullptr, [&] { raw.Read(); }}, kBudgetPairs));
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
