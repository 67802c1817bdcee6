#include "temp_constraints.h"

#include <vector>

#include "connect_params.h"
#include "odbc_stmt.h"
#include "paths.h"
#include "text_case.h"
#include "velta/module.h"

namespace velta::penrook {

namespace {

constexpr size_t kNameWidth = 33;
constexpr SQLULEN kOwnerWidth = 260;

// A text parameter of the list, empty when it has none.
std::string ListText(const std::string& list, const char* key) {
    TypedValue value{};
    if (rt::g_meroDB->GetConnectParam(list.c_str(), key, &value) != 0 || value.type != kVariantText || value.value == 0)
        return {};
    return reinterpret_cast<const char*>(value.value);
}

std::string Quoted(const std::string& name) {
    std::string quoted = "\"";
    for (char c : name) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

struct Constraint {
    std::string owner;
    std::string table;
    std::string name;
};

}  // namespace

void DropTempConstraints(const std::string& dataFolder, unsigned firm) {
    std::string folder = dataFolder;
    if (!folder.empty() && folder.back() == '\\') folder.pop_back();
    if (firm != 0) folder += "\\" + FirmFolder(firm);
    const std::string list = ListNameOf(folder);
    TypedValue handle{};
    if (rt::g_meroDB->GetConnectParam(list.c_str(), "HDBC", &handle) != 0 || handle.value == 0) return;
    if (!SameText(ListText(list, "DRIVER"), "MERO.ORA")) return;
    const auto connection = reinterpret_cast<SQLHDBC>(handle.value);
    const std::string owner = ListText(list, "ServerDSN");
    OdbcStmt select;
    if (!SQL_SUCCEEDED(select.Alloc(connection)) ||
        !SQL_SUCCEEDED(select.Prepare("select owner, table_name, constraint_name from ALL_CONSTRAINTS  where owner "
                                      "= ? and CONSTRAINT_name like 'C\\_C\\_\\_N\\_V\\_%' ESCAPE '\\'")) ||
        !SQL_SUCCEEDED(select.BindText(1, owner, kOwnerWidth)) || !SQL_SUCCEEDED(select.Execute()))
        return;
    std::vector<Constraint> found;
    while (SQL_SUCCEEDED(select.Fetch())) {
        Constraint constraint;
        bool isNull = false;
        select.ReadText(1, kNameWidth, constraint.owner, isNull);
        select.ReadText(2, kNameWidth, constraint.table, isNull);
        select.ReadText(3, kNameWidth, constraint.name, isNull);
        found.push_back(std::move(constraint));
    }
    select.Free();
    for (const Constraint& constraint : found) {
        OdbcStmt drop;
        drop.Alloc(connection);
        drop.ExecDirect("ALTER TABLE " + Quoted(constraint.owner) + "." + Quoted(constraint.table) +
                        " DROP CONSTRAINT " + Quoted(constraint.name) + " CASCADE");
    }
}

}  // namespace velta::penrook
