/*
 * Walks the source's null-terminated field list and looks each name up from the start of the
 * target's list, so the two tables may differ in field order and count.
 */
#include "field_copy.h"

#include "velta/text.h"
#include "velta/values.h"

namespace velta::brasko {

namespace {

// The casts pass through FdHead with no runtime check.
TableDescr* AsBlock(MeroFD* field) { return static_cast<TableDescr*>(static_cast<FdHead*>(field)); }

}  // namespace

int CopyFieldsByName(TableDescr* target, TableDescr* source) {
    for (MeroFD* const* from = source->fields; *from != nullptr; ++from) {
        MeroFD* const* to = target->fields;
        while (*to != nullptr && rt::XStrColl((*to)->name, (*from)->name) != 0) ++to;
        if (*to == nullptr) continue;
        if ((*to)->kind == kFdData && (*from)->kind == kFdData)
            rt::XFldAssign(*to, *from);
        else
            rt::XMemoAssign(AsBlock(*to), AsBlock(*from));
    }
    return 1;
}

}  // namespace velta::brasko
