// BenchAnalyticCards: the analytic-card engine over the host's item tables.
#include <memory>
#include <string>

#include "bench_analytic_cards_exports.h"
#include "card_engine.h"
#include "velta/module.h"
#include "velta/tables.h"
#include "xanl_cache_table.h"

// Offers the analytic-card engine as three calls over one shared engine and one shared set of
// asked ids. Clear drops the engine and the cached rows and refills the id set, Open builds a new
// engine and loads it, and Search counts matches in it. Search needs an earlier Open, and Open by
// number takes its ids from the last Clear.
VELTA_MODULE_RECORD("BenchAnalyticCards", "BENCH ANALYTIC CARDS", "BAC", Direct)

namespace {

namespace bench_analytic_cards = velta::decl::bench_analytic_cards;
namespace cards = velta::budget::analytic_cards;

constexpr int32_t kByName = 0;

std::unique_ptr<cards::CAnlCrdSimply> g_engine;
cards::IdSet g_asked;

int32_t Clear(int64_t first, int64_t last) {
    g_engine.reset();
    cards::ResetAnlCache(0);
    if (!cards::OpenXAnlCache()) return 0;
    velta::rt::XDeleteAll(&cards::g_xAnlCacheTable);
    g_asked.clear();
    // Both ends count: 5 to 7 asks for 5, 6 and 7, and a first above last leaves the set empty.
    for (int64_t id = first; id <= last; ++id) g_asked.insert(static_cast<uint64_t>(id));
    return 1;
}

int64_t Open(int32_t card, int32_t byNumber) {
    g_engine = std::make_unique<cards::CAnlCrdSimply>(static_cast<uint16_t>(card), 1, 1);
    // LoadLevel gets a copy, so g_asked stays as Clear left it for the next Open.
    cards::IdSet asked = g_asked;
    if (!g_engine->LoadLevel(byNumber != 0 ? &asked : nullptr)) return 0;
    int64_t items = 0;
    for (const auto& [level, loaded] : g_engine->LevelInfo()) items += static_cast<int64_t>(loaded.size());
    return items;
}

int64_t Search(const char* pattern) {
    // -1 means no search ran, while 0 means nothing matched.
    if (!g_engine || pattern == nullptr) return -1;
    std::string text = pattern;
    int64_t hits = 0;
    for (cards::TAnlHit hit = g_engine->FindFirst(text, kByName, 0, 0); hit.rcd != 0; hit = g_engine->FindNext(false))
        ++hits;
    return hits;
}

const velta::ExportEntry g_exports[] = {
    velta::ExportOf<bench_analytic_cards::f_AnlBenchClear_>(Clear),
    velta::ExportOf<bench_analytic_cards::f_AnlBenchOpen_>(Open),
    velta::ExportOf<bench_analytic_cards::f_AnlBenchSearch_>(Search),
    {},
};

}  // namespace

const velta::rt::ModuleFrame velta::rt::kModuleFrame = {.exports = g_exports};
