/*
 * Adapts the analytic-card engine to procedures with plain C arguments, so that tests can drive it
 * across the module boundary. Most routines look up the engine in a slot, turn arrays and
 * '|'-joined texts into the engine's own types, call one method and copy the result into the
 * caller's buffers. An engine must first be put in the slot; without one a routine answers 0 or -1
 * and leaves the engine's work undone. Routines that take a card instead of a slot read or change
 * the module-wide level table directly. The table at the end binds each function to its declared
 * export.
 */
#include "analytic_cards_routines.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "card_engine.h"
#include "card_outline.h"
#include "level_search_dialog.h"
#include "open_card.h"
#include "pic_mask.h"
#include "velta/abi/letter_case.h"
#include "velta/abi/procs/kavune.h"
#include "velta/module.h"
#include "velta/proc.h"
#include "velta/query.h"
#include "velta/tables.h"
#include "xanl_cache_table.h"

namespace velta::test_quilmar {
namespace {

namespace cards = budget::analytic_cards;
namespace exports = decl::test_quilmar_analytic_cards;

// An engine whose usage check can be made to throw.
class TestEngine : public cards::CAnlCrdOutline {
public:
    using CAnlCrdOutline::CAnlCrdOutline;
    enum Hook : int32_t { kAsBuilt = 0, kThrowing = 1, kAskingAgain = 2 };
    int32_t hook = kAsBuilt;
    // Stays -1 until the asking-again hook has run, then holds 0 or 1. A new engine in the slot
    // starts again from -1.
    int32_t secondAnswer = -1;
    // With kAskingAgain the same key is requested while the outer request is still being checked,
    // on the same engine and with the hook still set. The normal check then runs as well, so the
    // outer request continues as usual after the nested answer is stored.
    int32_t CheckItemUsage(cards::TDeleteRequest& request) override {
        if (hook == kThrowing) throw std::runtime_error("usage check failed");
        if (hook == kAskingAgain) secondAnswer = RequestDelete({{request.level, request.rcd}}) ? 1 : 0;
        return CAnlCrdOutline::CheckItemUsage(request);
    }
};

// The slots own their engines, which live from one exported call to the next until NewEngine
// replaces them.
std::unique_ptr<TestEngine> g_engines[2];
constexpr uint32_t kOutlineControl = 0x9000001;

// Null both for a slot other than 0 or 1 and for a slot that has no engine yet, so callers need
// only one test.
TestEngine* Engine(int32_t slot) { return slot == 0 || slot == 1 ? g_engines[slot].get() : nullptr; }

// Cuts the text to width - 1 bytes and always ends it with a zero: width 4 keeps "abc" of
// "abcdef". A null buffer or a width of 0 or less is skipped, which lets ScenarioOpen pass no
// error buffer.
void Copy(char* out, int32_t width, const std::string& text) {
    if (out != nullptr && width > 0) std::snprintf(out, static_cast<size_t>(width), "%s", text.c_str());
}

// Keeps "no set" apart from "empty set": count -1 gives nullopt, which callers pass on as a null
// pointer, while count 0 gives a set without members. Repeated ids collapse into one.
std::optional<cards::IdSet> SetOf(const uint64_t* ids, int32_t count) {
    if (count < 0) return std::nullopt;
    return cards::IdSet(ids, ids + count);
}

int32_t NewEngine(int32_t slot, uint16_t card) {
    if (slot != 0 && slot != 1) return 0;
    // Set before the old engine is destroyed, so that waits during its destruction return at once
    // too.
    cards::SetWaiter([](std::chrono::milliseconds) {});
    // Destroys the old engine before the new one is built. Assignment alone would construct the
    // new engine first, and for a moment both would exist over the same shared tables.
    g_engines[slot].reset();
    g_engines[slot] = std::make_unique<TestEngine>(card, 1, 1);
    return 1;
}

// Answers 0 both for a slot without an engine and for a load the engine refuses.
int32_t LoadCard(int32_t slot, uint16_t card, int32_t reload) {
    cards::CAnlCrdSimply* engine = Engine(slot);
    return engine != nullptr && engine->LoadCard(card, reload != 0) ? 1 : 0;
}

int32_t LoadLevel(int32_t slot, const uint64_t* ids, int32_t count, char* error, int32_t width) {
    cards::CAnlCrdSimply* engine = Engine(slot);
    if (engine == nullptr) return 0;
    // The engine gets a pointer into this local, valid only until the routine returns.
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

// Reads the shared level table, not an engine, so it shows what either slot has loaded for the
// card. A level absent from the table answers 0.
int32_t LevelItems(uint16_t card, uint8_t level, uint64_t* out, int32_t capacity) {
    const cards::LevelMap& levels = cards::XAnlLvlTable_Find(card).levels;
    const auto found = levels.find(level);
    if (found == levels.end()) return 0;
    std::vector<uint64_t> numbers;
    for (const auto& entry : found->second) numbers.push_back(entry.first);
    // Sorted so that the output does not depend on the order in which the level's container yields
    // its items.
    std::sort(numbers.begin(), numbers.end());
    // Writes at most `capacity` numbers, none when it is negative, but the answer is the full
    // count: three items with capacity 2 write two numbers and answer 3.
    std::copy_n(numbers.begin(), std::min<size_t>(numbers.size(), static_cast<size_t>(std::max(capacity, 0))), out);
    return static_cast<int32_t>(numbers.size());
}

// An empty code between separators is kept, but one after the last separator is not: "A||x" gives
// "A", "", "x", while "A|" gives only "A". An empty text gives an empty list. The pointer must not
// be null, so callers test it first.
std::vector<std::string> CodesOf(const char* codes) {
    std::vector<std::string> list;
    std::istringstream stream(codes);
    for (std::string code; std::getline(stream, code, '|');) list.push_back(code);
    return list;
}

// Keeps list order and, like LevelItems, answers the full count even when fewer numbers fit.
int32_t Numbers(const std::vector<cards::TXAnlItem>& items, uint64_t* out, int32_t capacity) {
    for (size_t i = 0; i < items.size() && i < static_cast<size_t>(std::max(capacity, 0)); ++i) out[i] = items[i].rcd;
    return static_cast<int32_t>(items.size());
}

int64_t FindByCodes(int32_t slot, const char* codes, int32_t mode) {
    cards::CAnlCrdSimply* engine = Engine(slot);
    if (engine == nullptr || codes == nullptr) return 0;
    std::vector<cards::TAnlPathEntry> path;
    // Only the code of each entry is filled in; position in the vector stands for the level, the
    // first being level 1.
    for (std::string& code : CodesOf(codes)) path.push_back({std::move(code)});
    return static_cast<int64_t>(engine->FindByCodes(path, mode));
}

int32_t BuildTree(int32_t slot, const char* codes, uint64_t* out, int32_t capacity) {
    cards::CAnlCrdSimply* engine = Engine(slot);
    if (engine == nullptr) return -1;
    cards::TXAnlTreeList list;
    if (codes != nullptr) list.codes = CodesOf(codes);
    const size_t count = engine->BuildTree(list);
    // The list must agree with the engine on item count, card and level count. A mismatch answers
    // -1, as a missing engine does, so 0 is left to mean an empty tree.
    if (count != list.items.size() || list.card != engine->CurrentCard() || list.numLvl != engine->NumLevels())
        return -1;
    return Numbers(list.items, out, capacity);
}

int32_t BuildNodes(int32_t slot, const char* codes) {
    cards::CAnlCrdSimply* engine = Engine(slot);
    if (engine == nullptr) return 0;
    const std::vector<std::string> list = codes != nullptr ? CodesOf(codes) : std::vector<std::string>{};
    // A null `codes` reaches the engine as a null pointer, whereas an empty text arrives as a
    // pointer to an empty list. BuildCodeIndex keeps the same distinction.
    return engine->BuildNodes(codes != nullptr ? &list : nullptr) ? 1 : 0;
}

int32_t CollectChildren(int32_t slot, uint64_t rcd, int32_t mode, uint64_t* out, int32_t capacity) {
    cards::CAnlCrdSimply* engine = Engine(slot);
    if (engine == nullptr) return -1;
    std::vector<cards::TXAnlItem> items;
    // Refusal answers -1, so 0 means that the engine succeeded and found no children.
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
    // Copied into an ordered map to give ascending keys whatever the index's own order. `keys` and
    // `rcds` are filled in parallel, up to `capacity` pairs, and the answer counts all of them.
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
    // The mode is fixed at 2. The path is copied out whatever the engine answers, so a test can
    // check the text and the number separately.
    const uint64_t answer = engine->PathText(path, rcd, 2);
    Copy(text, width, path);
    return static_cast<int64_t>(answer);
}

int64_t FindAncestor(int32_t slot, uint64_t rcd, uint8_t level) {
    cards::CAnlCrdSimply* engine = Engine(slot);
    return engine == nullptr ? -1 : static_cast<int64_t>(engine->FindAncestor(rcd, level).rcd);
}

int32_t Edit(int32_t slot, uint64_t rcd) {
    cards::CAnlCrdSimply* engine = Engine(slot);
    if (engine == nullptr) return -1;
    return engine->Edit(rcd) ? 1 : 0;
}

int32_t CacheRow(int64_t rcd, char* code, char* name, int32_t width) {
    if (!cards::OpenXAnlCache()) return 0;
    // The look-up takes no key argument: the index is selected and the number put into the record
    // buffer first, and XGetKey searches with them. This moves the cache's shared position and
    // index, which CacheCurrent and CacheIndex then report.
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
    // Membership is tested first because `at` throws for a missing number. PendingMark and
    // MarkPending guard their access in the same way.
    if (found == levels.end() || !found->second.contains(rcd)) return 0;
    const cards::TXAnlItem& item = found->second.at(rcd);
    Copy(code, width, cards::XAnlKey_LookupRec(item, 0));
    Copy(name, width, cards::XAnlKey_LookupText(item, 0));
    return 1;
}

int32_t CopySubtree(int64_t owner, int64_t* out, int32_t capacity) {
    if (!cards::OpenXAnlCache()) return 0;
    TableDescr* cache = &cards::g_xAnlCacheTable;
    // The cache is emptied first, so the rows counted at the end are just those the copy added.
    rt::XDeleteAll(cache);
    rt::TSimpleQuery items;
    // The fields are added in the same order as the columns of the select list below; change the
    // two together.
    for (const char* name :
         {"XAnl_Rcd", "XAnl_CdCrd", "XAnl_Lvl", "XAnl_Own", "XAnl_Cd", "XAnl_RcdR", "XAnl_Nm", "XAnl_Del"})
        items.Fields().Add(cards::XAnlCacheField(name));
    if (items.Prepare("pXAnlAll",
                      "select XAnl_Rcd,XAnl_CdCrd,XAnl_Lvl,XAnl_Own,XAnl_Cd,XAnl_RcdR,XAnl_Nm,XAnl_Del from XAnl",
                      1) == 0 ||
        items.Execute() == 0)
        return 0;
    TableDescr* source = items.DataSet();
    // Gives the source an index by owner, then item, and makes it current before the copy, so that
    // the children of one owner stand next to each other.
    rt::XDefineIndex(source, 2, "XAnl_Own,XAnl_Rcd");
    rt::XSelectIndex(source, 2);
    rt::XTop(source);
    // Steps onto the first record so there is a definite place to remember. The copy must bring
    // the source back to it; a different bookmark afterwards answers -1.
    rt::XNext(source);
    const int64_t place = rt::XBookmark(source);
    cards::CopyXAnlSubtree(source, cache, owner);
    if (rt::XBookmark(source) != place) return -1;
    int32_t count = 0;
    rt::XSelectIndex(cache, cards::kByRcd);
    rt::XTop(cache);
    // The count grows only while there is room, so unlike LevelItems this answer never exceeds
    // `capacity`, even though the loop runs through the remaining rows.
    while (rt::XNext(cache) != 0)
        if (count < capacity) out[count++] = cards::g_xAnlCache.rcd;
    return count;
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
    // An index of 0 or less selects nothing and only reports the current one. -1 means that the
    // cache could not be opened.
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
        // Incremented before use, so the first text fills level 1.
        cards::TXAnlPathEntry& entry = entries[++level];
        std::istringstream fields(text);
        char slash = 0;
        // From "201/11/a1" this reads rcd 201 and reference 11, and the rest of the line becomes
        // the code. The code may therefore hold blanks and further slashes: "201/11/a1/Name" gives
        // the code "a1/Name", so the four-part output cannot be fed back as a path.
        fields >> entry.rcd >> slash >> entry.reference >> slash;
        std::getline(fields, entry.code);
    }
    const uint64_t answer = engine->InsertCrt(entries, status);
    std::string written;
    // Written from the same map after the call, so whatever InsertCrt changed in the entries shows
    // in the output.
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
    // Changes the item in the module-wide table, so engines in both slots see the mark.
    found->second.at(rcd).pendingDeletion = 1;
    return 1;
}

int64_t FindFirst(int32_t slot, char* pattern, int32_t width, int32_t field, uint8_t filter, uint8_t exactCase,
                  uint8_t* level) {
    TestEngine* engine = Engine(slot);
    if (engine == nullptr || pattern == nullptr) return -1;
    // The engine may rewrite the pattern, so it works on a copy, which then goes back cut to
    // `width` bytes.
    std::string text = pattern;
    const cards::TAnlHit hit = engine->FindFirst(text, field, filter, exactCase);
    Copy(pattern, width, text);
    if (level != nullptr) *level = hit.level;
    return static_cast<int64_t>(hit.rcd);
}

int64_t FindNext(int32_t slot, uint8_t* level) {
    TestEngine* engine = Engine(slot);
    if (engine == nullptr) return -1;
    const cards::TAnlHit hit = engine->FindNext(false);
    if (level != nullptr) *level = hit.level;
    return static_cast<int64_t>(hit.rcd);
}

int32_t RequestDelete(int32_t slot, const uint8_t* levels, const uint64_t* rcds, int32_t count) {
    TestEngine* engine = Engine(slot);
    if (engine == nullptr) return -1;
    cards::ItemKeySet keys;
    // The keys form a set, so a pair given twice is requested once.
    for (int32_t i = 0; i < count; ++i) keys.insert({levels[i], rcds[i]});
    return engine->RequestDelete(keys) ? 1 : 0;
}

int32_t PendingDeletes(int32_t slot) {
    const TestEngine* engine = Engine(slot);
    return engine == nullptr ? -1 : static_cast<int32_t>(engine->PendingDeleteCount());
}

int32_t CheckHook(int32_t slot, int32_t hook) {
    TestEngine* engine = Engine(slot);
    if (engine == nullptr) return -1;
    // Returns the nested answer recorded so far and does not clear it. A test sets hook 2, makes
    // its request, then calls this again to read the answer.
    engine->hook = hook;
    return engine->secondAnswer;
}

int64_t CacheCurrent() { return cards::g_xAnlCache.rcd; }

int32_t PendingMark(uint16_t card, uint8_t level, uint64_t rcd) {
    const cards::LevelMap& levels = cards::XAnlLvlTable_Find(card).levels;
    const auto found = levels.find(level);
    if (found == levels.end() || !found->second.contains(rcd)) return -1;
    return static_cast<int32_t>(found->second.at(rcd).pendingDeletion);
}

int32_t OpenTree(int32_t slot, char* error, int32_t width) {
    TestEngine* engine = Engine(slot);
    if (engine == nullptr) return -1;
    // -1 stands for both a missing engine and an engine exception; only the exception writes to
    // `error`.
    try {
        return engine->OpenTree() ? 1 : 0;
    } catch (const cards::CAnlEngineException& failure) {
        Copy(error, width, failure.Text());
        return -1;
    }
}

int32_t ResetTree(int32_t slot) {
    TestEngine* engine = Engine(slot);
    if (engine == nullptr) return 0;
    engine->ResetTree();
    return 1;
}

int32_t Cursor(int32_t slot, exports::CursorView* view) {
    TestEngine* engine = Engine(slot);
    if (engine == nullptr || view == nullptr) return 0;
    // Starts as a default item, which is what the view reports if the engine does not fill it in.
    cards::TXAnlItem item;
    engine->CurrentItem(item);
    const std::optional<uint64_t> node = engine->CurrentNode();
    *view = exports::CursorView{node ? static_cast<int64_t>(*node) : -1, item.rcd,
                                engine->TreeReady() ? uint8_t{1} : uint8_t{0}, engine->LastChange().rcd,
                                engine->LastChange().level};
    return 1;
}

int32_t Outline(int32_t slot, int32_t code, uint16_t level, uint8_t* key, int32_t* keyLength) {
    TestEngine* engine = Engine(slot);
    if (engine == nullptr) return -1;
    // The engine works on this zeroed buffer, not on the caller's key, so bytes beyond the given
    // length are zero.
    uint8_t buffer[decl::kavune::kOutlineKeyBytes] = {};
    decl::kavune::OutlineNode message{buffer, 0, level};
    if (key != nullptr && keyLength != nullptr) {
        // A length outside 0 to 16 is brought into that range: 20 copies 16 bytes and -1 copies
        // none.
        std::memcpy(buffer, key, static_cast<size_t>(std::clamp(*keyLength, 0, 16)));
        message.keyLength = static_cast<uint8_t>(std::clamp(*keyLength, 0, 16));
    }
    const int32_t answer = engine->ProcessOutline(code, &message);
    if (key != nullptr && keyLength != nullptr) {
        // All 16 bytes go back whatever the resulting length, so the caller's key must have room
        // for 16 even when it passes a shorter length.
        std::memcpy(key, buffer, 16);
        *keyLength = message.keyLength;
    }
    return answer;
}

int32_t IsLeaf(int32_t slot, uint64_t rcd) {
    TestEngine* engine = Engine(slot);
    return engine == nullptr ? -1 : (engine->IsLeaf(rcd) ? 1 : 0);
}

int32_t GoToItem(int32_t slot, uint64_t rcd, uint8_t* level) {
    TestEngine* engine = Engine(slot);
    return engine == nullptr ? -1 : (engine->GoToItem(rcd, level) ? 1 : 0);
}

int64_t FindInCache(int32_t slot, int32_t restart, uint8_t* level) {
    TestEngine* engine = Engine(slot);
    if (engine == nullptr) return -1;
    cards::TAnlHit hit;
    engine->FindInCache(hit, restart != 0);
    if (level != nullptr) *level = hit.level;
    return static_cast<int64_t>(hit.rcd);
}

int64_t CurrentText(int32_t slot, int32_t mode, int32_t numbered, char* text, int32_t width) {
    TestEngine* engine = Engine(slot);
    if (engine == nullptr) return -1;
    // A marker that shows whether the engine wrote a text: an empty result means it wrote an empty
    // one, this marker that it left the string alone.
    std::string current = "(untouched)";
    const int64_t answer = numbered != 0 ? static_cast<int64_t>(engine->CurrentTextNum(current, mode))
                                         : engine->CurrentText(current, mode);
    Copy(text, width, current);
    return answer;
}

int32_t GetLevelList(int32_t slot, uint64_t rcd, uint32_t* items, int32_t capacity) {
    TestEngine* engine = Engine(slot);
    if (engine == nullptr) return -1;
    budget::TAnlStrMap list;
    const bool answer = engine->GetLevelList(list, rcd);
    // Only levels present in the list are written, even when the engine answers false. Other
    // places in `items` keep their contents, so the caller should clear the array first.
    for (const auto& [level, entry] : list)
        if (level >= 1 && level <= capacity) items[level - 1] = entry.low;
    return answer ? 1 : 0;
}

int32_t GetInsertRequest(int32_t slot, char* out, int32_t width) {
    TestEngine* engine = Engine(slot);
    if (engine == nullptr) return -1;
    cards::TXAnlPath path;
    const bool answer = engine->GetInsertRequest(path);
    std::string written;
    for (const auto& [level, entry] : path)
        written += (written.empty() ? "" : "|") + std::to_string(entry.rcd) + "/" + std::to_string(entry.reference) +
                   "/" + entry.code + "/" + entry.name;
    Copy(out, width, written);
    return answer ? 1 : 0;
}

int64_t InsertFromList(int32_t slot, const uint32_t* references, int32_t count, int32_t* status) {
    TestEngine* engine = Engine(slot);
    if (engine == nullptr) return -1;
    budget::TAnlStrMap list;
    // The first reference goes to level 1, so {1, 11, 21} fills levels 1, 2 and 3. RemoveFromTree
    // numbers its path the same way.
    for (int32_t i = 0; i < count; ++i) list[static_cast<uint8_t>(i + 1)].low = references[i];
    return static_cast<int64_t>(engine->InsertFromList(list, status));
}

int32_t DeleteItem(int32_t slot, uint64_t rcd, uint8_t level) {
    TestEngine* engine = Engine(slot);
    if (engine == nullptr) return 0;
    engine->DeleteItem(rcd, level);
    return 1;
}

int32_t RemoveFromTree(int32_t slot, const uint64_t* rcds, int32_t count) {
    TestEngine* engine = Engine(slot);
    if (engine == nullptr) return -1;
    cards::TXAnlIdPath path;
    for (int32_t i = 0; i < count; ++i) path[static_cast<uint8_t>(i + 1)] = rcds[i];
    return engine->RemoveFromTree(path) ? 1 : 0;
}

int32_t NodeChildren(int32_t slot, uint64_t node, uint64_t* out, int32_t capacity) {
    TestEngine* engine = Engine(slot);
    if (engine == nullptr) return -1;
    const auto found = engine->Nodes().find(node);
    // An unknown node answers 0, just as a node without children does; -1 is kept for a missing
    // engine.
    if (found == engine->Nodes().end()) return 0;
    // Follows the engine's order mode: 1 lists by code, any other by name. NewEngine builds its
    // engines with mode 1.
    const auto& children = engine->OrderMode() == 1 ? found->second.byCode : found->second.byName;
    int32_t count = 0;
    for (const auto& [text, child] : children) {
        if (count < capacity) out[count] = child.rcd;
        ++count;
    }
    return count;
}

int32_t SeekRun(uint16_t card, int32_t* row, int32_t* kind) {
    // A temporary engine supplies the receivers, so no slot is needed or changed. It is declared
    // before the dialog and so outlives it.
    const cards::CAnlCrdSimply engine(card, 1, 1);
    cards::AnlSeek dialog(engine.Receivers());
    const int32_t answer = dialog.Run();
    if (row != nullptr) *row = dialog.ChosenLevel().row;
    if (kind != nullptr) *kind = dialog.ChosenLevel().kind;
    return answer;
}

int32_t TestPic(const char* text, const char* mask, int32_t mode) { return budget::XTestPicMode(text, mask, mode); }

int32_t ScenarioOpen(int32_t card) {
    if (NewEngine(0, static_cast<uint16_t>(card)) == 0) return 0;
    // No set, and no error buffer: an engine exception still answers -1, but its text is dropped.
    return LoadLevel(0, nullptr, -1, nullptr, 0);
}

// The outline calls this with only a code and a node, so the slot is fixed at 0.
int OutlineOfSlot0(int code, decl::kavune::OutlineNode* node) {
    // Static because the node receives a pointer into this string and may be read after the
    // return. The next code 20 message overwrites the text.
    static std::string caption;
    TestEngine* engine = Engine(0);
    if (engine == nullptr || node == nullptr) return 0;
    if (code == 20) {
        engine->CurrentText(caption, 1);
        node->caption = caption.c_str();
    }
    return engine->ProcessOutline(code, node);
}

int32_t ScenarioShowTree() {
    TestEngine* engine = Engine(0);
    // The tree must be open before the outline is created, since the outline's messages go to this
    // engine. An exception from OpenTree is not caught here.
    if (engine == nullptr || !engine->OpenTree()) return 0;
    static rt::Proxy<decl::kavune::s_Otl_Create_> s_Otl_Create_;
    static rt::Proxy<decl::kavune::s_Otl_Show_> s_Otl_Show_;
    static rt::Proxy<decl::kavune::s_Otl_Destroy_> s_Otl_Destroy_;
    void* outline = s_Otl_Create_("XAnlCashe", OutlineOfSlot0, 0, kOutlineControl, nullptr, rt::g_meroModule);
    if (outline == nullptr) return 0;
    // The answer is kept so that the outline can be destroyed before returning, whether or not it
    // was shown.
    const int shown = s_Otl_Show_(outline);
    s_Otl_Destroy_(outline);
    return shown;
}

int64_t ScenarioFind(const uint16_t* pattern, int32_t field, int32_t filter) {
    TestEngine* engine = Engine(0);
    if (engine == nullptr || pattern == nullptr) return -1;
    std::string text;
    // Each 16-bit word is appended as one code point, up to the zero word. The pattern as
    // FindFirst leaves it stays in the local text and is not returned.
    for (const uint16_t* unit = pattern; *unit != 0; ++unit) letters::AppendCodePoint(text, *unit);
    return static_cast<int64_t>(engine->FindFirst(text, field, static_cast<uint8_t>(filter), 0).rcd);
}

int64_t ScenarioFindNext() { return FindNext(0, nullptr); }

int64_t ScenarioInsert(int32_t level1, int32_t level2, int32_t level3) {
    const uint32_t references[] = {static_cast<uint32_t>(level1), static_cast<uint32_t>(level2),
                                   static_cast<uint32_t>(level3)};
    int32_t status = 0;
    const int64_t item = InsertFromList(0, references, 3, &status);
    // A status of 3 without an item answers -3, and 0 means neither an item nor a status. Without
    // an engine InsertFromList's -1 passes through, which reads the same as status 1.
    return item != 0 ? item : -status;
}

int32_t ScenarioDelete(int32_t level, int32_t rcd) {
    // RequestDelete takes arrays, so the single key is passed as the addresses of two locals with
    // count 1. The level is narrowed to 8 bits.
    const auto key = static_cast<uint8_t>(level);
    const auto number = static_cast<uint64_t>(rcd);
    return RequestDelete(0, &key, &number, 1);
}

}  // namespace

// Each entry ties a declaration to the function that serves it, so a new routine needs a
// declaration, an entry here and a higher kAnalyticCardsExportCount. Too many entries for the
// count do not compile, while too few leave default entries at the end of the array.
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
        ExportOf<exports::f_AnlCopySubtree_>(CopySubtree),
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
        ExportOf<exports::f_AnlEdit_>(Edit),
        ExportOf<exports::f_AnlInsertCrt_>(InsertCrt),
        ExportOf<exports::f_AnlMarkPending_>(MarkPending),
        ExportOf<exports::f_AnlFindFirst_>(FindFirst),
        ExportOf<exports::f_AnlFindNext_>(FindNext),
        ExportOf<exports::f_AnlRequestDelete_>(RequestDelete),
        ExportOf<exports::f_AnlPendingDeletes_>(PendingDeletes),
        ExportOf<exports::f_AnlCheckHook_>(CheckHook),
        ExportOf<exports::f_AnlCacheCurrent_>(CacheCurrent),
        ExportOf<exports::f_AnlPendingMark_>(PendingMark),
        ExportOf<exports::f_AnlOpenTree_>(OpenTree),
        ExportOf<exports::f_AnlResetTree_>(ResetTree),
        ExportOf<exports::f_AnlCursor_>(Cursor),
        ExportOf<exports::f_AnlOutline_>(Outline),
        ExportOf<exports::f_AnlIsLeaf_>(IsLeaf),
        ExportOf<exports::f_AnlGoToItem_>(GoToItem),
        ExportOf<exports::f_AnlFindInCache_>(FindInCache),
        ExportOf<exports::f_AnlCurrentText_>(CurrentText),
        ExportOf<exports::f_AnlGetLevelList_>(GetLevelList),
        ExportOf<exports::f_AnlGetInsertRequest_>(GetInsertRequest),
        ExportOf<exports::f_AnlInsertFromList_>(InsertFromList),
        ExportOf<exports::f_AnlDeleteItem_>(DeleteItem),
        ExportOf<exports::f_AnlRemoveFromTree_>(RemoveFromTree),
        ExportOf<exports::f_AnlNodeChildren_>(NodeChildren),
        ExportOf<exports::f_AnlSeekRun_>(SeekRun),
        ExportOf<exports::f_AnlTestPic_>(TestPic),
        ExportOf<exports::f_AnlScnOpen_>(ScenarioOpen),
        ExportOf<exports::f_AnlScnShowTree_>(ScenarioShowTree),
        ExportOf<exports::f_AnlScnFind_>(ScenarioFind),
        ExportOf<exports::f_AnlScnFindNext_>(ScenarioFindNext),
        ExportOf<exports::f_AnlScnInsert_>(ScenarioInsert),
        ExportOf<exports::f_AnlScnDelete_>(ScenarioDelete),
    };
}

}  // namespace velta::test_quilmar
