#include "tables/user_rights.h"

#include <variant>

namespace velta::host {

namespace {

storage::Statement UserRows(storage::Connection& db, const std::string& select, std::initializer_list<int64_t> keys,
                            uint32_t user, uint32_t firm) {
    storage::Statement rows =
        db.Prepare(select +
                   " AND ((UsrOu_Role = 0 AND UsrOu_CdUsr = ?1) OR (UsrOu_Role = 1 AND UsrOu_CdUsr "
                   "IN (SELECT UserRole_Rcd FROM UserToRole WHERE User_Rcd = ?1 AND "
                   "UserRole_Firm = ?2)))");
    rows.Bind(1, int64_t{user}).Bind(2, int64_t{firm});
    int position = 3;
    for (int64_t key : keys) rows.Bind(position++, key);
    return rows;
}

}  // namespace

UserRights ReadUserRights(storage::Connection& db, const std::string& select, std::initializer_list<int64_t> keys,
                          uint32_t user, uint32_t firm) {
    storage::Statement rows = UserRows(db, select, keys, user, firm);
    UserRights rights;
    while (rows.Step()) {
        rights.any = true;
        const storage::SqlValue value = rows.Column(0);
        if (const auto* flags = std::get_if<int64_t>(&value)) rights.flags |= static_cast<uint32_t>(*flags);
    }
    return rights;
}

std::vector<int64_t> ReadUserValues(storage::Connection& db, const std::string& select,
                                    std::initializer_list<int64_t> keys, uint32_t user, uint32_t firm) {
    storage::Statement rows = UserRows(db, select, keys, user, firm);
    std::vector<int64_t> values;
    while (rows.Step()) {
        const storage::SqlValue value = rows.Column(0);
        if (const auto* number = std::get_if<int64_t>(&value)) values.push_back(*number);
    }
    return values;
}

}  // namespace velta::host
