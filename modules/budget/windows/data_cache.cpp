/*
 * Loads what a budget's plan and fact comparison needs and keeps it in one map entry per budget.
 * Read compares a kept entry with the budget's stored header, then reuses it with its fact ranges
 * emptied or loads it anew. Load fills a local entry step by step, each step using fields set by
 * earlier ones, and moves it into the map after the last step succeeds, so a failed load adds
 * nothing. The returned pointers lead into that map and end with Drop, Clear or a reload.
 */
#include "data_cache.h"

#include <span>

#include "Quilmar_statements.h"
#include "budget_periods.h"
#include "loader_texts.h"
#include "named_query.h"
#include "velta/abi/utf8.h"
#include "velta/proc.h"
#include "velta/system_access.h"

namespace velta::budget {

namespace {

using obligations::NamedQuery;
using obligations::Statement;

constexpr Statement kHeader = sql::Named("BdjRead");
constexpr Statement kReceivers = sql::Under("BdjRcv", "BdjRcvLoad");
constexpr Statement kSchemes = sql::Named("BdjSchR");
constexpr Statement kExportSchemes = sql::Under("BdjSchR", "BdjSchRExport");
constexpr Statement kCheck = sql::Named("BdjChk");

constexpr int32_t kCreditSide = 1;

struct StoredHeader {
    int32_t structure = 0;
    uint16_t start = 0;
    uint16_t end = 0;
};

// Fills the header from the first row; false when the query fails or has no row. A null horizon or
// columnPeriod leaves that column out of the results, which is how StillCurrent asks for three
// columns and Load for five.
bool ReadHeader(const Statement& statement, int32_t budget, StoredHeader& header, int32_t* horizon,
                int32_t* columnPeriod) {
    int32_t budgetRcd = budget;
    MeroFD budgetField = DataField("Bdj_Rcd", &budgetRcd, kTypeInt32);
    MeroFD structure = DataField("BdjStr_Rcd", &header.structure, kTypeInt32);
    MeroFD start = DataField("Bdj_DatStart", &header.start, kTypeDate);
    MeroFD end = DataField("Bdj_DatEnd", &header.end, kTypeDate);
    MeroFD horizonField = DataField("BdjStr_PerTypG", horizon, kTypeInt32);
    MeroFD columnField = DataField("BdjStr_PerTypP", columnPeriod, kTypeInt32);
    NamedQuery query(statement, {&budgetField}, {&structure, &start, &end});
    if (horizon != nullptr) query.Results().Add(&horizonField);
    if (columnPeriod != nullptr) query.Results().Add(&columnField);
    return query.Run() && query.Next();
}

// Needs entry.structure. The order of the rows is kept, because the fact loader folds its line
// keys in this order. No rows counts as failure.
bool ReadReceivers(BdjCacheEntry& entry) {
    int32_t structure = entry.structure;
    int16_t npp = 0;
    uint16_t kind = 0;
    char name[TextBytes(50)] = {};
    MeroFD structureField = DataField("BdjStr_Rcd", &structure, kTypeInt32);
    MeroFD nppField = DataField("BdjSR_RcvNpp", &npp, kTypeInt16);
    MeroFD kindField = DataField("BdjSR_Rcv", &kind, kTypeInt16);
    MeroFD nameField = DataField("BdjSR_Nm", name, kTypeText, 50);
    NamedQuery query(kReceivers, {&structureField}, {&nppField, &kindField, &nameField});
    if (!query.Run()) return false;
    while (query.Next()) entry.receivers.push_back({npp, kind, name});
    return !entry.receivers.empty();
}

// Takes the kinds from entry.receivers, so it runs after ReadReceivers. An empty answer still
// succeeds here; the loader's item and receiver steps are the ones that refuse an empty card set.
bool ReadSuitableCards(BdjCacheEntry& entry) {
    std::vector<uint16_t> kinds;
    for (const CacheReceiver& receiver : entry.receivers) kinds.push_back(receiver.kind);
    const std::string text = SuitableCardsSql(kinds);
    DebugText(text);
    // The statement points at the characters of text, so text is declared first and outlives the
    // query.
    const Statement statement{"RcvSuit", text.c_str()};
    int32_t card = 0;
    MeroFD cardField = DataField("AnlCrdR_Crd", &card, kTypeInt32);
    NamedQuery query(statement, {}, {&cardField});
    if (!query.Run()) return false;
    while (query.Next()) entry.suitableCards.insert(static_cast<uint16_t>(card));
    return true;
}

bool ReadSchemes(BdjCacheEntry& entry, bool withLines) {
    static rt::Proxy<decl::jorval::f_Pls_Read_> f_Pls_Read_;
    int32_t structure = entry.structure;
    int32_t side = 0;
    int32_t account = 0;
    int16_t line = 0;
    MeroFD structureField = DataField("BdjStr_Rcd", &structure, kTypeInt32);
    // Has the same column name as the parameter but its own variable, so fetched rows do not
    // overwrite the structure asked for.
    MeroFD sideField = DataField("BdjStr_Rcd", &side, kTypeInt32);
    MeroFD accountField = DataField("BdjSS_Sch", &account, kTypeInt32);
    MeroFD lineField = DataField("BdjSPr_Npp", &line, kTypeInt16);
    NamedQuery query(withLines ? kSchemes : kExportSchemes, {&structureField}, {&sideField, &accountField});
    if (withLines) query.Results().Add(&lineField);
    if (!query.Run()) return false;
    while (query.Next()) {
        if (account == 0) continue;
        SchemeAccount scheme{{static_cast<int16_t>(account), 0}, withLines ? line : int16_t{0}};
        // The record goes in with its account number set and its other fields zero. An account for
        // which the call answers 0 is left out of both schemes; one that comes twice on a side
        // keeps its later row.
        if (f_Pls_Read_(&scheme.chart.account, nullptr, 0, 1, 0, 0, 0, 0) == 0) continue;
        (side == kCreditSide ? entry.credit : entry.debit)[account] = scheme;
    }
    if (entry.debit.empty() && entry.credit.empty()) return false;
    // Intersects the two schemes: debit accounts 10 and 20 with credit accounts 20 and 30 give
    // just 20, with the credit record.
    for (const auto& [number, debit] : entry.debit)
        if (const auto credit = entry.credit.find(number); credit != entry.credit.end())
            entry.both[number] = credit->second;
    return true;
}

// The budget's periods as its grid's columns have them; the entry's dates become their bounds.
bool LayOut(BdjCacheEntry& entry) {
    // Only the start goes into the layout; the end of the entry is then taken from the last
    // period. StillCurrent therefore compares storedStart and storedEnd, not these adjusted dates.
    const PeriodLayout layout = LayOutPeriods(entry.horizon, entry.columnPeriod, entry.start.GetDateNum());
    if (layout.periods.empty()) return false;
    for (const NumberedPeriod& period : layout.periods) entry.periods.push_back(period.period);
    entry.start = entry.periods.front().start;
    entry.end = entry.periods.back().end;
    return true;
}

}  // namespace

void DebugText(const std::string& text) {
    if (const SystemApi* system = rt::Sys(); system != nullptr) system->OutputDebugString(text.c_str());
}

BdjCacheEntry* BdjDataCache::Find(int32_t budget) {
    const auto found = entries_.find(budget);
    return found != entries_.end() ? &found->second : nullptr;
}

bool BdjDataCache::StillCurrent(int32_t budget, const BdjCacheEntry& entry) const {
    // An export entry has other dates and no account lines, so a normal Read must replace it.
    if (entry.forExport) return false;
    StoredHeader stored;
    return ReadHeader(kCheck, budget, stored, nullptr, nullptr) && stored.structure == entry.structure &&
           stored.start == entry.storedStart && stored.end == entry.storedEnd;
}

BdjCacheEntry* BdjDataCache::Read(int32_t budget) {
    if (budget == 0) {
        Clear();
        return nullptr;
    }
    if (BdjCacheEntry* entry = Find(budget); entry != nullptr) {
        if (StillCurrent(budget, *entry)) {
            entry->facts.clear();
            entry->postings.clear();
            return entry;
        }
        // Dropped before loading, so that a failed load cannot leave the outdated entry to be
        // found.
        Drop(budget);
    }
    return Load(budget, nullptr, nullptr);
}

BdjCacheEntry* BdjDataCache::ReadForExport(int32_t budget, const TDateRec& start, const TDateRec& end) {
    // Comes before the test for 0, so budget 0 empties the cache here too.
    Clear();
    if (budget == 0) return nullptr;
    return Load(budget, &start, &end);
}

BdjCacheEntry* BdjDataCache::Load(int32_t budget, const TDateRec* start, const TDateRec* end) {
    BdjCacheEntry entry;
    StoredHeader stored;
    if (!ReadHeader(kHeader, budget, stored, &entry.horizon, &entry.columnPeriod)) return nullptr;
    entry.forExport = start != nullptr;
    entry.structure = stored.structure;
    entry.storedStart = stored.start;
    entry.storedEnd = stored.end;
    entry.start = start != nullptr ? *start : TDateRec::FromNum(stored.start);
    entry.end = end != nullptr ? *end : TDateRec::FromNum(stored.end);
    // The horizon may equal the column period but not be below it: 2 against 3 is refused, 3
    // against 3 goes on.
    if (entry.horizon < entry.columnPeriod) return nullptr;
    if (!ReadReceivers(entry) || !ReadSuitableCards(entry) || !ReadSchemes(entry, !entry.forExport) || !LayOut(entry))
        return nullptr;
    // Map nodes do not move, so this pointer stays valid while other budgets are added.
    return &(entries_[budget] = std::move(entry));
}

BdjDataCache& TheBdjDataCache() {
    static BdjDataCache cache;
    return cache;
}

}  // namespace velta::budget
