/*
 * Checks Crc32Update against zlib and against itself. The function works on the raw running value
 * and inverts it neither before nor after, so a caller who wants the standard CRC-32 starts with
 * all bits set and complements the result. That also lets pieces be chained by passing one result
 * on as the next start.
 */
#include "velta/crc32.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdint>
#include <cstring>

namespace velta::rt {
namespace {

constexpr char kCheck[] = "123456789";

TEST(Crc32Update, AllBitsSetGivesTheComplementOfTheStandardCheckValue) {
    EXPECT_EQ(Crc32Update(0xFFFFFFFFU, kCheck, 9), 0x340BC6D9U);
    EXPECT_EQ(~Crc32Update(0xFFFFFFFFU, kCheck, 9), crc32(0, reinterpret_cast<const Bytef*>(kCheck), 9));
}

TEST(Crc32Update, NoBytesLeaveTheRunningValue) {
    // A null buffer counts as no bytes even with a length of 9.
    EXPECT_EQ(Crc32Update(0x12345678U, nullptr, 9), 0x12345678U);
    EXPECT_EQ(Crc32Update(0x12345678U, kCheck, 0), 0x12345678U);
}

TEST(Crc32Update, ChainedPiecesEqualOneCallOverBoth) {
    for (const std::uint32_t start : {0U, 0xFFFFFFFFU, 77U}) {
        const std::uint32_t whole = Crc32Update(start, kCheck, 9);
        EXPECT_EQ(Crc32Update(Crc32Update(start, kCheck, 4), kCheck + 4, 5), whole) << start;
    }
}

TEST(Crc32Update, AZeroRunningValueStillFoldsTheBytes) {
    // Tree keys start from 0: without inversions a zero id keeps the key at 0, a one-bit id does not.
    const std::uint32_t zero = 0;
    const std::uint32_t one = 1;
    EXPECT_EQ(Crc32Update(0, &zero, 4), 0U);
    EXPECT_NE(Crc32Update(0, &one, 4), 0U);
}

}  // namespace
}  // namespace velta::rt
