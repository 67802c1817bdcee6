// Text blocks: descriptors of kind kTableText that each hold one stored document text by handle
// in their first field. The texts live in the catalogue's memo store; a block never shares its
// text with another, so a copy is a text of its own.
#pragma once

#include <cstdint>
#include <string_view>

#include "storage/memo_store.h"
#include "velta/abi/fd.h"

namespace velta::host {

// The block's handle cell, or null when the descriptor is no text block with a 64-bit first field.
int64_t* TextBlockHandle(const TableDescr* block);

// The block's text becomes `text`; its handle is kept when the store still knows it.
void StoreBlockText(storage::MemoStore& memos, int64_t& handle, std::string_view text);
// The block loses its text; true when it had one.
bool EmptyBlock(storage::MemoStore& memos, int64_t& handle);

}  // namespace velta::host
