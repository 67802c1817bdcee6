// The rights a host table keeps for users: rows granted to the user (UsrOu_Role 0, UsrOu_CdUsr the
// user) or to a role the user holds in the firm (UsrOu_Role 1, UserToRole), as HOLVEN's and LANTEM's
// tables keep them.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "storage/connection.h"

namespace velta::host {

class Host;

struct UserRights {
    bool any = false;    // the user has at least one row
    uint32_t flags = 0;  // the rights of the rows, or-ed
};

// `select` reads the rights column of a table and ends in a condition on its keys, numbered from ?3
// in the order of `keys`; the user's rows among them are read.
UserRights ReadUserRights(storage::Connection& db, const std::string& select, std::initializer_list<int64_t> keys,
                          uint32_t user, uint32_t firm);
// The same rows' first column, as whole numbers.
std::vector<int64_t> ReadUserValues(storage::Connection& db, const std::string& select,
                                    std::initializer_list<int64_t> keys, uint32_t user, uint32_t firm);

// A rights table that cannot be read grants nothing, so every command its rights enable is
// disabled: the fault is noted with the procedure each time, and the user is told once, until a
// read goes well again (RightsRead).
void RightsUnread(Host& host, const std::string& procedure, const std::string& error);
void RightsRead(Host& host);

}  // namespace velta::host
