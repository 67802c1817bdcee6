// The report engine's lazy rows: one level of paths under a parent written into a caller's base when
// its grid first needs them.
#include "obligation_tables.h"
#include "report_engine.h"
#include "velta/tables.h"
#include "velta/text.h"
#include "velta/values.h"

namespace velta::budget {

namespace {

constexpr int32_t kGroupIcon = 2;
constexpr int32_t kNegativeKind = 2;

// The value into the target's field of that name, converted to its type; nothing when it has none.
void Put(TableDescr* target, const char* name, MeroFD value) {
    if (MeroFD* field = obligations::FieldOf(*target, name)) rt::XFldCopy(field, &value);
}

void PutNumber(TableDescr* target, const char* name, int32_t number) {
    Put(target, name, DataField(name, &number, kTypeInt32));
}

void PutText(TableDescr* target, const char* name, const std::string& text) {
    std::string value = text;
    Put(target, name, DataField(name, value.data(), kTypeText, static_cast<uint16_t>(value.size())));
}

}  // namespace

void CBldBdjTreeAndCrc32::WalkReportRows(uint32_t parentKey, int32_t level, TableDescr* target, RowCallback callback,
                                         void* argument, bool recurse, const std::vector<int64_t>* parentItems) {
    if (target == nullptr) return;
    const rt::ScopeRecBuf keep(target);
    const std::vector<UnionItem>& items = union_.ItemsOf(level);
    if (items.empty()) return;
    PutNumber(target, "BdjR_TreeLev", level);
    PutNumber(target, "BdjR_CRCPRcd", static_cast<int32_t>(parentKey));
    rt::XRange(target, 2, __FILE_NAME__, __LINE__);
    rt::XTop(target);
    const bool written = rt::XNext(target) != 0;
    rt::XRange(target, 0, __FILE_NAME__, __LINE__);
    if (written) return;

    const bool lastLevel = level >= union_.LevelCount();
    for (const UnionItem& item : items) {
        const uint32_t path = union_.PathKey(parentKey, level, item);
        rt::XClearRecord(target);
        PutNumber(target, "BdjR_FRcd", item.rcd);
        PutNumber(target, "BdjR_FOwn", item.owner);
        PutText(target, "BdjR_Cd", item.code);
        if (MeroFD* code = obligations::FieldOf(*target, "BdjR_Cd")) rt::XJustD(code, rt::kJustifyRight);
        PutText(target, "BdjR_Nm", item.name);
        PutNumber(target, "BdjR_Lev", item.level);
        PutNumber(target, "BdjR_TreeLev", level);
        PutNumber(target, "BdjR_SprID", item.kind);
        PutNumber(target, "BdjR_CRCRcd", static_cast<int32_t>(path));
        PutNumber(target, "BdjR_CRCPRcd", static_cast<int32_t>(parentKey));
        PutNumber(target, "BdjR_Typ", 0);
        std::vector<int64_t> mapped;
        if (parentItems != nullptr) mapped = MapPostingItems(level, *parentItems, item.rcd, path);
        const int32_t icon = !lastLevel ? kGroupIcon : item.flag == kNegativeKind ? 1 : 0;
        PutNumber(target, "sBdj_AnlIco", icon);
        PutNumber(target, "BdjR_BDK", icon);
        if (callback != nullptr) callback(argument, mapped);
        rt::XInsert(target);
        if (recurse && !lastLevel)
            WalkReportRows(path, level + 1, target, callback, argument, true,
                           parentItems != nullptr ? &mapped : nullptr);
    }
}

}  // namespace velta::budget
