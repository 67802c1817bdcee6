// The budget module's text checksum: the CRC-32 of a text's bytes, started from 0.
#include <gtest/gtest.h>

#include <cstdint>

#include "code_text.h"

namespace velta::test {
namespace {

TEST(BudgetTextCrc, ATextsChecksumIsTheCrcOfItsBytesFromZero) {
    const struct {
        const char* text;
        uint32_t crc;
    } cases[] = {
        {nullptr, 0}, {"", 0}, {"123456789", 0x2DFD2D88}, {"Бюджет", 0x7BAB4BD6},  // the UTF-8 bytes
    };
    for (const auto& c : cases) EXPECT_EQ(budget::XqwString_Crc32(c.text), c.crc) << (c.text ? c.text : "null");
}

}  // namespace
}  // namespace velta::test
