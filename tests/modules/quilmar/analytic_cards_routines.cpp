#include "analytic_cards_routines.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "card_engine.h"
#include "open_card.h"
#include "velta/tables.h"
#include "xanl_cache_table.h"

namespace velta::test_quilmar {
namespace {

namespace cards = budget::analytic_cards;
namespace exports = decl::test_quilmar_analytic_cards;

std::unique_ptr<cards::CAnlCrdSimply> g_engines[2];

cards::CAnlCrdSimply* Engine(int32_t slot) { return slot == 0 || slot == 1 ? g_engines[slot].get() : nullptr; }

void Copy(char* out, int32_t width, const std::string& text) {
    if (out != nullptr && width > 0) std::snprintf(out, static_cast<size_t>(width), "%s", text.c_str());
}

std::optional<cards::IdSet> SetOf(const uint64_t* ids, int32_t count) {
    if (count < 0) return std::nullopt;
    return cards::IdSet(ids, ids + count);
}

int32_t NewEngine(int32_t slot, uint16_t card) {
    if (slot != 0 && slot != 1) return 0;
    cards::SetWaiter([](std::chrono::milliseconds) {});
    g_engines[slot].reset();
    g_engines[slot] = std::make_unique<cards::CAnlCrdSimply>(card, 1, 1);
    return 1;
}

int32_t LoadCard(int32_t slot, uint16_t card, int32_t reload) {
    cards::CAnlCrdSimply* engine = Engine(slot);
    return engine != nullptr && engine->LoadCard(card, reload != 0) ? 1 : 0;
}

int32_t LoadLevel(int32_t slot, const uint64_t* ids, int32_t count, char* error, int32_t width) {
    cards::CAnlCrdSimply* engine = Engine(slot);
    if (engine == nullptr) return 0;
    std::optional<cards::IdSet> set = SetOf(ids, count);
    try {
        return engine->LoadLevel(set ? &*set : nullptr) ? 1 : 0;
    } catch (const cards::CAnlEngineException& failure) {
        Copy(error, width, failure.Text());
        return -1;
    }
}

int32_t SwitchCard(int32_t slot, uint16_t card, const uint64_t* ids, int32_t count) {
    cards::CAnlCrdSimply* engine = Engine(slot);
    if (engine == nullptr) return 0;
    std::optional<cards::IdSet> set = SetOf(ids, count);
    return engine->SwitchCard(card, set ? &*set : nullptr) ? 1 : 0;
}

int32_t View(int32_t slot, exports::EngineView* view) {
    const cards::CAnlCrdSimply* engine = Engine(slot);
    if (engine == nullptr || view == nullptr) return 0;
    *view = exports::EngineView{};
    view->card = engine->CurrentCard();
    view->numLvl = engine->NumLevels();
    view->reloadPending = engine->ReloadPending() ? 1 : 0;
    view->stopSignalled = engine->StopSignalled() ? 1 : 0;
    view->receivers = static_cast<int32_t>(engine->Receivers().size());
    Copy(view->name, sizeof view->name, engine->CardName());
    return 1;
}

int32_t LevelItems(uint16_t card, uint8_t level, uint64_t* out, int32_t capacity) {
    const cards::LevelMap& levels = cards::XAnlLvlTable_Find(card).levels;
    const auto found = levels.find(level);
    if (found == levels.end()) return 0;
    std::vector<uint64_t> numbers;
    for (const auto& entry : found->second) numbers.push_back(entry.first);
    std::sort(numbers.begin(), numbers.end());
    std::copy_n(numbers.begin(), std::min<size_t>(numbers.size(), static_cast<size_t>(std::max(capacity, 0))), out);
    return static_cast<int32_t>(numbers.size());
}

std::vector<std::string> CodesOf(const char* codes) {
    std::vector<std::string> list;
    std::istringstream stream(codes);
    for (std::string code; std::getline(stream, code, '|');) list.push_back(code);
    return list;
}

int32_t Numbers(const std::vector<cards::TXAnlItem>& items, uint64_t* out, int32_t capacity) {
    for (size_t i = 0; i < items.size() && i < static_cast<size_t>(std::max(capacity, 0)); ++i) out[i] = items[i].rcd;
    return static_cast<int32_t>(items.size());
}

int64_t FindByCodes(int32_t slot, const char* codes, int32_t mode) {
    cards::CAnlCrdSimply* engine = Engine(slot);
    if (engine == nullptr || codes == nullptr) return 0;
    std::vector<cards::TAnlPathEntry> path;
    for (std::string& code : CodesOf(codes)) path.push_back({std::move(code)});
    return static_cast<int64_t>(engine->FindByCodes(path, mode));
}

int32_t BuildTree(int32_t slot, const char* codes, uint64_t* out, int32_t capacity) {
    cards::CAnlCrdSimply* engine = Engine(slot);
    if (engine == nullptr) return -1;
    cards::TXAnlTreeList list;
    if (codes != nullptr) list.codes = CodesOf(codes);
    const size_t count = engine->BuildTree(list);
    if (count != list.items.size() || list.card != engine->CurrentCard() || list.numLvl != engine->NumLevels())
        return -1;
    return Numbers(list.items, out, capacity);
}

int32_t BuildNodes(int32_t slot, const char* codes) {
    cards::CAnlCrdSimply* engine = Engine(slot);
    if (engine == nullptr) return 0;
    const std::vector<std::string> list = codes != nullptr ? CodesOf(codes) : std::vector<std::string>{};
    return engine->BuildNodes(codes != nullptr ? &list : nullptr) ? 1 : 0;
}

int32_t CollectChildren(int32_t slot, uint64_t rcd, int32_t mode, uint64_t* out, int32_t capacity) {
    cards::CAnlCrdSimply* engine = Engine(slot);
    if (engine == nullptr) return -1;
    std::vector<cards::TXAnlItem> items;
    if (!engine->CollectChildren(items, rcd, mode)) return -1;
    return Numbers(items, out, capacity);
}

int32_t BuildCodeIndex(int32_t slot, const char* codes) {
    cards::CAnlCrdSimply* engine = Engine(slot);
    if (engine == nullptr) return 0;
    const std::vector<std::string> list = codes != nullptr ? CodesOf(codes) : std::vector<std::string>{};
    return engine->BuildCodeIndex(codes != nullptr ? &list : nullptr) ? 1 : 0;
}

int32_t CodeIndex(uint16_t card, uint8_t level, uint64_t* keys, uint64_t* rcds, int32_t capacity) {
    const cards::CodeIndex& index = cards::XAnlLvlTable_Find(card).codeIndex;
    const auto found = index.find(level);
    if (found == index.end()) return 0;
    const std::map<uint64_t, uint64_t> sorted(found->second.begin(), found->second.end());
    int32_t written = 0;
    for (const auto& [key, rcd] : sorted) {
        if (written >= capacity) break;
        keys[written] = key;
        rcds[written++] = rcd;
    }
    return static_cast<int32_t>(sorted.size());
}

int32_t Delete(int32_t slot, uint64_t rcd, uint8_t level) {
    cards::CAnlCrdSimply* engine = Engine(slot);
    if (engine == nullptr) return 0;
    engine->Delete(rcd, level);
    return 1;
}

int64_t PathText(int32_t slot, uint64_t rcd, char* text, int32_t width) {
    cards::CAnlCrdSimply* engine = Engine(slot);
    if (engine == nullptr) return -1;
    std::string path;
    const uint64_t answer = engine->PathText(path, rcd, 2);
    Copy(text, width, path);
    return static_cast<int64_t>(answer);
}

int64_t FindAncestor(int32_t slot, uint64_t rcd, uint8_t level) {
    cards::CAnlCrdSimply* engine = Engine(slot);
    return engine == nullptr ? -1 : static_cast<int64_t>(engine->FindAncestor(rcd, level).rcd);
}

int32_t CacheRow(int64_t rcd, char* code, char* name, int32_t width) {
    if (!cards::OpenXAnlCache()) return 0;
    rt::XSelectIndex(&cards::g_xAnlCacheTable, cards::kByRcd);
    cards::g_xAnlCache.rcd = rcd;
    if (rt::XGetKey(&cards::g_xAnlCacheTable, __FILE_NAME__, __LINE__) == 0) return 0;
    Copy(code, width, cards::g_xAnlCache.cd);
    Copy(name, width, cards::g_xAnlCache.nm);
    return 1;
}

int32_t ItemTexts(uint16_t card, uint8_t level, uint64_t rcd, char* code, char* name, int32_t width) {
    const cards::LevelMap& levels = cards::XAnlLvlTable_Find(card).levels;
    const auto found = levels.find(level);
    if (found == levels.end() || !found->second.contains(rcd)) return 0;
    const cards::TXAnlItem& item = found->second.at(rcd);
    Copy(code, width, cards::XAnlKey_LookupRec(item, 0));
    Copy(name, width, cards::XAnlKey_LookupText(item, 0));
    return 1;
}

int32_t ResetCache(uint16_t card) {
    cards::ResetAnlCache(card);
    return 1;
}

int32_t OpenCard(uint16_t card, uint8_t* levels, const uint64_t* ids, int32_t count) {
    std::optional<cards::IdSet> set = SetOf(ids, count);
    return cards::OpenAnlCard(card, levels, set ? &*set : nullptr);
}

int32_t CacheIndex(int32_t index) {
    if (!cards::OpenXAnlCache()) return -1;
    if (index > 0) rt::XSelectIndex(&cards::g_xAnlCacheTable, static_cast<uint32_t>(index));
    return static_cast<int32_t>(rt::XCurIndex(&cards::g_xAnlCacheTable));
}

int32_t RestoreStatement(int32_t prepare) {
    if (prepare == 1) cards::PrepareXAnlUpdate();
    return cards::XAnlUpdatePrepared() ? 1 : 0;
}

int64_t InsertCrt(int32_t slot, const char* path, int32_t* status, char* out, int32_t width) {
    cards::CAnlCrdSimply* engine = Engine(slot);
    if (engine == nullptr || path == nullptr) return -1;
    cards::TXAnlPath entries;
    uint8_t level = 0;
    for (const std::string& text : CodesOf(path)) {
        cards::TXAnlPathEntry& entry = entries[++level];
        std::istringstream fields(text);
        char slash = 0;
        fields >> entry.rcd >> slash >> entry.reference >> slash;
        std::getline(fields, entry.code);
    }
    const uint64_t answer = engine->InsertCrt(entries, status);
    std::string written;
    for (const auto& [number, entry] : entries)
        written += (written.empty() ? "" : "|") + std::to_string(entry.rcd) + "/" + std::to_string(entry.reference) +
                   "/" + entry.code + "/" + entry.name;
    Copy(out, width, written);
    return static_cast<int64_t>(answer);
}

int32_t MarkPending(uint16_t card, uint8_t level, uint64_t rcd) {
    cards::LevelMap& levels = cards::XAnlLvlTable_Find(card).levels;
    const auto found = levels.find(level);
    if (found == levels.end() || !found->second.contains(rcd)) return 0;
    found->second.at(rcd).pendingDeletion = 1;
    return 1;
}

}  // namespace

std::array<ExportEntry, kAnalyticCardsExportCount> AnalyticCardsExports() {
    return {
        ExportOf<exports::f_AnlEngine_>(NewEngine),
        ExportOf<exports::f_AnlLoadCard_>(LoadCard),
        ExportOf<exports::f_AnlLoadLevel_>(LoadLevel),
        ExportOf<exports::f_AnlSwitchCard_>(SwitchCard),
        ExportOf<exports::f_AnlView_>(View),
        ExportOf<exports::f_AnlLevelItems_>(LevelItems),
        ExportOf<exports::f_AnlFindByCodes_>(FindByCodes),
        ExportOf<exports::f_AnlCacheRow_>(CacheRow),
        ExportOf<exports::f_AnlItemTexts_>(ItemTexts),
        ExportOf<exports::f_AnlResetCache_>(ResetCache),
        ExportOf<exports::f_AnlOpenCard_>(OpenCard),
        ExportOf<exports::f_AnlRestoreStatement_>(RestoreStatement),
        ExportOf<exports::f_AnlCacheIndex_>(CacheIndex),
        ExportOf<exports::f_AnlBuildTree_>(BuildTree),
        ExportOf<exports::f_AnlBuildNodes_>(BuildNodes),
        ExportOf<exports::f_AnlCollectChildren_>(CollectChildren),
        ExportOf<exports::f_AnlBuildCodeIndex_>(BuildCodeIndex),
        ExportOf<exports::f_AnlCodeIndex_>(CodeIndex),
        ExportOf<exports::f_AnlDelete_>(Delete),
        ExportOf<exports::f_AnlPathText_>(PathText),
        ExportOf<exports::f_AnlFindAncestor_>(FindAncestor),
        ExportOf<exports::f_AnlInsertCrt_>(InsertCrt),
        ExportOf<exports::f_AnlMarkPending_>(MarkPending),
    };
}

}  // namespace velta::test_quilmar
