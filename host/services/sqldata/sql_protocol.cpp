/*
 * Hooks two static functions into the linker's modules KAVUNE and QUENTAR when a SqlProtocol is
 * constructed. Both find their host through Host::Current(), since the caller passes none and no
 * object of the class is involved. WriteSqlProt stores a row and turns an exception into a
 * transcript note and the answer 0, while WriteProtocol formats a line straight into the
 * transcript.
 */
#include "sqldata/sql_protocol.h"

#include <exception>
#include <string>

#include "core/host.h"
#include "core/linker.h"
#include "storage/catalogue.h"
#include "tables/base_service.h"
#include "values/format.h"
#include "velta/abi/procs/sql_protocol.h"

namespace velta::host {

namespace {

// In SQLite an INTEGER PRIMARY KEY is the rowid, so kInsert leaves bookmark out and the engine
// numbers the row.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS SqlProt (bookmark INTEGER PRIMARY KEY, Prot_Ms INTEGER, Prot_Name TEXT, "
    "Prot_Text TEXT, Prot_Module TEXT, Prot_Rows INTEGER, Prot_User INTEGER, Prot_Station INTEGER)";
constexpr const char* kInsert =
    "INSERT INTO SqlProt (Prot_Ms, Prot_Name, Prot_Text, Prot_Module, Prot_Rows, Prot_User, Prot_Station) "
    "VALUES (?, ?, ?, ?, ?, ?, ?)";

std::string Text(const char* text) { return text != nullptr ? text : ""; }

}  // namespace

SqlProtocol::SqlProtocol(Host& host) {
    host.linker().HostModule("KAVUNE").Add<decl::kavune::s_WriteSqlProt_, &SqlProtocol::WriteSqlProt>();
    host.linker().HostModule("QUENTAR").Add<decl::quentar::s_WriteProtocol_, &SqlProtocol::WriteProtocol>();
}

int SqlProtocol::WriteSqlProt(uint32_t milliseconds, const char* statementName, const char* text, IMeroModule* module,
                              int, int64_t rows) {
    Host& host = *Host::Current();
    try {
        storage::Connection& database = host.tables().Catalogue().WorkConnection();
        // Run before each insert, because the work database may not have the table yet; IF NOT
        // EXISTS keeps the rows already there.
        database.Execute(kCreateTable);
        // The numbers follow kInsert's column list and must change with it. Null texts are stored
        // as empty strings.
        database.Prepare(kInsert)
            .Bind(1, int64_t{milliseconds})
            .Bind(2, Text(statementName))
            .Bind(3, Text(text))
            .Bind(4, Text(module != nullptr ? module->GetName() : nullptr))
            .Bind(5, rows)
            .Bind(6, int64_t{host.systemInfo().user})
            .Bind(7, int64_t{host.systemInfo().station})
            .Run();
        return 1;
    } catch (const std::exception& e) {
        host.transcript().Note(std::string("sql protocol: ") + e.what());
        return 0;
    }
}

int SqlProtocol::WriteProtocol(const char* format, va_list args) {
    Host& host = *Host::Current();
    if (format == nullptr || (host.linker().Table()->flags & kLinkerFlagSqlProtocol) == 0) return 0;
    host.transcript().Note("protocol: " + values::FormatStd(format, args));
    return 1;
}

}  // namespace velta::host
