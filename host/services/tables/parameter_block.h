// A parameter block: field values stored by name in one raw field of a record, so a block saved
// by one version of a field list gives back every field that the reading list shares with it.
//
// Layout: per field, its name's length (1 byte), the name, the value's length (2 bytes, little
// endian) and the value's bytes; a name length of 0 ends the block.
#pragma once

#include "velta/abi/fd.h"

namespace velta::host {

// False, with the block unchanged, when the values do not fit it.
bool SaveParameterBlock(MeroFD& block, MeroFD* const* fields);
// Fields the block does not hold (or holds with another width) are emptied. False for a block
// that is not well formed, with the fields unchanged.
bool RestoreParameterBlock(const MeroFD& block, MeroFD* const* fields);

}  // namespace velta::host
