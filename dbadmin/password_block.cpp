/*
 * Builds an application user's password block and stores it in the current record.
 * s_PBL_MD5_Encode draws a salt with PasswordSalt, lets MakePasswordBlock lay out the bytes and
 * hands them to XPutBlock.
 */
#include "password_block.h"

#include <nettle/md5.h>
#include <sys/random.h>

#include <cstdio>

#include "boxes.h"
#include "platform_tables.h"
#include "velta/procs/maltorn.h"

namespace velta::penrook {

namespace {

// Bytes 0-1 hold the length, 2-5 zeros, 6-9 the salt and 10-25 the digest, which ends exactly at
// 26.
constexpr size_t kSaltOffset = 6;
constexpr size_t kDigestOffset = 10;

// Shifts make the layout independent of the host's byte order: 26 in two bytes is 1A 00.
void PutLittleEndian(uint8_t* at, uint32_t value, size_t bytes) {
    for (size_t i = 0; i < bytes; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

int32_t SystemRandom() {
    int32_t value = 0;
    // Zero stands for "no value yet": a failed or short read resets it and the loop tries again.
    while (value == 0) {
        if (getrandom(&value, sizeof value, 0) != static_cast<ssize_t>(sizeof value)) value = 0;
    }
    return value;
}

}  // namespace

PasswordBlock MakePasswordBlock(int32_t salt, int32_t userRecord, std::string_view password) {
    PasswordBlock block{};
    PutLittleEndian(block.data(), kPasswordBlockSize, 2);
    PutLittleEndian(block.data() + kSaltOffset, static_cast<uint32_t>(salt), 4);
    uint8_t record[4];
    PutLittleEndian(record, static_cast<uint32_t>(userRecord), sizeof record);
    md5_ctx digest{};
    md5_init(&digest);
    // The salt is hashed from the block itself, so the digest covers the bytes as stored. The
    // order of the three updates is part of the format.
    md5_update(&digest, 4, block.data() + kSaltOffset);
    md5_update(&digest, sizeof record, record);
    md5_update(&digest, password.size(), reinterpret_cast<const uint8_t*>(password.data()));
    md5_digest(&digest, MD5_DIGEST_SIZE, block.data() + kDigestOffset);
    return block;
}

int32_t PasswordSalt() {
    const int32_t salt = maltorn::s_Sys_Random_();
    return salt != 0 ? salt : SystemRandom();
}

bool s_PBL_MD5_Encode(int32_t userRecord, std::string_view password, TableDescr* base, const char* block) {
    const PasswordBlock made = MakePasswordBlock(PasswordSalt(), userRecord, password);
    // The table functions answer non-zero for success.
    if (XPutBlock(base, block, made.data()) != 0) return true;
    char text[64];
    std::snprintf(text, sizeof text, "s_PBL_MD5_\n!PutBlock( PU )\nError: %x", static_cast<unsigned>(FmtLastError()));
    ShowBox(text, "Error", kBoxIconError);
    return false;
}

}  // namespace velta::penrook
