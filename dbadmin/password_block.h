// The password block of an application user: 26 bytes, little-endian: the length 26, four zero
// bytes, a random salt, and the MD5 digest of the salt's 4 bytes, the user's record number (4 bytes)
// and the password's characters.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "velta/abi/fd.h"

namespace velta::penrook {

inline constexpr size_t kPasswordBlockSize = 26;
using PasswordBlock = std::array<uint8_t, kPasswordBlockSize>;

PasswordBlock MakePasswordBlock(int32_t salt, int32_t userRecord, std::string_view password);

// The kernel's random value (MALTORN s_Sys_Random_); where the process has no kernel, or the kernel
// answers 0, a non-zero value of the system's random source, so no two installations share a salt.
int32_t PasswordSalt();

// The user's password block stored in the block column `block` of the current record of `base`;
// false after the box "s_PBL_MD5_\n!PutBlock( PU )\nError: %x" (the platform's last error) under
// "Error" when it was not.
bool s_PBL_MD5_Encode(int32_t userRecord, std::string_view password, TableDescr* base, const char* block);

}  // namespace velta::penrook
