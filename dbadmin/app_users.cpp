#include "app_users.h"

#include <cstdio>
#include <vector>

#include "app_user_tables.h"
#include "boxes.h"
#include "password_block.h"
#include "platform_tables.h"
#include "record_fields.h"
#include "table_registry.h"
#include "velta/procs/maltorn.h"
#include "working_state.h"

namespace velta::penrook {

namespace {

// The user tables as bases of the catalogue's server, each with the index the writes go by (0: none).
struct WrittenTable {
    const TableDescr* declared;
    uint8_t index;
};
const WrittenTable kUser = {UserTable(), 3};
const WrittenTable kPassword = {PasswordTable(), 1};
const WrittenTable kFirm = {Firm(), 0};
const WrittenTable kAccess = {UserRoleTable(), 1};

// A failed operation of a table: the platform's last error as "%08x" titled with the table's name.
bool Refused(const WrittenTable& table) {
    char text[16];
    std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(FmtLastError()));
    ShowBox(text, table.declared->name, kBoxIconError);
    return false;
}

// The table's base of the catalogue's server.
TableDescr* BaseOf(const std::string& dataPath, const WrittenTable& table) {
    return DmBaseForTable(dataPath + "\\" + FileNameOf(*table.declared), table.declared->name, 1);
}

// The base open with its index current; false when told.
bool Ready(const HeldBase& base, const WrittenTable& table) {
    const bool indexed = table.index == 0 || (XDefineIndex(base.get(), table.index,
                                                           IndexFields(*table.declared, table.index).c_str()) != 0 &&
                                              XSetIndexRaw(base.get(), table.index) != 0);
    return (base && BaseOpen(base.get(), 2) != 0 && indexed) || Refused(table);
}

// `PU` brought to the structure the system declares, its block column among it, before a user is
// written; what it answers is not looked at (a table still short of it fails its writes).
void ConvertPasswords() {
    TableDescr* passwords = PasswordTable();
    if (BaseConvertStructure(passwords, passwords->file) == kRebuildNeeded) BaseRebuild(passwords, 0, 0, nullptr);
}

// The record number of the named user, the user's record inserted when the name is new.
bool WriteUser(TableDescr* users, const std::string& user, const std::string& fullName, int64_t& record) {
    XClearRecord(users);
    if (!SetText(*users, "User_Nm", user)) return Refused(kUser);
    if (BaseFastGetKey(users) != 0) return ReadInteger(*users, "User_Rcd", record) || Refused(kUser);
    int64_t highest = 0;
    XTop(users);
    for (int64_t each = 0; XNext(users) != 0;)
        if (ReadInteger(*users, "User_Rcd", each) && each > highest) highest = each;
    record = highest + 1;
    XClearRecord(users);
    return (SetInteger(*users, "User_Rcd", record) && SetText(*users, "User_Nm", user) &&
            SetText(*users, "User_FIO", fullName) && SetInteger(*users, "User_Grp", kReservedRole) &&
            XInsert(users) != 0) ||
           Refused(kUser);
}

// The user's `PU` record anew, dated by the server, with its password block.
bool WritePassword(TableDescr* passwords, int64_t record, const std::string& password) {
    XClearRecord(passwords);
    if (!SetInteger(*passwords, "PU_Rcd", record)) return Refused(kPassword);
    if (BaseFastGetKey(passwords) != 0 && XDelete(passwords) == 0) return Refused(kPassword);
    XClearRecord(passwords);
    if (!SetInteger(*passwords, "PU_Rcd", record) ||
        !SetDate(*passwords, "PU_PwdDate", maltorn::s_GetSrvDateTime_(0)) || XInsert(passwords) == 0)
        return Refused(kPassword);
    return s_PBL_MD5_Encode(static_cast<int32_t>(record), password, passwords, kPasswordBlockField);
}

// An access row of the reserved role for firm 0 and each firm of `Firm`, rewritten where it exists.
bool WriteAccessRows(TableDescr* access, TableDescr* firms, int64_t record) {
    std::vector<int64_t> numbers = {0};
    XTop(firms);
    for (int64_t firm = 0; XNext(firms) != 0;)
        if (ReadInteger(*firms, "Firm_Rcd", firm)) numbers.push_back(firm);
    for (const int64_t firm : numbers) {
        XClearRecord(access);
        const auto setRow = [&] {
            return SetInteger(*access, "User_Rcd", record) && SetInteger(*access, "UserRole_Rcd", kReservedRole) &&
                   SetInteger(*access, "UserRole_Firm", firm) && SetInteger(*access, "URLink_Flg", 0);
        };
        if (!setRow()) return Refused(kAccess);
        const bool written = BaseFastGetKey(access) != 0 ? setRow() && XUpdate(access) != 0
                                                         : (XClearRecord(access), setRow() && XInsert(access) != 0);
        if (!written) return Refused(kAccess);
    }
    return true;
}

}  // namespace

bool CreateAppUser(const std::string& user, const std::string& password, const std::string& fullName) {
    const std::string& dataPath = State().dataPath;
    // Closed in reverse order: the user table's base, which holds the transaction, last.
    const HeldBase users(BaseOf(dataPath, kUser));
    if (!Ready(users, kUser)) return false;
    ConvertPasswords();
    const HeldBase passwords(BaseOf(dataPath, kPassword));
    const HeldBase firms(BaseOf(dataPath, kFirm));
    const HeldBase access(BaseOf(dataPath, kAccess));
    if (!Ready(passwords, kPassword) || !Ready(firms, kFirm) || !Ready(access, kAccess)) return false;
    if (BaseBeginTrans(users.get()) == 0) return Refused(kUser);
    int64_t record = 0;
    return WriteUser(users.get(), user, fullName, record) && WritePassword(passwords.get(), record, password) &&
           WriteAccessRows(access.get(), firms.get(), record) && (BaseCommit(users.get()) != 0 || Refused(kUser));
}

}  // namespace velta::penrook
