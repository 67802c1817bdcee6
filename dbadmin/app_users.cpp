#include "app_users.h"

#include <sql.h>
#include <sqlext.h>

#include <cstdio>
#include <vector>

#include "boxes.h"
#include "connect_params.h"
#include "odbc_stmt.h"
#include "password_block.h"
#include "server_names.h"
#include "working_state.h"
#include "write_transaction.h"

namespace velta::penrook {

namespace {

constexpr SQLULEN kUserNameSize = 32;
constexpr SQLULEN kFullNameSize = 50;

// A failed write of a table: its native error as "%08x" titled with the table's name.
bool Refused(const OdbcStmt& statement, const char* table) {
    char text[16];
    std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(statement.NativeError()));
    ShowBox(text, table, kBoxIconError);
    return false;
}

class UserWriter {
public:
    explicit UserWriter(SQLHDBC connection) : connection_(connection), name_(connection) {}

    // The user's record number, the record inserted when the name is new; false when not written.
    bool WriteUser(const std::string& user, const std::string& fullName, int32_t& record) {
        OdbcStmt find;
        const std::string byName =
            "SELECT " + name_("User_Rcd") + " FROM " + name_("User") + " WHERE " + name_("User_Nm") + " = ?";
        if (!Ready(find, byName) || !SQL_SUCCEEDED(find.BindText(1, user, kUserNameSize)) ||
            !SQL_SUCCEEDED(find.Execute()))
            return Refused(find, "User");
        if (SQL_SUCCEEDED(find.Fetch()) && find.ReadInteger(1, record)) return true;
        OdbcStmt highest;
        if (!Ready(highest, "SELECT MAX(" + name_("User_Rcd") + ") FROM " + name_("User")) ||
            !SQL_SUCCEEDED(highest.Execute()) || !SQL_SUCCEEDED(highest.Fetch()))
            return Refused(highest, "User");
        record = highest.ReadInteger(1, record) ? record + 1 : 1;
        OdbcStmt insert;
        const std::string text = "INSERT INTO " + name_("User") + " (" + name_("User_Rcd") + ", " + name_("User_Grp") +
                                 ", " + name_("User_Nm") + ", " + name_("User_FIO") + ") VALUES (?, ?, ?, ?)";
        return (Ready(insert, text) && SQL_SUCCEEDED(insert.BindInteger(1, record)) &&
                SQL_SUCCEEDED(insert.BindInteger(2, kReservedRole)) &&
                SQL_SUCCEEDED(insert.BindText(3, user, kUserNameSize)) &&
                SQL_SUCCEEDED(insert.BindText(4, fullName, kFullNameSize)) && SQL_SUCCEEDED(insert.Execute())) ||
               Refused(insert, "User");
    }

    // The user's `PU` record anew, with the date of the server and the password block.
    bool WritePassword(int32_t record, const std::string& password) {
        OdbcStmt remove;
        if (!Ready(remove, "DELETE FROM " + name_("PU") + " WHERE " + name_("PU_Rcd") + " = ?") ||
            !SQL_SUCCEEDED(remove.BindInteger(1, record)) || !Ran(remove.Execute()))
            return Refused(remove, "PU");
        OdbcStmt insert;
        if (!Ready(insert, "INSERT INTO " + name_("PU") + " (" + name_("PU_Rcd") + ", " + name_("PU_PwdDate") +
                               ") VALUES (?, CURRENT_DATE)") ||
            !SQL_SUCCEEDED(insert.BindInteger(1, record)) || !SQL_SUCCEEDED(insert.Execute()))
            return Refused(insert, "PU");
        const PasswordBlock block = MakePasswordBlock(PasswordSalt(), record, password);
        OdbcStmt store;
        if (Ready(store,
                  "UPDATE " + name_("PU") + " SET " + name_("PUBlk") + " = ? WHERE " + name_("PU_Rcd") + " = ?") &&
            SQL_SUCCEEDED(store.BindBytes(1, block.data(), block.size())) &&
            SQL_SUCCEEDED(store.BindInteger(2, record)) && SQL_SUCCEEDED(store.Execute()))
            return true;
        char text[64];
        std::snprintf(text, sizeof text, "s_PBL_MD5_\n!PutBlock( PU )\nError: %x",
                      static_cast<unsigned>(store.NativeError()));
        ShowBox(text, "Error", kBoxIconError);
        return false;
    }

    // An access row of the reserved role for firm 0 and each firm of `Firm`.
    bool WriteAccessRows(int32_t record) {
        std::vector<int32_t> firms = {0};
        OdbcStmt list;
        if (!Ready(list, "SELECT " + name_("Firm_Rcd") + " FROM " + name_("Firm") + " ORDER BY 1") ||
            !SQL_SUCCEEDED(list.Execute()))
            return Refused(list, "Firm");
        for (int32_t firm = 0; SQL_SUCCEEDED(list.Fetch());)
            if (list.ReadInteger(1, firm)) firms.push_back(firm);
        const std::string key = " WHERE " + name_("User_Rcd") + " = ? AND " + name_("UserRole_Rcd") + " = ? AND " +
                                name_("UserRole_Firm") + " = ?";
        OdbcStmt update;
        OdbcStmt insert;
        int32_t firm = 0;
        if (!Ready(update, "UPDATE " + name_("UserToRole") + " SET " + name_("URLink_Flg") + " = 0" + key) ||
            !BindKey(update, record, firm))
            return Refused(update, "UserToRole");
        if (!Ready(insert, "INSERT INTO " + name_("UserToRole") + " (" + name_("User_Rcd") + ", " +
                               name_("UserRole_Rcd") + ", " + name_("UserRole_Firm") + ", " + name_("URLink_Flg") +
                               ") VALUES (?, ?, ?, 0)") ||
            !BindKey(insert, record, firm))
            return Refused(insert, "UserToRole");
        for (const int32_t each : firms) {
            firm = each;
            if (!Ran(update.Execute())) return Refused(update, "UserToRole");
            if (update.ChangedRows() == 0 && !SQL_SUCCEEDED(insert.Execute())) return Refused(insert, "UserToRole");
        }
        return true;
    }

private:
    bool Ready(OdbcStmt& statement, const std::string& text) {
        return SQL_SUCCEEDED(statement.Alloc(connection_)) && SQL_SUCCEEDED(statement.Prepare(text));
    }
    static bool BindKey(OdbcStmt& statement, const int32_t& record, const int32_t& firm) {
        return SQL_SUCCEEDED(statement.BindInteger(1, record)) &&
               SQL_SUCCEEDED(statement.BindInteger(2, kReservedRole)) && SQL_SUCCEEDED(statement.BindInteger(3, firm));
    }

    SQLHDBC connection_;
    ServerNames name_;
};

}  // namespace

bool CreateAppUser(const std::string& user, const std::string& password, const std::string& fullName) {
    auto* connection = static_cast<SQLHDBC>(CatalogueConnection(State().dataPath));
    if (connection == nullptr) return false;
    WriteTransaction transaction(connection);
    if (!transaction.started()) return false;
    UserWriter writer(connection);
    int32_t record = 0;
    return writer.WriteUser(user, fullName, record) && writer.WritePassword(record, password) &&
           writer.WriteAccessRows(record) && transaction.Commit();
}

}  // namespace velta::penrook
