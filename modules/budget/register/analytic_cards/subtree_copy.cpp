#include "velta/source_file.h"
#include "velta/tables.h"
#include "xanl_cache_table.h"

namespace velta::budget::analytic_cards {

void CopyXAnlSubtree(TableDescr* source, TableDescr* target, int64_t owner) {
    MeroFD* ownerField = nullptr;
    MeroFD* itemField = nullptr;
    if (rt::DsrxRowGetField(source, "XAnl_Own", &ownerField) == 0 ||
        rt::DsrxRowGetField(source, "XAnl_Rcd", &itemField) == 0)
        return;
    auto* rowOwner = static_cast<int64_t*>(ownerField->storage);
    auto* rowItem = static_cast<int64_t*>(itemField->storage);
    const int64_t bookmark = rt::XBookmark(source);
    *rowOwner = owner;
    *rowItem = 0;
    // The key finds the owner's first child and makes it current; each child's own subtree puts the
    // source back on it before the next.
    for (int found = rt::XGetKey(source, VELTA_SOURCE_FILE, __LINE__); found != 0 && *rowOwner == owner;
         found = rt::XNext(source)) {
        rt::XInsert(target);
        CopyXAnlSubtree(source, target, *rowItem);
    }
    rt::XGotoBookmark(source, bookmark);
}

}  // namespace velta::budget::analytic_cards
