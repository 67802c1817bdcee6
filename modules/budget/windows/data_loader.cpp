/*
 * Turns the postings of one budget into sorted entries by line key, held in the budget's shared
 * cache entry. BdjRead must succeed first, because the later steps look that entry up and fail
 * without it. LoadAll then gathers the postings and the analytic items they name, reads those
 * items with their ancestors, gives each complete item path a line key, and joins postings, keys
 * and periods into facts and bookmarks. FactRange and PostingRange afterwards search the sorted
 * result.
 */
#include "data_loader.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "amount_scale.h"
#include "loader_texts.h"
#include "named_query.h"
#include "sum_operand.h"
#include "tree_keys.h"
#include "velta/abi/utf8.h"
#include "velta/module.h"
#include "velta/site.h"
#include "velta/system_access.h"

namespace velta::budget {

namespace {

using obligations::NamedQuery;
using obligations::Statement;

constexpr uint32_t kTypeRate = 0x53;  // 6-byte number with its decimals
constexpr uint8_t kRateDecimals = 8;
constexpr uint8_t kSumDecimals = 6;
// LoadItems passes over a card whose level count is outside 1 to 20, without reporting a failure.
constexpr int32_t kMostLevels = 20;

template <typename Key, typename Value>
std::vector<Key> KeysOf(const std::map<Key, Value>& map) {
    std::vector<Key> keys;
    for (const auto& [key, value] : map) keys.push_back(key);
    return keys;
}

// The row's bookmark, as the postings statement names it; one descriptor for the module's load.
MeroFD& BookmarkField() {
    // Static, because the descriptor holds this variable's address beyond the call. Each fetched
    // row overwrites it, so the value must be copied out before the next one.
    static int32_t bookmark;
    static MeroFD field = DataField("pBookMark", &bookmark, kTypeLongNumber);
    return field;
}

// Both ends count: with periods of days 100 to 130 and 131 to 160, day 130 gives the first and 131
// the second. A day outside the periods gives null, and the caller skips the posting.
const TPeriod* PeriodOf(const BdjCacheEntry& entry, uint16_t date) {
    for (const TPeriod& period : entry.periods)
        if (period.start.GetDateNum() <= date && date <= period.end.GetDateNum()) return &period;
    return nullptr;
}

// The posting's sum in the accounting currency's smallest unit: its own sum in the national currency,
// else its sum times its rate on the value stack, rounded to the accounting decimals.
int64_t Converted(const LoadedPosting& posting, uint8_t national, int decimals, int64_t divisor) {
    // Integer division drops the remainder: with a divisor of 10000, a sum of 12345678 becomes
    // 1234.
    if (posting.currency == national) return posting.sum / divisor;
    IMeroStack* stack = rt::g_meroStack;
    if (stack == nullptr) return 0;
    const size_t depth = StackDepth(*stack);
    int64_t amount = 0;
    // The chain stops at the first step that fails and leaves amount at 0, so the posting still
    // enters the facts, with no value.
    if (stack->Push(&posting.sum, kTypeSum, kSumDecimals, 0) == kStackOk &&
        stack->Push(posting.rate, kTypeRate, kRateDecimals, 0) == kStackOk && stack->Mul() == kStackOk)
        stack->Pop(&amount, kTypeSum, static_cast<uint8_t>(decimals), 0);
    // Puts the shared stack back to its earlier depth, whichever step failed, so no operand is
    // left behind for other users of the stack.
    DropToDepth(*stack, depth);
    return amount;
}

}  // namespace

bool BudgetDataLoader::BdjRead(int32_t budget) {
    // A budget other than 0 becomes the loader's own for later calls, even when the read then
    // fails. A reused entry comes back with empty ranges, so LoadAll has to follow before they are
    // queried.
    if (budget != 0) budget_ = budget;
    return TheBdjDataCache().Read(budget_) != nullptr;
}

bool BudgetDataLoader::BdjRead(const TDateRec& start, const TDateRec& end, int32_t budget) {
    if (budget != 0) budget_ = budget;
    // This read empties the whole cache first, so entries that other loaders use for their budgets
    // go too.
    return TheBdjDataCache().ReadForExport(budget_, start, end) != nullptr;
}

bool BudgetDataLoader::LoadAll() {
    // The order matters: LoadItems needs the referenced items from the postings, LoadCardReceivers
    // needs the levels and items, and LoadFactSums needs the postings and line keys. The answers
    // go into separate variables because a chain of && would skip the steps after a failure.
    const bool postings = LoadPostings();
    const bool items = LoadItems();
    const bool receivers = LoadCardReceivers();
    const bool facts = LoadFactSums();
    if (const SystemApi* system = rt::Sys(); system != nullptr) system->MessageBeep(kBoxOk);
    return postings && items && receivers && facts;
}

// Keeps the postings by scheme account and side, and notes for each account's analytic card the
// items to be read. The three maps are emptied first, so a repeated or failed load does not mix
// with earlier data.
bool BudgetDataLoader::LoadPostings() {
    debitPostings_.clear();
    creditPostings_.clear();
    referenced_.clear();
    const BdjCacheEntry* entry = Entry();
    if (entry == nullptr) return false;
    const std::string text = SchemePostingsSql(KeysOf(entry->debit), KeysOf(entry->credit));
    DebugText(text);
    const Statement statement{"BdjPrw", text.c_str()};

    LoadedPosting posting{};
    uint16_t from = entry->start.GetDateNum();
    uint16_t to = entry->end.GetDateNum();
    // Read into a 16-bit variable and narrowed per row, since a two-byte column written straight
    // into the one-byte posting.currency would spill into the rate beside it.
    int16_t currency = 0;
    MeroFD fromField = DataField("Srd_DatPer", &from, kTypeDate);
    MeroFD toField = DataField("Srd_Dat", &to, kTypeDate);
    MeroFD results[] = {
        DataField("Prw_Dt", &posting.debit, kTypeInt16),
        DataField("Prw_Kt", &posting.credit, kTypeInt16),
        DataField("Prw_RcdCrdDt", &posting.debitItem, kTypeInt64),
        DataField("Prw_RcdCrdKt", &posting.creditItem, kTypeInt64),
        DataField("Prw_Val", &currency, kTypeInt16),
        DataField("Prw_ValCur", posting.rate, kTypeRate, 0, kRateDecimals),
        DataField("Prw_Sm", &posting.sum, kTypeSum, 0, kSumDecimals),
    };
    // The dates are parameters and result columns at once: each row overwrites them.
    NamedQuery query(statement, {&fromField, &toField}, results);
    query.Results().Add(&toField);
    query.Results().Add(&BookmarkField());
    if (!query.Run()) return false;
    while (query.Next()) {
        posting.currency = static_cast<uint8_t>(currency);
        // After a fetch this holds the row's own date, no longer the end of the range.
        posting.date = to;
        posting.bookmark = *static_cast<int32_t*>(BookmarkField().storage);
        // The two sides are tested separately, so a posting whose debit and credit accounts are
        // both in the schemes is kept twice, once for each side with that side's item.
        if (const auto debit = entry->debit.find(posting.debit); debit != entry->debit.end()) {
            debitPostings_[posting.debit].push_back(posting);
            referenced_[debit->second.chart.analyticCard].insert(posting.debitItem);
        }
        if (const auto credit = entry->credit.find(posting.credit); credit != entry->credit.end()) {
            creditPostings_[posting.credit].push_back(posting);
            referenced_[credit->second.chart.analyticCard].insert(posting.creditItem);
        }
    }
    return true;
}

// Reads the level count of the suitable cards, then the item chains of those cards that the
// postings refer to. It must follow LoadPostings, which fills referenced_.
bool BudgetDataLoader::LoadItems() {
    levels_.clear();
    items_.clear();
    const BdjCacheEntry* entry = Entry();
    if (entry == nullptr || entry->suitableCards.empty()) return false;
    const std::vector<uint16_t> cards(entry->suitableCards.begin(), entry->suitableCards.end());
    const std::string text = CardLevelsSql(cards);
    const Statement statement{"AnlLvl", text.c_str()};
    int32_t card = 0;
    int32_t levels = 0;
    MeroFD cardField = DataField("AnlCrd_Rcd", &card, kTypeInt32);
    MeroFD levelsField = DataField("AnlCrd_NumLvl", &levels, kTypeInt32);
    {
        NamedQuery query(statement, {}, {&cardField, &levelsField});
        if (!query.Run()) return false;
        while (query.Next()) levels_[static_cast<uint16_t>(card)] = levels;
    }

    bool allRead = true;
    for (const auto& [number, count] : levels_) {
        const auto referenced = referenced_.find(number);
        if (referenced == referenced_.end() || count < 1 || count > kMostLevels) continue;
        const std::vector<int64_t> items(referenced->second.begin(), referenced->second.end());
        // Exactly 5000 items still go in one statement; 5001 go as chunks of 2500, 2500 and 1.
        if (items.size() <= kOneStatementItems) {
            // The call stands before && so that it runs even after another card has failed.
            allRead = ReadItemChains("pXAnlCashe", number, count, items) && allRead;
            continue;
        }
        const std::span<const int64_t> all(items);
        for (size_t first = 0; first < all.size(); first += kChunkItems)
            if (!ReadItemChains("pQwr", number, count, all.subspan(first, std::min(kChunkItems, all.size() - first)))) {
                // Gives up the rest of this card but keeps the chunks already read, and the loop
                // goes on with the next card.
                allRead = false;
                break;
            }
    }
    return allRead;
}

bool BudgetDataLoader::ReadItemChains(const char* name, uint16_t card, int32_t levels, std::span<const int64_t> items) {
    const std::string text = ItemChainsSql(levels, items);
    DebugText(text);
    const Statement statement{name, text.c_str()};
    int64_t rcd = 0;
    int64_t owner = 0;
    int32_t level = 0;
    int32_t element = 0;
    MeroFD fields[] = {
        DataField("XAnl_Rcd", &rcd, kTypeInt64),
        DataField("XAnl_Lvl", &level, kTypeInt32),
        DataField("XAnl_Own", &owner, kTypeInt64),
        DataField("XAnl_RcdR", &element, kTypeInt32),
    };
    NamedQuery query(statement, {}, fields);
    if (!query.Run()) return false;
    // Chunks of a card add to the same map. An ancestor shared by several chunks is just
    // overwritten under its id, so it is stored once.
    std::map<int64_t, LoadedItem>& stored = items_[card];
    while (query.Next()) stored[rcd] = {static_cast<uint8_t>(level), owner, element};
    return true;
}

// Gives a line key to each deepest-level item whose path is complete. Say a card has the kinds 7,
// 3, 9 by level and the structure asks for 9, then 7: the positions are 2 and 0, and the path 11,
// 22, 33 gives ForwardKey(ForwardKey(0, 33), 11).
bool BudgetDataLoader::LoadCardReceivers() {
    lineKeys_.clear();
    const BdjCacheEntry* entry = Entry();
    if (entry == nullptr || entry->suitableCards.empty()) return false;
    const std::vector<uint16_t> cards(entry->suitableCards.begin(), entry->suitableCards.end());
    const std::string text = CardReceiversSql(cards);
    const Statement statement{"SAnlRcv", text.c_str()};
    int32_t card = 0;
    int32_t number = 0;
    int32_t kind = 0;
    MeroFD fields[] = {DataField("AnlCrdR_Crd", &card, kTypeInt32), DataField("AnlCrdR_Nmr", &number, kTypeInt32),
                       DataField("AnlCrdR_Type", &kind, kTypeInt32)};
    // Each card's receivers by their level: card -> (level number, analytics kind).
    std::map<uint16_t, std::map<int32_t, uint16_t>> receivers;
    {
        NamedQuery query(statement, {}, fields);
        if (!query.Run()) return false;
        while (query.Next()) receivers[static_cast<uint16_t>(card)].emplace(number, static_cast<uint16_t>(kind));
    }

    for (const auto& [cardNumber, byLevel] : receivers) {
        const auto levels = levels_.find(cardNumber);
        const auto items = items_.find(cardNumber);
        if (levels == levels_.end() || items == items_.end()) continue;
        std::vector<uint16_t> kinds;
        // The inner map is ordered by level number, so a kind's index here is also its place in
        // the path, counted from the top.
        for (const auto& [level, receiverKind] : byLevel) kinds.push_back(receiverKind);
        // The position in the card's path of each receiver of the structure, in the structure's order.
        std::vector<size_t> positions;
        for (const CacheReceiver& receiver : entry->receivers) {
            const auto found = std::find(kinds.begin(), kinds.end(), receiver.kind);
            if (found == kinds.end()) break;
            positions.push_back(static_cast<size_t>(found - kinds.begin()));
        }
        // A card that lacks one of the structure's receivers gets no keys, and its postings are
        // later left out of the facts.
        if (positions.size() != entry->receivers.size()) continue;

        for (const auto& [id, item] : items->second) {
            // Items on higher levels get no key of their own; they serve as ancestors in the
            // paths.
            if (item.level != levels->second) continue;
            std::vector<int32_t> path{item.element};
            // Climbs by owner and puts each ancestor in front, so the top level ends at index 0.
            // The size limit ends the climb even if owners form a loop: with 3 levels it stops at
            // 4 elements, and the length test below rejects that path.
            for (int64_t owner = item.owner; owner != 0 && static_cast<int32_t>(path.size()) <= levels->second;) {
                const auto up = items->second.find(owner);
                if (up == items->second.end()) break;
                path.insert(path.begin(), up->second.element);
                owner = up->second.owner;
            }
            if (static_cast<int32_t>(path.size()) != levels->second) continue;
            uint32_t key = 0;
            for (const size_t position : positions) key = ForwardKey(key, static_cast<uint32_t>(path[position]));
            lineKeys_[{cardNumber, id}] = key;
        }
    }
    return true;
}

// Leaves key untouched when the item has no line key.
bool BudgetDataLoader::LineKeyOf(uint16_t card, int64_t item, uint32_t& key) const {
    const auto found = lineKeys_.find({card, item});
    if (found == lineKeys_.end()) return false;
    key = found->second;
    return true;
}

bool BudgetDataLoader::LoadFactSums() {
    BdjCacheEntry* entry = TheBdjDataCache().Find(budget_);
    if (entry == nullptr) return false;
    // Both ranges are emptied before filling, or a second load would count the postings twice.
    entry->facts.clear();
    entry->postings.clear();
    const int32_t decimals = AccountingDecimals();
    const int64_t divisor = ScaleOfDecimals(decimals);
    const uint8_t national = rt::XSystemInfo().nationalCurrency;
    // Lets one loop serve both sides: the member pointer picks debitItem or creditItem from the
    // same posting type.
    struct Side {
        const std::map<int32_t, SchemeAccount>& scheme;
        const std::map<int32_t, std::vector<LoadedPosting>>& postings;
        int64_t LoadedPosting::*item;
    };
    const Side sides[] = {{entry->debit, debitPostings_, &LoadedPosting::debitItem},
                          {entry->credit, creditPostings_, &LoadedPosting::creditItem}};
    std::size_t loaded = 0;
    for (const Side& side : sides)
        for (const auto& [account, postings] : side.postings) loaded += postings.size();
    // An upper bound, since postings without a line key or period are skipped below.
    entry->facts.reserve(loaded);
    entry->postings.reserve(loaded);
    for (const Side& side : sides)
        for (const auto& [account, scheme] : side.scheme) {
            const auto postings = side.postings.find(account);
            if (postings == side.postings.end()) continue;
            for (const LoadedPosting& posting : postings->second) {
                uint32_t key = 0;
                if (!LineKeyOf(scheme.chart.analyticCard, posting.*side.item, key)) continue;
                const TPeriod* period = PeriodOf(*entry, posting.date);
                if (period == nullptr) continue;
                const uint16_t start = period->start.GetDateNum();
                // The amount keeps the posting's sign on both sides. Facts and bookmarks are added
                // in pairs, so the two lists have equal length and, after the stable sort by the
                // same keys, still match by position.
                entry->facts.push_back({key, {start, scheme.line, Converted(posting, national, decimals, divisor)}});
                entry->postings.push_back({key, {start, posting.bookmark}});
            }
        }
    // EntriesOfKey finds a key by binary search, which needs this order. Within a key, debit
    // entries stay ahead of credit ones, as they were added.
    SortByKey(entry->facts);
    SortByKey(entry->postings);
    return true;
}

std::pair<CachedFactMap::const_iterator, CachedFactMap::const_iterator> BudgetDataLoader::FactRange(
    uint32_t key) const {
    // Static, so the iterators returned without a cache entry still point at a living, empty list.
    // Otherwise they point into the entry itself and end when its ranges are refilled or the entry
    // is dropped.
    static const CachedFactMap kNone;
    const BdjCacheEntry* entry = Entry();
    return EntriesOfKey(entry == nullptr ? kNone : entry->facts, key);
}

std::pair<CachedPostingMap::const_iterator, CachedPostingMap::const_iterator> BudgetDataLoader::PostingRange(
    uint32_t key) const {
    static const CachedPostingMap kNone;
    const BdjCacheEntry* entry = Entry();
    return EntriesOfKey(entry == nullptr ? kNone : entry->postings, key);
}

}  // namespace velta::budget
