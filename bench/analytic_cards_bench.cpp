// The analytic-card engine on cards of 10^4 and 10^5 items on three levels (--large adds 10^6):
// "load_card" the whole card and "load_by_id" every deepest item with its ancestors, beside the same
// statements' rows kept in a table of the cache's definition through raw SQLite; "search" FindFirst
// and FindNext to the end with a case-insensitive pattern that hits about 1 % of the names, beside a
// straightforward loop over a vector of the same names with the same word rule and letter folding.
// Prints per case the median times and the median of the pairs' ratios.
#include <sqlite3.h>

#include <cstdio>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "bench_analytic_cards_exports.h"
#include "bench_host.h"
#include "bench_options.h"
#include "core/module_call.h"
#include "id_batches.h"
#include "paired_runs.h"
#include "raw_sqlite.h"
#include "storage/schema_files.h"
#include "velta/abi/letter_case.h"

namespace velta::bench {
namespace {

namespace bench_analytic_cards = decl::bench_analytic_cards;

constexpr int kPairs = 5;
// A load of 10^6 items takes minutes a side: one timed pair after the untimed one.
constexpr int kLargeLoadPairs = 1;
constexpr int64_t kLargeCard = 1'000'000;
constexpr int kCard = 5;
constexpr int64_t kTopItems = 100;
constexpr int64_t kMiddleItems = 1000;
constexpr int64_t kCardCacheKib = 1 << 20;
// Names "Договір RRNNNNNN", RR the item's number modulo 100 and NNNNNN the rest: no two items share a
// name, the names go into the name indexes in the same pattern at every size, and the pattern below
// keeps the items of RR 01, 1 % of them.
constexpr char kPattern[] = "договір 01*";

// A card of three levels whose deepest items bring the count to `items`. The card is one
// transaction, written with a page cache that holds it: with the default one its pages went into the
// write-ahead log again and again, and each read of a page searched a longer log (minutes at 10^6).
std::vector<std::string> WriteCard(sqlite3* db, int64_t items) {
    const int64_t formerCache = QueryInteger(db, "PRAGMA main.cache_size");
    RunSql(db, "PRAGMA main.cache_size=" + std::to_string(-kCardCacheKib));
    RunSql(db,
           "INSERT INTO AnlCard (AnlCrd_Rcd, AnlCrd_Nm, AnlCrd_NumLvl) VALUES (5, 'Картка', 3);"
           "INSERT INTO AnlCrdRcv (AnlCrdR_Crd, AnlCrdR_Nmr, AnlCrdR_Type, AnlCrdR_Nm) VALUES (5, 1, 10, 'Фонд'),"
           " (5, 2, 20, 'Стаття'), (5, 3, 30, 'Договір'); BEGIN");
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO XANL (XAnl_Rcd, XAnl_CdCrd, XAnl_Lvl, XAnl_Own, XAnl_Cd, XAnl_RcdR, XAnl_Nm) "
                       "VALUES (?1, 5, ?2, ?3, ?4, ?1, ?5)",
                       -1, &insert, nullptr);
    std::vector<std::string> names;
    for (int64_t n = 0; n < items; ++n) {
        const int level = n < kTopItems ? 1 : n < kTopItems + kMiddleItems ? 2 : 3;
        const int64_t owner = level == 1 ? 0 : level == 2 ? 1 + n % kTopItems : 1 + kTopItems + n % kMiddleItems;
        char name[48];
        std::snprintf(name, sizeof name, "Договір %02lld%06lld", static_cast<long long>(n % 100),
                      static_cast<long long>(n / 100));
        const std::string code = std::to_string(n);
        sqlite3_bind_int64(insert, 1, n + 1);
        sqlite3_bind_int(insert, 2, level);
        sqlite3_bind_int64(insert, 3, owner);
        sqlite3_bind_text(insert, 4, code.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 5, name, -1, SQLITE_TRANSIENT);
        if (sqlite3_step(insert) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db));
        sqlite3_reset(insert);
        names.emplace_back(name);
    }
    sqlite3_finalize(insert);
    RunSql(db, "COMMIT; PRAGMA main.cache_size=" + std::to_string(formerCache));
    return names;
}

// The whole card's statement as the module keeps it ("pXAnlCashe").
constexpr char kWholeCard[] =
    "select XAnl_Rcd,XAnl_CdCrd,XAnl_Lvl,XAnl_Own,XAnl_Cd,XAnl_RcdR,XAnl_Nm,XAnl_Del from XAnl where XAnl_CdCrd = "
    ":XAnl_CdCrd AND (:ShowLogDel = 1 OR XAnl_Del = 0) order by XAnl_Lvl";
// The host's server kind, whose batches hold at most 4999 numbers.
constexpr uint32_t kServerKind = 1;

// The non-unique indexes of the raw side's table.
constexpr char kDuplicateIndexes[] =
    "CREATE INDEX RawCache2 ON RawCache (XAnl_CdCrd, XAnl_Cd);"
    "CREATE INDEX RawCache3 ON RawCache (XAnl_CdCrd, XAnl_Nm);"
    "CREATE INDEX RawCache4 ON RawCache (XAnl_CdCrd, XAnl_Lvl, XAnl_Cd);"
    "CREATE INDEX RawCache5 ON RawCache (XAnl_CdCrd, XAnl_Lvl, XAnl_Nm);"
    "CREATE INDEX RawCache6 ON RawCache (XAnl_CdCrd, XAnl_Lvl, XAnl_RcdR)";
constexpr char kDropDuplicateIndexes[] =
    "DROP INDEX RawCache2; DROP INDEX RawCache3; DROP INDEX RawCache4; DROP INDEX RawCache5; DROP INDEX RawCache6";

// The loaders' work through SQLite: a statement's rows each looked up by number in a table of
// XAnlCashe's definition (its texts in the host's collation, as the host stores them) and inserted
// when missing, updated when there, in one transaction. As the host does with a temporary table,
// the table loses its non-unique indexes when it is emptied, and the load builds them before it
// commits.
class RawLoader {
public:
    explicit RawLoader(sqlite3* db) : db_(db) {
        RunSql(db,
               "CREATE TEMP TABLE RawCache (XAnl_Rcd INTEGER, XAnl_CdCrd INTEGER, XAnl_Lvl INTEGER, XAnl_Own "
               "INTEGER, XAnl_Cd TEXT COLLATE VNOCASE, XAnl_RcdR INTEGER, XAnl_Nm TEXT COLLATE VNOCASE, "
               "XAnl_NmOrig TEXT COLLATE VNOCASE, XAnl_Del INTEGER, XAnl_ShowTree INTEGER);"
               "CREATE UNIQUE INDEX RawCache1 ON RawCache (XAnl_Rcd)");
        find_ = Prepare("SELECT rowid FROM RawCache WHERE XAnl_Rcd = ?1");
        insert_ = Prepare("INSERT INTO RawCache VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?7, ?8, 0)");
        update_ = Prepare(
            "UPDATE RawCache SET XAnl_CdCrd = ?2, XAnl_Lvl = ?3, XAnl_Own = ?4, XAnl_Cd = ?5, "
            "XAnl_RcdR = ?6, XAnl_Nm = ?7, XAnl_NmOrig = ?7, XAnl_Del = ?8 WHERE rowid = ?9");
    }
    ~RawLoader() {
        for (sqlite3_stmt* statement : {find_, insert_, update_}) sqlite3_finalize(statement);
    }
    RawLoader(const RawLoader&) = delete;
    RawLoader& operator=(const RawLoader&) = delete;

    void Clear() {
        RunSql(db_, "DELETE FROM RawCache");
        if (indexed_) RunSql(db_, kDropDuplicateIndexes);
        indexed_ = false;
    }
    int64_t Count() { return QueryInteger(db_, "SELECT count(*) FROM RawCache"); }
    int64_t WholeCard() {
        RunSql(db_, "BEGIN");
        sqlite3_stmt* rows = Prepare(kWholeCard);
        sqlite3_bind_int(rows, 1, kCard);
        sqlite3_bind_int(rows, 2, 1);
        const int64_t kept = Keep(rows);
        Commit();
        return kept;
    }
    int64_t ByNumber(const std::set<uint64_t>& ids) {
        RunSql(db_, "BEGIN");
        int64_t kept = 0;
        for (const velta::budget::analytic_cards::TXAnlIdList& batch :
             velta::budget::analytic_cards::IdBatches(ids, kServerKind))
            kept += Keep(Prepare(velta::budget::analytic_cards::AncestorStatement(3, batch.text).c_str()));
        Commit();
        return kept;
    }

private:
    void Commit() {
        if (!indexed_) RunSql(db_, kDuplicateIndexes);
        indexed_ = true;
        RunSql(db_, "COMMIT");
    }
    sqlite3_stmt* Prepare(const char* text) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db_, text, -1, &statement, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db_));
        return statement;
    }
    // Every row of the statement into the table; the statement is finalized.
    int64_t Keep(sqlite3_stmt* rows) {
        int64_t kept = 0;
        while (sqlite3_step(rows) == SQLITE_ROW) {
            sqlite3_bind_int64(find_, 1, sqlite3_column_int64(rows, 0));
            const bool found = sqlite3_step(find_) == SQLITE_ROW;
            const int64_t rowid = found ? sqlite3_column_int64(find_, 0) : 0;
            sqlite3_reset(find_);
            sqlite3_stmt* write = found ? update_ : insert_;
            for (int column = 0; column < 8; ++column)
                sqlite3_bind_value(write, column + 1, sqlite3_column_value(rows, column));
            if (found) sqlite3_bind_int64(write, 9, rowid);
            if (sqlite3_step(write) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db_));
            sqlite3_reset(write);
            ++kept;
        }
        sqlite3_finalize(rows);
        return kept;
    }

    sqlite3* db_;
    bool indexed_ = false;
    sqlite3_stmt* find_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
    sqlite3_stmt* update_ = nullptr;
};

// The word rule: the text without leading blanks begins with the first word, each further word
// follows the one before; both sides folded to capitals.
std::vector<std::string> Words(std::string pattern) {
    std::vector<std::string> words;
    size_t start = 0;
    for (size_t star = pattern.find('*'); star != std::string::npos; star = pattern.find('*', start)) {
        words.push_back(letters::UpperText(pattern.substr(start, star - start)));
        start = star + 1;
    }
    words.push_back(letters::UpperText(pattern.substr(start)));
    return words;
}

int64_t LoopSearch(const std::vector<std::string>& names, const std::vector<std::string>& words) {
    int64_t hits = 0;
    for (const std::string& name : names) {
        const size_t first = name.find_first_not_of(' ');
        if (first == std::string::npos) continue;
        const std::string text = letters::UpperText(std::string_view(name).substr(first));
        size_t pos = 0;
        bool matches = true;
        for (size_t i = 0; i < words.size() && matches; ++i) {
            const size_t found =
                i == 0 ? (text.starts_with(words[i]) ? 0 : std::string::npos) : text.find(words[i], pos);
            matches = found != std::string::npos;
            pos = found + words[i].size();
        }
        hits += matches ? 1 : 0;
    }
    return hits;
}

}  // namespace
}  // namespace velta::bench

int main(int argc, char** argv) {
    using namespace velta::bench;
    const auto sizes = SizesFromArguments(argc, argv);
    if (!sizes) return 2;
    try {
        PrintHeader("engine ms");
        for (const int64_t items : *sizes) {
            BenchHost world("velta-acbench", "bench-modules");
            velta::storage::CreateSchemaTables(*world.connection, world.host->config().resourceDir / "schema");
            world.Load("BenchAnalyticCards");
            const std::vector<std::string> names = WriteCard(world.connection->Handle(), items);
            auto* clear = Procedure<bench_analytic_cards::f_AnlBenchClear_>(*world.host);
            auto* open = Procedure<bench_analytic_cards::f_AnlBenchOpen_>(*world.host);
            auto* search = Procedure<bench_analytic_cards::f_AnlBenchSearch_>(*world.host);
            const int64_t firstDeepest = kTopItems + kMiddleItems + 1;
            std::set<uint64_t> deepest;
            for (int64_t id = firstDeepest; id <= items; ++id) deepest.insert(static_cast<uint64_t>(id));
            RawLoader raw(world.connection->Handle());
            for (const int32_t byNumber : {0, 1}) {
                int64_t loaded = 0;
                const Side engineSide{[&] {
                                          velta::host::ModuleCall call(*world.host);
                                          clear(firstDeepest, items);
                                      },
                                      [&] {
                                          velta::host::ModuleCall call(*world.host);
                                          loaded = open(kCard, byNumber);
                                      }};
                const Side rawSide{[&] { raw.Clear(); },
                                   [&] { byNumber != 0 ? raw.ByNumber(deepest) : raw.WholeCard(); }};
                const PairResult result = RunPairs(engineSide, rawSide, items >= kLargeCard ? kLargeLoadPairs : kPairs);
                Expect(loaded == items && raw.Count() == items, "the engine and the raw load hold different items");
                PrintResult(byNumber != 0 ? "load_by_id" : "load_card", items, "empty", result);
            }
            {
                velta::host::ModuleCall call(*world.host);
                clear(0, -1);
                Expect(open(kCard, 0) == items, "the engine did not load the whole card");
            }
            const std::vector<std::string> words = Words(kPattern);
            const int64_t expected = LoopSearch(names, words);
            int64_t found = 0;
            const auto engine = [&] {
                velta::host::ModuleCall call(*world.host);
                found = search(kPattern);
            };
            engine();
            Expect(found == expected && expected > 0, "the engine's hits differ from the loop's");
            PrintResult("search", items, "loaded",
                        RunPairs({nullptr, engine}, {nullptr, [&] { LoopSearch(names, words); }}, kPairs));
        }
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "%s\n", failure.what());
        return 1;
    }
    return 0;
}
