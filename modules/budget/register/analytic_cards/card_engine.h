// The analytic-card engine: one card at a time, its levels read from the server, its items brought
// into the module-wide level table and the module table XAnlCashe, an item found by the codes of
// its path.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "anl_records.h"
#include "level_table.h"
#include "stop_flag.h"

namespace velta::budget::analytic_cards {

// A level's entry of a path, from level 1 down.
struct TAnlPathEntry {
    std::string code;
};

// A pending deletion of an item.
struct TDeleteRequest {
    uint64_t rcd = 0;
    uint64_t own = 0;
    uint8_t level = 0;
    uint8_t inUse = 0;
};

using IdSet = std::set<uint64_t>;

// An item of a delete request: its level and number, ordered by level first.
struct TXAnlItemKey {
    uint8_t level = 0;
    uint64_t rcd = 0;
    auto operator<=>(const TXAnlItemKey&) const = default;
};
using ItemKeySet = std::set<TXAnlItemKey>;

bool IsRealItemKey(const TXAnlItemKey& key);

// InsertCrt's status.
enum InsertStatus : int32_t {
    kItemCreated = 0,
    kPathExists = 1,  // also: a custom dictionary's object the user may not select (answer 0)
    kNameNotFound = 2,
    kNotCreated = 3,
    kPendingDeletion = 4,
    kEmptyPath = 6,
};

class CAnlCrdAbs {
public:
    CAnlCrdAbs() = default;
    CAnlCrdAbs(const CAnlCrdAbs&) = delete;
    CAnlCrdAbs& operator=(const CAnlCrdAbs&) = delete;

    // Reserved1 to Reserved3 keep the class's operations in the order its callers know; they do nothing.
    virtual void Reserved1(int32_t argument) = 0;
    virtual void Reserved2(int32_t argument) = 0;
    // True when the card has at least one level.
    virtual bool LoadCard(uint16_t card, bool reload) = 0;
    // May throw CAnlEngineException.
    virtual bool LoadLevel(IdSet* ids) = 0;
    // Makes sure the path exists on the current card; the deepest item, `status` as InsertStatus says.
    virtual uint64_t InsertCrt(TXAnlPath& path, int32_t* status) = 0;
    // Slot 5: deletes the deepest real item of the set unless a document refers to it; true when
    // the item was deleted.
    virtual bool RequestDelete(const ItemKeySet& keys) = 0;
    // Slot 6: the first item whose code (field 1) or name matches the "*"-separated words of the
    // pattern, from the level filter's level on (0: every level); the pattern's runs of "*" are
    // made single. Case-sensitive when the flag is not 0.
    virtual TAnlHit FindFirst(std::string& pattern, int32_t field, uint8_t levelFilter, uint8_t caseSensitive) = 0;
    virtual TAnlHit FindNext(bool first) = 0;
    // The number of entries of the list; may throw CAnlEngineException.
    virtual size_t BuildTree(TXAnlTreeList& list) = 0;

protected:
    ~CAnlCrdAbs() = default;
};

class CAnlCrdSimply : public CAnlCrdAbs {
public:
    CAnlCrdSimply(uint16_t card, uint8_t reservedFlag, int32_t orderMode);
    // Virtual: the tree cursor derives from the engine.
    virtual ~CAnlCrdSimply();
    CAnlCrdSimply(const CAnlCrdSimply&) = delete;
    CAnlCrdSimply& operator=(const CAnlCrdSimply&) = delete;

    void Reserved1(int32_t /*argument*/) override {}
    void Reserved2(int32_t /*argument*/) override {}
    bool LoadCard(uint16_t card, bool reload) override;
    bool LoadLevel(IdSet* ids) override;
    uint64_t InsertCrt(TXAnlPath& path, int32_t* status) override;
    bool RequestDelete(const ItemKeySet& keys) override;
    TAnlHit FindFirst(std::string& pattern, int32_t field, uint8_t levelFilter, uint8_t caseSensitive) override;
    TAnlHit FindNext(bool first) override;
    size_t BuildTree(TXAnlTreeList& list) override;
    // Shows the item's path in the item editor, a level the path skips at 0; false without opening it
    // for item 0, a path broken above a found item, or an item on a level the card does not list.
    virtual bool Edit(uint64_t rcd);
    // Fills Nodes from the level table; with codes (one per level from level 1, empty: any) only
    // the items above a deepest item whose chain matches them all.
    virtual bool BuildNodes(const std::vector<std::string>* codes);
    // Appends the item's subtree in pre-order, children by code when the mode is 1, else by name.
    virtual bool CollectChildren(std::vector<TXAnlItem>& list, uint64_t rcd, int32_t mode);
    // Fills the card's code index unless codes are given or Nodes is filled.
    virtual bool BuildCodeIndex(const std::vector<std::string>* codes);
    // Deletes the item on the server, then from the level table; a failed delete keeps it.
    virtual void Delete(uint64_t rcd, uint8_t level);
    // The item of the path's last entry; 0 when a code is not found or, unless the mode is 2, the
    // path does not have one entry per level.
    virtual uint64_t FindByCodes(const std::vector<TAnlPathEntry>& path, int32_t mode);
    virtual void Reserved3() {}

    // The item, or its ancestor on the level (0: the item itself); an empty record when neither is loaded.
    TXAnlItem FindAncestor(uint64_t rcd, uint8_t level);
    // The codes of the item's path from level 1 and its name, joined by "."; the number, or 0 for an
    // empty text. The mode is not used.
    uint64_t PathText(std::string& text, uint64_t rcd, int32_t mode);

    // Whether the item's text matches every word of the search, the first at the text's start.
    static bool ItemMatches(const TSearchState& search, const TXAnlItem& item);

    // Runs the usage statements for the request's item until one finds a use and, on a use, shows
    // where; the answer is always 0, the shape of a thread routine.
    virtual int32_t CheckItemUsage(TDeleteRequest& request);
    // Deletes the request's item unless it is in use, and closes the request; true when deleted.
    bool CompleteDelete(TDeleteRequest request);
    // Waits for the stop signal, then completes the request; nothing starts it.
    void DeleteWaitThread(const TDeleteRequest& request);
    size_t PendingDeleteCount() const { return pendingDeletes_.size(); }

    // Makes another card current with the given items loaded; on failure the old card is reloaded.
    bool SwitchCard(uint16_t card, IdSet* ids);

    uint8_t NumLevels() const { return numLvl_; }
    void SetShowDeleted(bool show) { showDeleted_ = show ? 1 : 0; }
    uint16_t CurrentCard() const { return card_; }
    const std::string& CardName() const { return cardName_; }
    const std::vector<TAnlRcvEntry>& Receivers() const { return receivers_; }
    bool ReloadPending() const { return reloadPending_ != 0; }
    bool StopSignalled() const { return stop_.IsSet(); }
    const std::unordered_map<uint64_t, TXAnlNode>& Nodes() const { return nodes_; }
    int32_t OrderMode() const { return orderMode_; }

    // The current card's items by level, and its code index, in the level table.
    LevelMap& LevelInfo();
    CodeIndex& LevelItems();
    // The current card's items of the level, created empty when missing.
    LevelItemMap& LevelItemsOf(uint8_t level);

protected:
    uint8_t numLvl_ = 0;
    int32_t orderMode_;
    uint16_t card_ = 0;
    std::unordered_map<uint64_t, TXAnlNode> nodes_;
    TSearchState search_;

private:
    bool EnterLevel(uint8_t level);
    std::pair<LevelItemMap::const_iterator, bool> ResumePoint(const LevelItemMap& items, bool first) const;
    const TXAnlItem* ScanLevel(const LevelItemMap& items, bool first);
    size_t ConfirmKnownPart(const TXAnlPath& path, TXAnlPath::const_iterator firstNew);
    bool ReadNames(TXAnlPath& path, TXAnlPath::iterator from, int32_t& status);
    std::optional<TXAnlItem> FindExisting(uint8_t level, uint64_t parent, const std::string& code, uint32_t reference);
    // A created item into XAnlCashe, the level table and, when the card has one, the code index.
    void KeepCreatedItem(uint64_t rcd, uint8_t level, uint64_t owner, const TXAnlPathEntry& entry);
    void CollectFrom(std::vector<TXAnlItem>& list, uint64_t rcd, int32_t mode, size_t depth);
    void AddFilteredChains(const std::map<uint8_t, std::string>& filter);
    void LoadCardItems();
    void LoadItemsById(const IdSet& ids);
    bool ReadCard(uint16_t card);
    bool FillDeepestLevel(IdSet& ids);
    void WaitForPendingDeletes();
    // The row in XAnlCashe's buffer as an item of the level's receiver, written into XAnlCashe.
    std::optional<TXAnlItem> KeepFetchedRow(const std::unordered_map<uint8_t, uint16_t>& kinds);

    uint8_t reservedFlag_;
    uint8_t reloadPending_ = 0;
    uint8_t showDeleted_ = 1;
    std::mutex pendingLock_;
    StopFlag stop_;
    std::string cardName_;
    std::vector<TAnlRcvEntry> receivers_;
    std::list<TDeleteRequest> pendingDeletes_;
};

// Adds the item to the node's children by code and by name.
void AddChild(TXAnlNode& node, const TXAnlItem& item);
// The node's child by code with the item's code and the same object; the map's end when none.
std::multimap<std::string, TXAnlItem>::iterator FindChildLike(TXAnlNode& node, const TXAnlItem& item);

// Erases the card (0: all) from the level table and the card cache.
void ResetAnlCache(uint16_t card);
// Erases the card (0: all) from the card cache.
void DropCardCache(uint16_t card);
// Closes InsertCrt's statement; the next InsertCrt prepares it again.
void DropInsertQuery();

}  // namespace velta::budget::analytic_cards
