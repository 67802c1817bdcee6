// The catalogue's tables of the application users as the system declares them: User with its
// description block, PU with its password block and UserToRole, over records in static storage
// (the writes go through the server's own bases of them, by their names).
#pragma once

#include <cstdint>
#include <string>

#include "velta/abi/fd.h"

namespace velta::penrook {

// PU's column of the password block.
inline constexpr const char* kPasswordBlockField = "PUBlk";

// Indexes: User 1 User_Rcd, 2 User_FIO (duplicates), 3 User_Nm; PU 1 PU_Rcd; UserToRole 1
// UserRole_Rcd, User_Rcd, UserRole_Firm.
TableDescr* UserTable();
TableDescr* UserCommentBlock();
TableDescr* PasswordTable();
TableDescr* UserRoleTable();

// The key fields of the table's index, joined by ",", as a base names them; empty for none.
std::string IndexFields(const TableDescr& table, uint8_t index);
// The file's name of the table, without its catalogue folder ("USER.DT").
std::string FileNameOf(const TableDescr& table);

}  // namespace velta::penrook
