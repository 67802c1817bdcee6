// Field saves: the first 32 outstanding saves live in fixed slots with an occupancy mask; when the
// last slot is taken, every slot moves to the field cache, a host list per table ordered by
// sequence number, and the slots start again from 0.
#include <cstdlib>
#include <cstring>

#include "field_saves.h"
#include "velta/abi/procs/quentar.h"
#include "velta/abi/utf8_cut.h"
#include "velta/error.h"
#include "velta/module.h"
#include "velta/saved_state.h"
#include "velta/source_file.h"
#include "velta/tables.h"

namespace velta::rt {

namespace {

namespace quentar = decl::quentar;

constexpr size_t kNameChars = 33;
// One slot per bit of the 32-bit g_mask, so this cannot grow without a wider mask.
constexpr int kSlots = 32;
constexpr int kListGroup = 32;

// One save: what the list service keeps for a spilled save. A table's spilled saves are numbered
// 1..n in age order; the number is wider than the list's 16-bit count, so it never wraps onto
// a save still in the list (an 8-bit number would, after 255 spilled saves of one table).
struct FieldSave {
    uint32_t sequence = 0;
    void* copy = nullptr;
    char file[kNameChars + 1] = {};
    uint16_t line = 0;
};

struct FieldSlot {
    char table[kNameChars + 1] = {};
    FieldSave save;
};

// A table's element of the field cache, with the list of its spilled saves.
struct CachedTable {
    char table[kNameChars + 1] = {};
    quentar::ListObject saves;
};

FieldSlot g_slots[kSlots];
// Bit i is set while g_slots[i] holds a save: 0x5 means slots 0 and 2.
uint32_t g_mask;
quentar::ListObject g_cache;

Proxy<quentar::s_ListObject_CreateGroup_> g_createList;
Proxy<quentar::s_ListObject_Add_> g_add;
Proxy<quentar::s_ListObject_AddSort_> g_addSorted;
Proxy<quentar::s_ListObject_Sort_> g_sort;
Proxy<quentar::s_ListObject_Item_> g_item;
Proxy<quentar::s_ListObject_Delete_> g_delete;
Proxy<quentar::s_ListObject_Repack_> g_repack;
Proxy<quentar::s_ListObject_Destroy_> g_destroy;

bool Occupied(int slot) { return (g_mask & (1u << slot)) != 0; }

// Copies at most kNameChars bytes, never cutting a character.
void CopyName(char (&to)[kNameChars + 1], const char* from) {
    const size_t length = from ? Utf8FitBytes(from, kNameChars) : 0;
    if (length > 0) std::memcpy(to, from, length);
    to[length] = '\0';
}

int BySequence(const void* a, const void* b) {
    const uint32_t left = static_cast<const FieldSave*>(a)->sequence;
    const uint32_t right = static_cast<const FieldSave*>(b)->sequence;
    // Compared rather than subtracted, because a difference of two uint32_t values need not fit in
    // an int.
    return left < right ? -1 : left > right ? 1 : 0;
}

template <class T>
T* Item(quentar::ListObject& list, uint32_t index) {
    return static_cast<T*>(g_item(&list, index));
}

CachedTable* FindCached(const char* table) {
    for (uint32_t i = 0; i < g_cache.count; ++i) {
        CachedTable* cached = Item<CachedTable>(g_cache, i);
        if (cached != nullptr && std::strcoll(cached->table, table) == 0) return cached;
    }
    return nullptr;
}

CachedTable* FindOrAddCached(const char* table) {
    if (CachedTable* cached = FindCached(table)) return cached;
    // The cache list is made on the first spill, and the table's own save list later in Spill.
    if (g_cache.elements == nullptr && !g_createList(&g_cache, kListGroup, sizeof(CachedTable))) return nullptr;
    CachedTable added;
    CopyName(added.table, table);
    if (!g_add(&g_cache, &added)) return nullptr;
    // The caller needs the stored element, not the local one it was added from.
    return Item<CachedTable>(g_cache, g_cache.count - 1);
}

// A spilled save that the list service cannot keep is lost, with its copy.
void Spill(FieldSlot& slot) {
    CachedTable* cached = FindOrAddCached(slot.table);
    // Saves are dropped newest first, so those left are numbered 1 to count without gaps: with
    // three spilled, the next gets 4.
    slot.save.sequence = (cached ? uint32_t{cached->saves.count} : 0) + 1;
    const bool kept =
        cached != nullptr &&
        (cached->saves.elements != nullptr || g_createList(&cached->saves, kListGroup, sizeof(FieldSave))) &&
        g_addSorted(&cached->saves, &slot.save, BySequence);
    // A kept save hands its copy to the list, so the slot is cleared below without freeing it.
    if (!kept) std::free(slot.save.copy);
    slot = FieldSlot{};
}

void SpillSlots() {
    // Slots run from oldest to newest, so ascending order gives the sequence numbers their age
    // order.
    for (int i = 0; i < kSlots; ++i)
        if (Occupied(i)) Spill(g_slots[i]);
    // Cleared last, since Occupied reads it during the loop.
    g_mask = 0;
}

// The slot after the highest taken one; gaps are not reused, so slot order stays age order. With
// slots 0, 1 and 3 taken the answer is 4. Slot 31 must be free, or the answer would be 32, outside
// the array.
int NextSlot() {
    if (g_mask == 0) return 0;
    int highest = kSlots - 1;
    while (!Occupied(highest)) --highest;
    return highest + 1;
}

// Searches downwards, so the first match is the table's latest save.
int NewestSlotOf(const char* table) {
    for (int i = kSlots - 1; i >= 0; --i)
        if (Occupied(i) && std::strcoll(g_slots[i].table, table) == 0) return i;
    return -1;
}

// Frees the copy while save still points into the list. When the table's last save goes, its list
// is destroyed before the cache element that holds it.
void DropCached(CachedTable* cached, FieldSave* save) {
    std::free(save->copy);
    g_delete(&cached->saves, save);
    if (cached->saves.count == 0) {
        g_destroy(&cached->saves);
        g_delete(&g_cache, cached);
    } else {
        g_repack(&cached->saves);
        g_sort(&cached->saves, BySequence);
    }
    if (g_cache.count == 0) g_destroy(&g_cache);
}

const char* DropTitle(int restore) { return restore ? "s_RestBaseFld" : "s_ClearBaseFld"; }

void ReportCache(const char* text) {
    for (uint32_t i = 0; i < g_cache.count; ++i) {
        CachedTable* cached = Item<CachedTable>(g_cache, i);
        if (cached == nullptr) continue;
        const unsigned left = cached->saves.count;
        VELTA_REPORT("_FreeStoreLst", kReportAlways)
        ("Error", "%s %s (%u)\nв модуле %s", text, cached->table, left, g_moduleRecord.code);
        for (uint32_t j = 0; j < cached->saves.count; ++j) {
            FieldSave* save = Item<FieldSave>(cached->saves, j);
            if (save == nullptr) continue;
            VELTA_REPORT("_FreeStoreLst", kReportAlways)
            ("Error", "%s %s (%u)\nв модуле %s\nСохранение выполнено в модуле %s, строка %d", text, cached->table, left,
             g_moduleRecord.code, save->file, int{save->line});
            // Leftover saves are discarded here, not restored.
            std::free(save->copy);
        }
        g_destroy(&cached->saves);
    }
    g_destroy(&g_cache);
}

void ReportSlots(const char* text) {
    for (int i = 0; i < kSlots; ++i) {
        if (!Occupied(i)) continue;
        FieldSlot& slot = g_slots[i];
        VELTA_REPORT("_FreeStoreFldCache", kReportAlways)
        ("Error", "%s %s\nв модуле %s\nСохранение выполнено в модуле %s, строка %u", text, slot.table,
         g_moduleRecord.code, slot.save.file, unsigned{slot.save.line});
        std::free(slot.save.copy);
        slot = FieldSlot{};
    }
    g_mask = 0;
}

}  // namespace

// Spills the slots if the last is taken, copies the record buffer and notes where the save was
// made. Answers 1 when stored, 0 after a report; s_DropBaseFldPrm later takes the save back.
int s_StoreBaseFldPrm(TableDescr* table, const char* sourceFile, unsigned line) {
    if (table == nullptr) {
        VELTA_REPORT("s_StoreBaseFldPrm", kReportAlways)
        ("Error", "!pBase\nМодуль %s (%s)\nFile: %s, Line: %u", g_moduleRecord.code, g_moduleRecord.author, sourceFile,
         line);
        return 0;
    }
    // Has to come before NextSlot, which relies on slot 31 being free.
    if (Occupied(kSlots - 1)) SpillSlots();
    const int slot = NextSlot();
    void* copy = XSaveRecBuf(table);
    if (copy == nullptr) {
        VELTA_REPORT("s_StoreBaseFldPrm", kReportAlways)
        ("Error", "!(%s)\nМодуль %s (%s)\nFile: %s, Line: %u", table->name, g_moduleRecord.code, g_moduleRecord.author,
         sourceFile, line);
        return 0;
    }
    // Marked only after the copy exists, so a failed save takes no slot.
    g_mask |= 1u << slot;
    FieldSlot& taken = g_slots[slot];
    CopyName(taken.table, table->name);
    taken.save = FieldSave{};
    taken.save.copy = copy;
    CopyName(taken.save.file, BaseName(sourceFile));
    taken.save.line = static_cast<uint16_t>(line);
    return 1;
}

// Ends the latest save of the table, putting the record buffer back first when restore is
// non-zero. Nested saves therefore unwind last in, first out: after saves A and B, the first call
// takes B and the second A.
int s_DropBaseFldPrm(TableDescr* table, int restore, const char* sourceFile, unsigned line) {
    if (table == nullptr) {
        VELTA_REPORT("s_DropBaseFldPrm", kReportAlways)
        (DropTitle(restore), "!pBase\nМодуль %s (%s)\nFile: %s, Line: %u", g_moduleRecord.code, g_moduleRecord.author,
         sourceFile, line);
        return 0;
    }
    char name[kNameChars + 1];
    // Cut in the same way as the stored names; otherwise a name over 33 bytes would not match.
    CopyName(name, table->name);
    const int slot = NewestSlotOf(name);
    // Slots hold later saves than the cache, so the cache is searched only when no slot matches.
    CachedTable* cached = slot < 0 ? FindCached(name) : nullptr;
    // The cached list is sorted by sequence, so its last item is the newest.
    FieldSave* save = slot >= 0 ? &g_slots[slot].save
                      : cached  ? Item<FieldSave>(cached->saves, cached->saves.count - 1)
                                : nullptr;
    if (save == nullptr) {
        VELTA_REPORT("s_DropBaseFldPrm", kReportAlways)
        (DropTitle(restore), "Вызов без s_StoreBaseFld(%s)\nМодуль %s (%s)\nFile: %s, Line: %u", table->name,
         g_moduleRecord.code, g_moduleRecord.author, sourceFile, line);
        return 0;
    }
    if (restore) XRestRecBuf(table, save->copy);
    if (slot >= 0) {
        std::free(save->copy);
        g_slots[slot] = FieldSlot{};
        g_mask &= ~(1u << slot);
    } else {
        DropCached(cached, save);
    }
    return 1;
}

bool CheckFieldSaves(const char* text) {
    // Worked out first, because both reports empty what they list. The method answers true when
    // nothing was left.
    const bool left = g_cache.count != 0 || g_mask != 0;
    if (g_cache.count != 0) ReportCache(text);
    ReportSlots(text);
    return !left;
}

}  // namespace velta::rt
