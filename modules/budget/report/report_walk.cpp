// The report engine's lazy rows: one level of paths under a parent written into a caller's base when
// its grid first needs them.
#include "obligation_tables.h"
#include "report_engine.h"
#include "velta/tables.h"
#include "velta/text.h"
#include "velta/values.h"

namespace velta::budget {

namespace {

// Despite its name, this goes to the rows of every level but the last, whether or not the item has
// groups.
constexpr int32_t kGroupIcon = 2;
constexpr int32_t kNegativeKind = 2;

// The value into the field, converted to its type; nothing when the target has no such field.
void PutNumber(MeroFD* field, int32_t number) {
    if (field == nullptr) return;
    MeroFD value = DataField(field->name, &number, kTypeInt32);
    rt::XFldCopy(field, &value);
}

void PutText(MeroFD* field, const std::string& text) {
    if (field == nullptr) return;
    // The descriptor needs writable storage, and the parameter is const. The copy lives until
    // XFldCopy has taken the value.
    std::string copy = text;
    MeroFD value = DataField(field->name, copy.data(), kTypeText, static_cast<uint16_t>(copy.size()));
    rt::XFldCopy(field, &value);
}

// The target's fields a row is written into, looked up once a level.
struct RowFields {
    // A field that comes back null is skipped by PutNumber and PutText, so targets with fewer
    // columns can share the same walk.
    explicit RowFields(TableDescr* target)
        : rcd(obligations::FieldOf(*target, "BdjR_FRcd")),
          owner(obligations::FieldOf(*target, "BdjR_FOwn")),
          code(obligations::FieldOf(*target, "BdjR_Cd")),
          name(obligations::FieldOf(*target, "BdjR_Nm")),
          level(obligations::FieldOf(*target, "BdjR_Lev")),
          treeLevel(obligations::FieldOf(*target, "BdjR_TreeLev")),
          kind(obligations::FieldOf(*target, "BdjR_SprID")),
          path(obligations::FieldOf(*target, "BdjR_CRCRcd")),
          parent(obligations::FieldOf(*target, "BdjR_CRCPRcd")),
          type(obligations::FieldOf(*target, "BdjR_Typ")),
          icon(obligations::FieldOf(*target, "sBdj_AnlIco")),
          flag(obligations::FieldOf(*target, "BdjR_BDK")) {}
    MeroFD* rcd;
    MeroFD* owner;
    MeroFD* code;
    MeroFD* name;
    MeroFD* level;
    MeroFD* treeLevel;
    MeroFD* kind;
    MeroFD* path;
    MeroFD* parent;
    MeroFD* type;
    MeroFD* icon;
    MeroFD* flag;
};

}  // namespace

// Writes the rows of one level under parentKey, and with recurse the levels below each row as
// well. A null target or a level without items writes nothing.
void CBldBdjTreeAndCrc32::WalkReportRows(uint32_t parentKey, int32_t level, TableDescr* target, RowCallback callback,
                                         void* argument, bool recurse, const std::vector<int64_t>* parentItems) {
    if (target == nullptr) return;
    const rt::ScopeRecBuf keep(target);
    const std::vector<UnionItem>& items = union_.ItemsOf(level);
    if (items.empty()) return;
    const RowFields fields(target);
    // The level and parent key go into the record first because the range set next is meant to
    // cover the rows of this parent.
    PutNumber(fields.treeLevel, level);
    PutNumber(fields.parent, static_cast<int32_t>(parentKey));
    rt::XRange(target, 2, __FILE_NAME__, __LINE__);
    rt::XTop(target);
    const bool written = rt::XNext(target) != 0;
    rt::XRange(target, 0, __FILE_NAME__, __LINE__);
    // One existing row counts as the whole level being written, so a repeated call adds no
    // duplicates. It also makes no callbacks and does not descend further.
    if (written) return;

    const bool lastLevel = level >= union_.LevelCount();
    for (const UnionItem& item : items) {
        const uint32_t path = union_.PathKey(parentKey, level, item);
        // Clearing wipes the level and parent key set for the range, so both are written again for
        // each row.
        rt::XClearRecord(target);
        PutNumber(fields.rcd, item.rcd);
        PutNumber(fields.owner, item.owner);
        PutText(fields.code, item.code);
        if (fields.code != nullptr) rt::XJustD(fields.code, rt::kJustifyRight);
        PutText(fields.name, item.name);
        PutNumber(fields.level, item.level);
        PutNumber(fields.treeLevel, level);
        PutNumber(fields.kind, item.kind);
        // The unsigned key is stored as a signed 32-bit number with the same bits: 0xFFFFFFFF
        // becomes -1. Readers must cast it back before using it as a parent key.
        PutNumber(fields.path, static_cast<int32_t>(path));
        PutNumber(fields.parent, static_cast<int32_t>(parentKey));
        PutNumber(fields.type, 0);
        std::vector<int64_t> mapped;
        if (parentItems != nullptr) mapped = MapPostingItems(level, *parentItems, item.rcd, path);
        // Above the last level the icon is 2; on the last level it is 1 for an item whose flag is
        // 2, otherwise 0. BdjR_BDK receives this icon too, not the item's own flag.
        const int32_t icon = !lastLevel ? kGroupIcon : item.flag == kNegativeKind ? 1 : 0;
        PutNumber(fields.icon, icon);
        PutNumber(fields.flag, icon);
        // The callback runs before the insert, while the record is filled but not yet stored.
        if (callback != nullptr) callback(argument, mapped);
        rt::XInsert(target);
        // Descending comes after the insert because the deeper call reuses the same target record.
        // A null parentItems stays null all the way down, which differs from an empty mapped list.
        if (recurse && !lastLevel)
            WalkReportRows(path, level + 1, target, callback, argument, true,
                           parentItems != nullptr ? &mapped : nullptr);
    }
}

}  // namespace velta::budget
