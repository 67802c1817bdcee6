/*
 * Ties the columns of the user tables to static records and describes the tables to the platform.
 * Each field list holds the addresses of its record's members, and each table definition joins a
 * field list, a file name and an index description. Callers get pointers to these shared
 * descriptors, and two helpers derive from them the key field names and the bare file name by
 * which app_users.cpp opens its own bases.
 */
#include "app_user_tables.h"

#include "password_block.h"
#include "velta/abi/utf8.h"

namespace velta::penrook {

namespace {

// The text lengths here must match those given in g_userFields, where each member is bound by its
// address.
struct UserRecord {
    int32_t rcd = 0;
    int32_t group = 0;
    char name[TextBytes(32)] = {};
    char fullName[TextBytes(50)] = {};
    char password[TextBytes(8)] = {};
    char sipPassword[TextBytes(32)] = {};
    char job[TextBytes(250)] = {};
    uint16_t date = 0;
    uint16_t time = 0;
    char phone[TextBytes(50)] = {};
    char sipPhone[TextBytes(50)] = {};
    int32_t flags = 0;
    int32_t period = 0;
    uint16_t workStarts = 0;
    uint16_t workStops = 0;
    uint8_t accessLocked = 0;
    uint16_t blockDate = 0;
    int32_t firm = 0;
    int32_t kpuRcd = 0;
};
// The password block as its column holds it: its 16-bit length, then the block.
struct PasswordRecord {
    int32_t rcd = 0;
    uint16_t passwordDate = 0;
    uint8_t block[sizeof(uint16_t) + kPasswordBlockSize] = {};
};
struct UserRoleRecord {
    int32_t user = 0;
    int32_t role = 0;
    int32_t firm = 0;
    uint8_t flags = 0;
};

// One record per table for the whole process: whatever is read or set through a shared descriptor
// replaces what its record held. They stand before the field lists, which take their addresses.
UserRecord g_user;
int64_t g_commentHandle = 0;
PasswordRecord g_password;
UserRoleRecord g_userRole;

// The order matters: the index descriptions name fields by their position in this list, so a field
// inserted near the top shifts the keys.
MeroFD g_userFields[] = {
    DataField("User_Rcd", &g_user.rcd, kTypeInt32),
    DataField("User_Grp", &g_user.group, kTypeInt32),
    DataField("User_Nm", g_user.name, kTypeText, 32),
    DataField("User_FIO", g_user.fullName, kTypeText, 50),
    DataField("User_Pwd", g_user.password, kTypeText, 8),
    DataField("User_SIPPwd", g_user.sipPassword, kTypeText, 32),
    DataField("User_Job", g_user.job, kTypeText, 250),
    DataField("User_Dat", &g_user.date, kTypeDate),
    DataField("User_Tim", &g_user.time, kTypeTime),
    DataField("User_Phn", g_user.phone, kTypeText, 50),
    DataField("User_SIPPhn", g_user.sipPhone, kTypeText, 50),
    DataField("User_Flg", &g_user.flags, kTypeInt32),
    DataField("User_Prd", &g_user.period, kTypeInt32),
    DataField("User_TimStartWork", &g_user.workStarts, kTypeTime),
    DataField("User_TimStopWork", &g_user.workStops, kTypeTime),
    DataField("User_AccLock", &g_user.accessLocked, kTypeByteNumber),
    DataField("User_BlockDate", &g_user.blockDate, kTypeDate),
    DataField("User_Firm", &g_user.firm, kTypeInt32),
    DataField("User_KpuRcd", &g_user.kpuRcd, kTypeInt32),
};
MeroFD g_commentField = DataField("UserCmt", &g_commentHandle, kTypeInt64);
MeroFD g_passwordFields[] = {
    DataField("PU_Rcd", &g_password.rcd, kTypeInt32),
    DataField("PU_PwdDate", &g_password.passwordDate, kTypeDate),
    DataField(kPasswordBlockField, g_password.block, kTypeBytes, sizeof g_password.block),
};
MeroFD g_userRoleFields[] = {
    DataField("User_Rcd", &g_userRole.user, kTypeInt32),
    DataField("UserRole_Rcd", &g_userRole.role, kTypeInt32),
    DataField("UserRole_Firm", &g_userRole.firm, kTypeInt32),
    DataField("URLink_Flg", &g_userRole.flags, kTypeByteNumber),
};

// Named objects of static storage, because the table definitions below are built on them.
const auto g_userList = FieldsOf(g_userFields);
const auto g_commentList = FieldsOf(g_commentField);
const auto g_passwordList = FieldsOf(g_passwordFields);
const auto g_userRoleList = FieldsOf(g_userRoleFields);

// Laid out as IndexFields walks it: the number of indexes, then for each its number, a byte with
// the field count and flags, and the field positions counted from 0.
constexpr uint8_t kUserIndexes[] = {3, 1, Unique(1), 0, 2, Duplicates(1), 3, 3, Unique(1), 2};
constexpr uint8_t kPasswordIndexes[] = {1, 1, Unique(1), 0};
constexpr uint8_t kUserRoleIndexes[] = {1, 1, Unique(3), 1, 0, 2};

TableDescr g_userTable =
    TableDefinition("User", "Список пользователей", kTableFile, g_userList, "QZSRV:\\DAT\\USER.DT", kUserIndexes);
TableDescr g_commentBlock =
    TableDefinition("UserCmt", "Описание пользователя", kTableText, g_commentList, nullptr, nullptr);
TableDescr g_passwordTable =
    TableDefinition("PU", nullptr, kTableFile, g_passwordList, "QZSRV:DAT\\PU.DT", kPasswordIndexes);
TableDescr g_userRoleTable = TableDefinition("UserToRole", "Список связок пользователей и ролей", kTableFile,
                                             g_userRoleList, "QZSRV:\\DAT\\USER2RL.DT", kUserRoleIndexes);

}  // namespace

TableDescr* UserTable() { return &g_userTable; }
TableDescr* UserCommentBlock() { return &g_commentBlock; }
TableDescr* PasswordTable() { return &g_passwordTable; }
TableDescr* UserRoleTable() { return &g_userRoleTable; }

std::string IndexFields(const TableDescr& table, uint8_t index) {
    // UserCmt is declared without indexes and ends here.
    if (table.indexes == nullptr) return {};
    const uint8_t* at = table.indexes + 1;
    for (uint8_t remaining = table.indexes[0]; remaining > 0; --remaining) {
        const uint8_t number = at[0];
        // The count shares its byte with the index's flags, which the mask takes off.
        const uint8_t count = at[1] & kIndexFieldCountMask;
        if (number == index) {
            std::string fields;
            for (uint8_t i = 0; i < count; ++i)
                fields += std::string(i == 0 ? "" : ",") + table.fields[at[2 + i]]->name;
            return fields;
        }
        // Steps over the two leading bytes and the field positions to the next index. For
        // UserToRole, index 1 has three fields at positions 1, 0 and 2, which gives
        // "UserRole_Rcd,User_Rcd,UserRole_Firm".
        at += 2 + count;
    }
    return {};
}

std::string FileNameOf(const TableDescr& table) {
    const std::string file = table.file != nullptr ? table.file : "";
    // Cuts behind the last backslash or colon: "QZSRV:DAT\PU.DT" gives "PU.DT". With neither, npos
    // + 1 wraps to 0 and the whole name is kept; a table without a file gives an empty name.
    return file.substr(file.find_last_of("\\:") + 1);
}

}  // namespace velta::penrook
