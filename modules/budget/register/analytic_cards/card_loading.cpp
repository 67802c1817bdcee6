// Loading a card's items: the whole card, or given items with their ancestors, into the level table
// and XAnlCashe; finding an item by the codes of its path.
#include <cstring>
#include <new>

#include "Quilmar_statements.h"
#include "anl_fields.h"
#include "card_engine.h"
#include "host_procedures.h"
#include "id_batches.h"
#include "velta/abi/procs/quentar.h"
#include "velta/proc.h"
#include "velta/query.h"
#include "velta/site.h"
#include "velta/tables.h"
#include "velta/text.h"
#include "wait_message.h"
#include "xanl_cache_table.h"

namespace velta::budget::analytic_cards {
namespace {

constexpr obligations::Statement kDeepestLevel = sql::Named("pLLev");
constexpr obligations::Statement kWholeCard = sql::Named("pXAnlCashe");
constexpr const char* kCacheStatementName = "pXAnlCashe";
constexpr uint32_t kHostMarkSet = 23;
// Both the whole-card statement and the by-number statement are bound to this list, so a column
// added here has to be returned by both.
constexpr const char* kResultFields[] = {"XAnl_Rcd", "XAnl_CdCrd", "XAnl_Lvl", "XAnl_Own",
                                         "XAnl_Cd",  "XAnl_RcdR",  "XAnl_Nm",  "XAnl_Del"};

// XAnlCashe on the given index for the scope; its former index and record come back on every exit.
class CachePosition {
public:
    explicit CachePosition(uint32_t index) {
        OpenXAnlCache();
        index_ = rt::XCurIndex(&g_xAnlCacheTable);
        bookmark_ = rt::XBookmark(&g_xAnlCacheTable);
        rt::XSelectIndex(&g_xAnlCacheTable, index);
    }
    // Index first, then record, the reverse of a plain seek: the record is returned to under the
    // caller's own index. A bookmark of 0 or less means there was no record to go back to.
    ~CachePosition() {
        rt::XSelectIndex(&g_xAnlCacheTable, index_);
        if (bookmark_ > 0) rt::XGotoBookmark(&g_xAnlCacheTable, bookmark_);
    }
    CachePosition(const CachePosition&) = delete;
    CachePosition& operator=(const CachePosition&) = delete;

private:
    uint32_t index_ = 0;
    int64_t bookmark_ = 0;
};

// The columns are bound to the table's own record buffer, so each XNext on the query puts the
// fetched row straight into g_xAnlCache, where the loaders read it.
void BindResultFields(rt::TElementaryQuery& query) {
    for (const char* name : kResultFields) query.Fields().Add(XAnlCacheField(name));
}

std::unordered_map<uint8_t, uint16_t> KindsByLevel(const std::vector<TAnlRcvEntry>& receivers) {
    std::unordered_map<uint8_t, uint16_t> kinds;
    for (const TAnlRcvEntry& receiver : receivers) kinds[receiver.level] = receiver.kind;
    return kinds;
}

// Writes the fetched row into XAnlCashe: the seek by number loads the stored row into the shared
// buffer, so the fetched values are put back before the update.
void WriteFetchedRow() {
    const XAnlCacheRecord fetched = g_xAnlCache;
    rt::XUnposition(&g_xAnlCacheTable);
    rt::XSelectIndex(&g_xAnlCacheTable, kByRcd);
    // Whether the number is already stored decides between update and insert, so loading an item
    // twice leaves one row.
    const bool stored = rt::XGetKey(&g_xAnlCacheTable, __FILE_NAME__, __LINE__) != 0;
    g_xAnlCache = fetched;
    if (stored)
        rt::XUpdate(&g_xAnlCacheTable);
    else
        rt::XInsert(&g_xAnlCacheTable);
}

// The rows a load writes into XAnlCashe go in one transaction. When it cannot commit (the host has
// told why) the card's levels go as well, so that the next load reads them again.
void CommitCacheWrites(rt::TableTransaction& writes, uint16_t card) {
    if (writes.IsOpen() && writes.Commit() == 0) XAnlLvlTable_Erase(card);
}

bool HostMarksSet() {
    static rt::Proxy<decl::quentar::s_SizeMarker_> s_SizeMarker_;
    return s_SizeMarker_(kHostMarkSet, 0) != 0;
}

}  // namespace

// Turns the row in the shared buffer into an item. A level the card does not list gives no item
// and writes nothing. The texts are trimmed in place, so the text cache and the table both receive
// the trimmed form.
std::optional<TXAnlItem> CAnlCrdSimply::KeepFetchedRow(const std::unordered_map<uint8_t, uint16_t>& kinds) {
    XAnlCacheRecord& row = g_xAnlCache;
    const auto kind = kinds.find(row.lvl);
    if (kind == kinds.end()) return std::nullopt;
    rt::XStrTrim(row.cd);
    rt::XStrTrim(row.nm);
    TXAnlItem item;
    XAnlCacheAdd(item, kind->second, static_cast<uint32_t>(row.rcdR), row.cd, row.nm);
    item.rcd = static_cast<uint64_t>(row.rcd);
    item.own = static_cast<uint64_t>(row.own);
    item.level = row.lvl;
    item.deleted = row.del;
    std::memcpy(row.nmOrig, row.nm, sizeof row.nmOrig);
    // Comes last because it saves a copy of the buffer as it stands: the trimming and nmOrig have
    // to be in place by then. It also puts the same values back, so a caller can go on reading the
    // row.
    WriteFetchedRow();
    return item;
}

// A null set asks for the whole card. A given set is changed: 0 is taken out, and so are the
// numbers found loaded on the deepest level. With levels loaded and no reload pending, the call
// returns at once.
bool CAnlCrdSimply::LoadLevel(IdSet* ids) {
    std::optional<IdSet> created;
    if (ids != nullptr) ids->erase(0);
    if (!LevelInfo().empty()) {
        if (reloadPending_ == 0) return true;
        if (ids == nullptr) {
            // For a pending reload without a set, the server's list of deepest items stands in for
            // one, so that only the difference is loaded and not the whole card.
            created.emplace();
            if (!FillDeepestLevel(*created)) return false;
            ids = &*created;
        }
    }
    try {
        if (ids != nullptr) {
            const auto deepest = LevelInfo().find(numLvl_);
            if (deepest != LevelInfo().end()) {
                // The deepest level keeps only the requested items; the set keeps those still to load.
                std::vector<uint64_t> unrequested;
                // With 5, 6 and 7 loaded and 6 and 8 requested, 6 leaves the set, 5 and 7 are
                // noted for removal, and 8 remains to be loaded.
                for (const auto& [rcd, item] : deepest->second)
                    if (ids->erase(rcd) == 0) unrequested.push_back(rcd);
                // Done in a second pass, since erasing an element inside the loop above would
                // invalidate the iterator it stands on.
                for (uint64_t rcd : unrequested) deepest->second.erase(rcd);
            } else {
                reloadPending_ = 0;
            }
            if (ids->empty()) return true;
            LoadItemsById(*ids);
        } else {
            LoadCardItems();
        }
    } catch (const std::bad_alloc&) {
        // The levels may be partly filled by now. The flag keeps the next LoadLevel from taking
        // them as complete.
        reloadPending_ = 1;
        throw CAnlEngineException("Ошибка выделения памяти. Операция построения дерева аналитики.", 0);
    }
    reloadPending_ = 0;
    return true;
}

// The numbers of the card's deepest level on the server.
bool CAnlCrdSimply::FillDeepestLevel(IdSet& ids) {
    AnlFields fields;
    rt::TSimpleQuery query;
    query.Fields().Add(fields.cXAnl_Rcd.GetFD());
    query.Params().Add(fields.cXAnl_CdCrd.GetFD()).Add(fields.cXAnl_Lvl.GetFD());
    FldRef_SetLong(FldRef{&fields.cXAnl_CdCrd}, card_);
    FldRef_SetLong(FldRef{&fields.cXAnl_Lvl}, numLvl_);
    if (query.Prepare(kDeepestLevel.name, kDeepestLevel.text, 0) == 0 || query.Execute() == 0) return false;
    // LoadLevel calls this outside its own try block, so running out of memory has to be turned
    // into the engine's exception here.
    try {
        rt::XTop(query.DataSet());
        while (rt::XNext(query.DataSet()) != 0)
            ids.insert(static_cast<uint64_t>(FldRef_GetSum(FldRef{&fields.cXAnl_Rcd})));
    } catch (const std::bad_alloc&) {
        throw CAnlEngineException("Ошибка выделения памяти. Загрузка данных сервера.", 0);
    }
    return true;
}

void CAnlCrdSimply::LoadCardItems() {
    const CachePosition position(kByCode);
    LocFDByte showLogDel("ShowLogDel");
    FldRef_SetLong(FldRef{&showLogDel}, showDeleted_);
    rt::TSimpleQuery query;
    BindResultFields(query);
    query.Params().Add(XAnlCacheField("XAnl_CdCrd")).Add(showLogDel.GetFD());
    // The card parameter is bound to this buffer field, so it is set after CachePosition has
    // finished moving the table and before the statement runs.
    g_xAnlCache.cdCrd = static_cast<int16_t>(card_);
    const auto kinds = KindsByLevel(receivers_);
    WaitMsgStart("Загрузка картотеки");
    if (query.Prepare(kWholeCard.name, kWholeCard.text, 0) != 0 && query.Execute() != 0) {
        rt::XSelectIndex(&g_xAnlCacheTable, kByRcd);
        rt::TableTransaction writes(&g_xAnlCacheTable);
        // Rows come by level: each level's items join its map when the level changes.
        std::vector<TXAnlItem> gathered;
        uint8_t gatheredLevel = 0;
        const auto flush = [&] {
            LevelItemMap& level = LevelItemsOf(gatheredLevel);
            for (const TXAnlItem& item : gathered) level[item.rcd] = item;
            gathered.clear();
        };
        rt::XTop(query.DataSet());
        while (rt::XNext(query.DataSet()) != 0) {
            // Since rows come by level, the first one deeper than the card's level count ends the
            // load.
            if (g_xAnlCache.lvl > numLvl_) break;
            // Flushes under the old level before gatheredLevel changes. For rows of levels 1, 1, 2
            // the third row sends two items to level 1's map, and the last item goes in with the
            // flush after the loop.
            if (g_xAnlCache.lvl != gatheredLevel && !gathered.empty()) flush();
            gatheredLevel = g_xAnlCache.lvl;
            if (const auto item = KeepFetchedRow(kinds)) gathered.push_back(*item);
        }
        if (!gathered.empty()) flush();
        CommitCacheWrites(writes, card_);
    }
    FinishCoffee();
}

void CAnlCrdSimply::LoadItemsById(const IdSet& ids) {
    if (ids.empty()) return;
    const CachePosition position(kByRcd);
    const std::vector<TXAnlIdList> batches = IdBatches(ids, rt::XSystemInfo().serverType);
    if (HostMarksSet()) return;
    const auto kinds = KindsByLevel(receivers_);
    rt::TableTransaction writes(&g_xAnlCacheTable);
    // Items of different batches can share ancestors, which are then fetched again. The map
    // assignment and the update of the stored row make the repeat a plain overwrite.
    for (const TXAnlIdList& batch : batches) {
        const std::string text = AncestorStatement(numLvl_, batch.text);
        rt::TSimpleQuery query;
        BindResultFields(query);
        // A failed batch ends the loop, but the rows of the earlier batches are still committed
        // below.
        if (query.Prepare(kCacheStatementName, text.c_str(), 0) == 0 || query.Execute() == 0) break;
        rt::XTop(query.DataSet());
        while (rt::XNext(query.DataSet()) != 0) {
            LevelItemMap& level = LevelItemsOf(g_xAnlCache.lvl);
            if (const auto item = KeepFetchedRow(kinds)) level[item->rcd] = *item;
        }
    }
    CommitCacheWrites(writes, card_);
}

void CAnlCrdSimply::KeepCreatedItem(uint64_t rcd, uint8_t level, uint64_t owner, const TXAnlPathEntry& entry) {
    const CachePosition position(kByRcd);
    XAnlCacheRecord& row = g_xAnlCache;
    // Clears what the previous row left in the buffer, such as its deletion mark, which is not set
    // below but would be stored with the new item.
    row = XAnlCacheRecord{};
    row.rcd = static_cast<int64_t>(rcd);
    row.cdCrd = static_cast<int16_t>(card_);
    row.lvl = level;
    row.own = static_cast<int64_t>(owner);
    std::snprintf(row.cd, sizeof row.cd, "%s", entry.code.c_str());
    row.rcdR = static_cast<int32_t>(entry.reference);
    std::snprintf(row.nm, sizeof row.nm, "%s", entry.name.c_str());
    TXAnlItem item;
    // When the card does not list the level, nothing was written to XAnlCashe. The item then gets
    // kind 0 and is kept in the level table alone.
    if (const auto kept = KeepFetchedRow(KindsByLevel(receivers_)))
        item = *kept;
    else
        XAnlCacheAdd(item, 0, entry.reference, rt::XStrTrim(row.cd), rt::XStrTrim(row.nm));
    item.rcd = rcd;
    item.own = owner;
    item.level = level;
    LevelItemsOf(level)[rcd] = item;
    CodeIndex& index = LevelItems();
    // An empty index counts as not built, so nothing is added to it. The key joins code and owner
    // because the same code may stand under different owners.
    if (!index.empty()) index[level][XAnlCodeKey(row.cd, owner)] = rcd;
    reloadPending_ = 0;
}

// Walks down one level per code, each found item being the owner sought in the next round. For
// codes 01 and 05, if 01 under owner 0 is item 40, then 05 is sought on level 2 under owner 40.
// Only rows already in XAnlCashe can be found, so the card's items have to be loaded first. An
// empty path in mode 2 gives 0.
uint64_t CAnlCrdSimply::FindByCodes(const std::vector<TAnlPathEntry>& path, int32_t mode) {
    constexpr int32_t kAnyLength = 2;
    if (mode != kAnyLength && path.size() != numLvl_) return 0;
    OpenXAnlCache();
    // The path index is defined at its first use, and before CachePosition, which selects it.
    if (rt::XHasIndex(&g_xAnlCacheTable, kByPath) == 0) rt::XDefineIndex(&g_xAnlCacheTable, kByPath, kByPathFields);
    const CachePosition position(kByPath);
    uint64_t found = 0;
    for (size_t i = 0; i < path.size(); ++i) {
        // The whole key is set again in each round, because a successful seek loads the found row
        // over it.
        XAnlCacheRecord& key = g_xAnlCache;
        key.cdCrd = static_cast<int16_t>(card_);
        key.lvl = static_cast<uint8_t>(i + 1);
        key.own = static_cast<int64_t>(i == 0 ? 0 : found);
        std::snprintf(key.cd, sizeof key.cd, "%s", path[i].code.c_str());
        if (rt::XGetKey(&g_xAnlCacheTable, __FILE_NAME__, __LINE__) == 0) return 0;
        found = static_cast<uint64_t>(g_xAnlCache.rcd);
    }
    return found;
}

}  // namespace velta::budget::analytic_cards
