// The reversible scrambler of administrator passwords kept in the credentials file: a marker of 8
// characters, then two hexadecimal digits per password byte (the byte XOR a key byte, low half
// first). The 16-byte key is the setting VELTA_SCRAMBLE_KEY (32 hexadecimal digits), else the
// library's default; a value of another form is not a key and the default holds.
#pragma once

#include <string>
#include <string_view>

namespace velta::penrook {

inline constexpr std::string_view kScrambleMarker = "#VLTPW1#";

std::string ScramblePassword(std::string_view password);

// Whether `text` is a scrambled password (the marker, an even length, hexadecimal digits after the
// marker); only then is `out` replaced by the password.
bool UnscramblePassword(std::string_view text, std::string& out);

}  // namespace velta::penrook
