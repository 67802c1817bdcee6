/*
 * Holds the containers shared by the module as function-local statics, each built on first use.
 * XAnlCacheAdd stores an object's texts and leaves a pointer to them in the item; a look-up tries
 * that pointer, then the last answer, then the cache. Erasing or emptying levels raises a
 * generation number, which the item search compares before it trusts a place it kept in a level's
 * map.
 */
#include "level_table.h"

#include <functional>
#include <unordered_map>
#include <utility>

#include "velta/crc32.h"

namespace velta::budget::analytic_cards {

// Kind and reference repeat the cache's key, so that Lookup can tell whether an item's pointer
// fits the object asked for.
struct TXAnlTextEntry {
    uint16_t kind = 0;
    uint64_t reference = 0;
    std::string code;
    std::string name;
};

namespace {

struct ObjectKey {
    uint16_t kind;
    uint64_t reference;
    bool operator==(const ObjectKey&) const = default;
};

struct ObjectKeyHash {
    size_t operator()(const ObjectKey& key) const {
        // Without the multiplication, kind 1 with reference 2 and kind 2 with reference 1 would
        // both give 3.
        return std::hash<uint64_t>()(key.reference * 0x9E3779B97F4A7C15ULL ^ key.kind);
    }
};

// Never erased: the last answer and the items point into it.
std::unordered_map<ObjectKey, TXAnlTextEntry, ObjectKeyHash>& TextCache() {
    // Growth of an unordered_map moves no element, so pointers to entries stay good while texts
    // are added.
    static std::unordered_map<ObjectKey, TXAnlTextEntry, ObjectKeyHash> cache;
    return cache;
}

// The last answer, tagged with the CRC-32 from -1 of the kind then the reference's 8 bytes.
struct LastAnswer {
    bool held = false;
    uint32_t tag = 0;
    const TXAnlTextEntry* texts = nullptr;
};

LastAnswer& Last() {
    static LastAnswer last;
    return last;
}

const TXAnlTextEntry& Lookup(const TXAnlItem& item, uint16_t kind) {
    static const TXAnlTextEntry kNone;
    const uint16_t objectKind = kind != 0 ? kind : item.kind;
    const uint64_t reference = item.altReference != 0 ? item.altReference : item.reference;
    const TXAnlTextEntry* own = item.textEntry;
    // The pointer stands for the item's own kind and reference. With reference 70 and alternative
    // reference 90 the object asked for is 90, so the entry for 70 is passed over.
    if (own != nullptr && own->kind == objectKind && own->reference == reference) return *own;
    uint32_t tag = rt::Crc32Update(0xFFFFFFFFU, &objectKind, sizeof objectKind);
    tag = rt::Crc32Update(tag, &reference, sizeof reference);
    LastAnswer& last = Last();
    if (last.held && last.tag == tag) return *last.texts;
    const auto found = TextCache().find({objectKind, reference});
    last.texts = found != TextCache().end() ? &found->second : &kNone;
    last.tag = tag;
    last.held = true;
    return *last.texts;
}

std::map<uint16_t, CardLevels>& LevelTable() {
    static std::map<uint16_t, CardLevels> table;
    return table;
}

uint64_t& Generation() {
    static uint64_t generation = 0;
    return generation;
}

}  // namespace

std::map<uint16_t, TCardCacheEntry>& CardCache() {
    static std::map<uint16_t, TCardCacheEntry> cache;
    return cache;
}

CardLevels& XAnlLvlTable_Find(uint16_t card) { return LevelTable()[card]; }

void XAnlLvlTable_Erase(uint16_t card) {
    // Raised even when the card has no entry; a search under way then walks its level again from
    // the start and leaves out the hits already given.
    ++Generation();
    if (card == 0)
        LevelTable().clear();
    else
        LevelTable().erase(card);
}

void XAnlLvlTable_ClearLevels(uint16_t card) {
    ++Generation();
    XAnlLvlTable_Find(card).levels.clear();
}

uint64_t XAnlLvlTable_Generation() { return Generation(); }

uint64_t XAnlCodeKey(const std::string& code, uint64_t owner) {
    uint8_t ownerBytes[sizeof owner];
    // Shifting makes the byte order the same on any machine: owner 258 gives 2, 1, then six zeros.
    for (size_t i = 0; i < sizeof owner; ++i) ownerBytes[i] = static_cast<uint8_t>(owner >> (8 * i));
    const uint32_t codePart = rt::Crc32Update(0, code.data(), static_cast<uint32_t>(code.size()));
    return rt::Crc32Update(codePart, ownerBytes, sizeof ownerBytes);
}

void XAnlCacheAdd(TXAnlItem& item, uint16_t kind, uint64_t reference, const std::string& code,
                  const std::string& name) {
    // This wipes the number, level and owner as well, so a caller sets them after the call.
    item = TXAnlItem{};
    item.kind = kind;
    item.reference = reference;
    TXAnlTextEntry& entry = TextCache()[{kind, reference}];
    // Items already pointing at this entry see the new texts at once.
    entry = TXAnlTextEntry{kind, reference, code, name};
    item.textEntry = &entry;
    // A changed text must not be answered from the last look-up.
    Last().held = false;
}

void XAnlTextEntry_Prefetch(const TXAnlTextEntry* entry, bool code) {
    // Reads the entry itself to find the text's address, so the search walk asks for the entry
    // some links earlier.
    if (entry != nullptr) __builtin_prefetch(code ? entry->code.data() : entry->name.data());
}

std::string XAnlKey_LookupRec(const TXAnlItem& item, uint16_t kind) { return Lookup(item, kind).code; }

std::string XAnlKey_LookupText(const TXAnlItem& item, uint16_t kind) { return Lookup(item, kind).name; }

const std::string& XAnlKey_Code(const TXAnlItem& item) { return Lookup(item, 0).code; }

const std::string& XAnlKey_Name(const TXAnlItem& item) { return Lookup(item, 0).name; }

}  // namespace velta::budget::analytic_cards
