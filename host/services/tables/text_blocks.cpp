/*
 * Finds the handle cell of a text block and keeps it in step with the memo store, with zero
 * standing for no text.
 */
#include "tables/text_blocks.h"

namespace velta::host {

int64_t* TextBlockHandle(const TableDescr* block) {
    if (block == nullptr || block->kind != kFdTable || block->tableKind != kTableText || block->fields == nullptr)
        return nullptr;
    const MeroFD* cell = block->fields[0];
    if (cell == nullptr || cell->kind != kFdData || cell->type != kTypeInt64 || cell->storage == nullptr)
        return nullptr;
    return static_cast<int64_t*>(cell->storage);
}

void StoreBlockText(storage::MemoStore& memos, int64_t& handle, std::string_view text) {
    // A handle that Replace refuses falls through to Add, whose new handle overwrites it.
    if (handle != 0 && memos.Replace(handle, text)) return;
    handle = memos.Add(text);
}

bool EmptyBlock(storage::MemoStore& memos, int64_t& handle) {
    const bool had = handle != 0 && memos.Remove(handle);
    handle = 0;
    return had;
}

}  // namespace velta::host
