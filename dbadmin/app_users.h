// The system's own users, kept in the general catalogue's tables: `User`, `PU` with the password
// block, and one `UserToRole` row per firm (firm 0 and every `Firm_Rcd`) under the reserved role.
#pragma once

#include <cstdint>
#include <string>

namespace velta::penrook {

// Users and access rows of the reserved role.
inline constexpr int32_t kReservedRole = static_cast<int32_t>(0x80000001);

// Writes the user (a new record unless the name exists), its password block and its access rows on
// the connected catalogue of the working state's data path, all in one transaction; true when all
// were written and committed. A failure is told in a box, and nothing is written.
bool CreateAppUser(const std::string& user, const std::string& password, const std::string& fullName);

}  // namespace velta::penrook
