// Administrator passwords scrambled for the credentials file, the users' password blocks and the
// installation program's random prefix.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <set>
#include <string>

#include "exports.h"
#include "loaded_penrook.h"
#include "password_block.h"
#include "password_scrambler.h"

namespace velta::penrook {
namespace {

// Checks how passwords are turned into text and blocks, first through direct calls and then
// through the exports of the loaded library. Scrambled text is a marker followed by two
// hexadecimal digits for each password byte, and unscrambling reverses it under the same key. The
// key comes from VELTA_SCRAMBLE_KEY and is read again when the setting changes, so tests can
// switch it midway and must clear it afterwards. Password blocks are a separate format built from
// a salt, a record number and the password.
class Scrambler : public testing::Test {
protected:
    void TearDown() override { unsetenv("VELTA_SCRAMBLE_KEY"); }
    static void UseKey(const char* key) { setenv("VELTA_SCRAMBLE_KEY", key, 1); }
    static std::string Marked(const std::string& digits) { return std::string(kScrambleMarker) + digits; }
};

TEST_F(Scrambler, WritesEachByteLowHalfFirstUnderItsKeyByte) {
    UseKey("00000000000000000000000000000000");
    EXPECT_EQ(ScramblePassword("Az"), Marked("14A7"));
    // Key bytes 0x00..0x0f: the seventeenth byte takes key byte 0 again.
    UseKey("000102030405060708090a0B0C0D0E0F");
    // Each byte is combined with its key byte by exclusive or and written low half first. 'A' is
    // 0x41: key byte 0x01 gives 0x40, written 04, and key byte 0x02 gives 0x43, written 34.
    EXPECT_EQ(ScramblePassword(std::string(17, 'A')), Marked("14568C65F1F9EE46EB718D00ED8F84EAA4"));
}

TEST_F(Scrambler, GivesBackEveryPasswordItScrambled) {
    for (const std::string password : {"", "x", "Adm1n", "Пароль;с;точкой", "a password longer than sixteen bytes"}) {
        const std::string text = ScramblePassword(password);
        // The length counts bytes, not letters. In UTF-8 the Cyrillic password has 13 letters of
        // two bytes and two semicolons, 28 bytes in all, hence 56 digits after the marker.
        EXPECT_EQ(text.size(), kScrambleMarker.size() + 2 * password.size()) << password;
        std::string out = "before";
        EXPECT_TRUE(UnscramblePassword(text, out)) << password;
        EXPECT_EQ(out, password);
    }
}

TEST_F(Scrambler, LeavesItsOutputAloneForAnythingNotScrambled) {
    const std::string scrambled = ScramblePassword("secret");
    // The texts lack the marker, cut it short, end on half a pair, hold a character that is no
    // digit, or spell the marker differently. The tenth character ends the first valid pair, so
    // the G0 and " 0" rows fail after one good byte and show that no partial result is written.
    for (const std::string& text : {std::string("secret"), std::string(kScrambleMarker.substr(0, 7)) + "0A",
                                    scrambled.substr(0, scrambled.size() - 1), scrambled.substr(0, 10) + "G0",
                                    scrambled.substr(0, 10) + " 0", "#vltpw1#" + scrambled.substr(8)}) {
        std::string out = "kept";
        EXPECT_FALSE(UnscramblePassword(text, out)) << text;
        EXPECT_EQ(out, "kept") << text;
    }
}

TEST_F(Scrambler, ReadsHexadecimalDigitsOfEitherCase) {
    std::string lower = ScramblePassword("Zz");
    // Starts behind the marker, which must keep its exact spelling.
    for (size_t i = kScrambleMarker.size(); i < lower.size(); ++i) lower[i] = static_cast<char>(std::tolower(lower[i]));
    std::string out;
    EXPECT_TRUE(UnscramblePassword(lower, out));
    EXPECT_EQ(out, "Zz");
}

TEST_F(Scrambler, TakesItsKeyFromTheSettingAndTheDefaultForAnythingElse) {
    const std::string byDefault = ScramblePassword("Adm1n");
    // A key is exactly 32 hexadecimal digits. These have none, 4, 34, and 32 with a g at the end;
    // each is dropped whole instead of being used in part.
    for (const char* notAKey : {"", "0011", "00112233445566778899aabbccddeeffaa", "00112233445566778899aabbccddeefg"}) {
        UseKey(notAKey);
        EXPECT_EQ(ScramblePassword("Adm1n"), byDefault) << notAKey;
    }
    UseKey("00112233445566778899aabbccddeeff");
    const std::string byKey = ScramblePassword("Adm1n");
    EXPECT_NE(byKey, byDefault);
    std::string out;
    EXPECT_TRUE(UnscramblePassword(byKey, out));
    EXPECT_EQ(out, "Adm1n");
    unsetenv("VELTA_SCRAMBLE_KEY");
    // Unscrambling under another key still answers true with a different text, because the
    // scrambled form carries nothing to check the key against.
    EXPECT_TRUE(UnscramblePassword(byKey, out));
    EXPECT_NE(out, "Adm1n");
}

std::string Hex(const PasswordBlock& block) {
    std::string text;
    char digits[3];
    for (uint8_t byte : block) {
        std::snprintf(digits, sizeof digits, "%02x", byte);
        text += digits;
    }
    return text;
}

TEST(PasswordBlocks, HoldTheLengthTheSaltAndTheDigestOfSaltRecordAndPassword) {
    // The block opens with 0x1a, its own size of 26 bytes. The salt follows at byte 6, lowest byte
    // first, so -2 reads feffffff, and the last 16 bytes are the digest. The record number shows
    // only through the digest.
    EXPECT_EQ(Hex(MakePasswordBlock(-2, 3, "Adm1n")), "1a4674eda1a00a23eddfed9986889ef633dc221fe4030b4195a7");
    EXPECT_EQ(Hex(MakePasswordBlock(0x01020304, 0x7f, "")), "1a4ddab35caa2427617eac34d0ea93d259a1299f8c0618993317");
}

TEST(PasswordBlocks, TakeASaltOfTheSystemWhereNoKernelGivesOne) {
    std::set<int32_t> salts;
    for (int i = 0; i < 4; ++i) salts.insert(PasswordSalt());
    EXPECT_EQ(salts.count(0), 0U);
    // Asks for two different salts among four, not four different ones, since random values may
    // repeat.
    EXPECT_GT(salts.size(), 1U);
}

using PasswordExports = LoadedPenrook;

TEST_F(PasswordExports, EncryptPassWritesTheScrambledText) {
    // The type comes from the declaration in exports.h, so the pointer found by name is called
    // with the right signature.
    auto* encrypt = Export<decltype(EncryptPass)>("EncryptPass");
    char out[64] = "unchanged";
    EXPECT_EQ(encrypt("", out), 1);
    // The marker has 8 characters and "unchanged" has 9, so a missing terminator would leave a
    // letter behind and fail here.
    EXPECT_EQ(std::string(out), kScrambleMarker);
    EXPECT_EQ(encrypt("12345", out), 1);
    EXPECT_EQ(std::string(out), ScramblePassword("12345"));
    EXPECT_EQ(std::string(out).size(), 18U);
    EXPECT_EQ(encrypt("12345", nullptr), 0);
}

TEST_F(PasswordExports, RandomUserPrefixLiesBelow32768AndFollowsTheSecond) {
    auto* prefix = Export<decltype(SGetRandomUserPrefix)>("SGetRandomUserPrefix");
    int first = 0;
    int second = 0;
    // Two calls within one second answer alike; a second that turned between them is tried again.
    for (std::time_t before = 0; before != std::time(nullptr);) {
        // The zero start makes the body run at least once. The loop ends when the second read
        // before the calls is still current after them.
        before = std::time(nullptr);
        first = prefix();
        second = prefix();
    }
    EXPECT_EQ(first, second);
    EXPECT_GE(first, 0);
    EXPECT_LT(first, 32768);
}

}  // namespace
}  // namespace velta::penrook
