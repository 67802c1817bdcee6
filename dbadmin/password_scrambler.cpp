/*
 * Turns a password into printable text and back by XOR with a repeating 16-byte key. Both
 * directions fetch the key anew, so a text gives its password back only while the key it was
 * written with still applies.
 */
#include "password_scrambler.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace velta::penrook {

namespace {

using ScrambleKey = std::array<uint8_t, 16>;

constexpr ScrambleKey kDefaultKey = {0x5a, 0x13, 0xc7, 0x2e, 0x91, 0x4b, 0xf0, 0x68,
                                     0x3d, 0xa2, 0x17, 0xe9, 0x84, 0x56, 0xbc, 0x0f};
constexpr std::string_view kDigits = "0123456789ABCDEF";

// Takes both letter cases, though ScramblePassword writes capitals only.
std::optional<uint8_t> DigitValue(char digit) {
    if (digit >= '0' && digit <= '9') return static_cast<uint8_t>(digit - '0');
    if (digit >= 'A' && digit <= 'F') return static_cast<uint8_t>(digit - 'A' + 10);
    if (digit >= 'a' && digit <= 'f') return static_cast<uint8_t>(digit - 'a' + 10);
    return std::nullopt;
}

// Read at every use: the scrambler keeps no state.
ScrambleKey Key() {
    const char* setting = std::getenv("VELTA_SCRAMBLE_KEY");
    const std::string_view text = setting != nullptr ? setting : "";
    // Exactly 32 characters are needed; an unset variable arrives here as an empty text and falls
    // to the default.
    if (text.size() != 2 * kDefaultKey.size()) return kDefaultKey;
    ScrambleKey key{};
    for (size_t i = 0; i < key.size(); ++i) {
        const std::optional<uint8_t> high = DigitValue(text[2 * i]);
        const std::optional<uint8_t> low = DigitValue(text[2 * i + 1]);
        // One bad digit discards the whole setting, so a key is never mixed from two sources.
        if (!high || !low) return kDefaultKey;
        // Key digits come high half first, the opposite of password digits.
        key[i] = static_cast<uint8_t>(*high << 4 | *low);
    }
    return key;
}

}  // namespace

std::string ScramblePassword(std::string_view password) {
    const ScrambleKey key = Key();
    std::string text(kScrambleMarker);
    for (size_t i = 0; i < password.size(); ++i) {
        const auto value = static_cast<uint8_t>(static_cast<uint8_t>(password[i]) ^ key[i % key.size()]);
        // Low half first: the value 0x1b is written as "B1".
        text += kDigits[value & 0x0f];
        text += kDigits[value >> 4];
    }
    return text;
}

bool UnscramblePassword(std::string_view text, std::string& out) {
    // The marker's 8 characters are even, so the whole length tells whether the digits pair up.
    // The marker alone is valid and gives an empty password.
    if (!text.starts_with(kScrambleMarker) || text.size() % 2 != 0) return false;
    std::string password;
    const ScrambleKey key = Key();
    // `at` steps over digit pairs while `j` counts password bytes, which keeps the key in step
    // with the writer.
    for (size_t at = kScrambleMarker.size(), j = 0; at < text.size(); at += 2, ++j) {
        const std::optional<uint8_t> low = DigitValue(text[at]);
        const std::optional<uint8_t> high = DigitValue(text[at + 1]);
        // The password grows in a local string, so a bad digit near the end leaves `out`
        // unchanged.
        if (!low || !high) return false;
        password += static_cast<char>((*high << 4 | *low) ^ key[j % key.size()]);
    }
    out = std::move(password);
    return true;
}

}  // namespace velta::penrook
