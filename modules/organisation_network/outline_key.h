// The key bytes a module keeps with an outline node (the main window's tree keeps record numbers).
#pragma once

#include <cstdint>

#include "velta/abi/procs/kavune.h"

namespace velta::network {

// Copies `count` bytes behind the node's key and answers the new length. Bytes that would not fit
// the key buffer are reported and the key is left as it was (the old length is answered).
uint8_t NodeKey_Append(decl::kavune::OutlineNode* node, const void* bytes, unsigned count);
// The address of the key's bytes at `offset`.
uint8_t* NodeKey_At(decl::kavune::OutlineNode* node, unsigned offset);

}  // namespace velta::network
