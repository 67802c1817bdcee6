// The key bytes a module keeps with an outline node: what an outline procedure stores to find its
// node again (record numbers, a saved path). One implementation for every module's outline.
#pragma once

#include <cstdint>

#include "velta/abi/procs/kavune.h"

namespace velta::rt {

// Copies `count` bytes to the key at `offset` and makes the key `count` bytes long. Bytes that would
// not fit the key buffer are reported and the key is left as it was (the old length is answered).
uint8_t NodeKey_Put(decl::kavune::OutlineNode* node, const void* bytes, unsigned offset, unsigned count);
// Copies `count` bytes behind the node's key and answers the new length; reported and left as it
// was when they would not fit.
uint8_t NodeKey_Append(decl::kavune::OutlineNode* node, const void* bytes, unsigned count);
// The address of the key's bytes at `offset`.
uint8_t* NodeKey_At(decl::kavune::OutlineNode* node, unsigned offset);

// The names the budget module's outline processors use for the same operations.
inline constexpr auto OtlMsgBuf_Put = NodeKey_Put;
inline constexpr auto OtlMsgBuf_Append = NodeKey_Append;
inline constexpr auto OtlMsgBuf_At = NodeKey_At;

}  // namespace velta::rt
