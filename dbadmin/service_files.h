// The small file services of the installation program: unique names, the four-byte number file
// and the clean-up of the server list.
#pragma once

#include <cstdint>
#include <string>

namespace velta::penrook {

// The next port of the system's network services, counted in the user's registry: the server
// ports from 50000, the broker ports from 55000. 0 when the number could not be stored (no port is
// handed out twice).
int CreatePort(bool server);

// "VELTA<first field>_<second field>" of a new GUID (libuuid): at most 21 characters.
std::string NewGuidName();

// The file holds exactly the four bytes of the number, little-endian; false when they were not
// all written.
bool WriteNumberFile(uint32_t number, const std::string& path);

// Removes the empty sections of the server list (made when missing), under an exclusive lock,
// and answers the next server identifier: the largest SERVERID plus 1, 1 when there is none; 0
// when the file cannot be opened.
int DeleteEmptySections(const std::string& path);

// The text with its empty sections removed: a section is empty when only CR and LF follow its
// header's "]" before the next "["; the text before the first section and the last section stay.
std::string WithoutEmptySections(std::string text);
// The largest number after "SERVERID" and one separator character, plus 1; 1 when there is none.
int NextServerId(const std::string& text);

}  // namespace velta::penrook
