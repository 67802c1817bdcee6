// Scenario steps that prepare data: new databases, statements on the firm's, and the stand-ins of
// the obligation modules' neighbours that are not built yet.
#include <charconv>
#include <filesystem>

#include "core/loader.h"
#include "platform/objects.h"
#include "platform/platform.h"
#include "scenario.h"
#include "standins/neighbours.h"
#include "storage/schema_files.h"
#include "tables/base_service.h"

namespace velta::host {

bool ScenarioRunner::NewDatabase(const std::vector<std::string>& words) {
    if (words.size() != 1) return Fail("new-database takes no argument");
    // Open connections and modules would go on with removed files: what they save would be lost.
    if (dataInUse_) return Fail("new-database must come before every load, call and sql step");
    std::error_code error;
    std::filesystem::remove_all(host_.config().dataRoot / "srv" / "DAT", error);
    return !error || Fail("new-database: " + error.message());
}

bool ScenarioRunner::Sql(const ScenarioStep& step) {
    if (step.rest.empty()) return Fail("sql takes a statement");
    dataInUse_ = ranSql_ = true;
    host_.platform().baseService().Catalogue().WorkConnection().Execute(step.rest);
    return true;
}

bool ScenarioRunner::HostTables(const std::vector<std::string>& words) {
    if (words.size() != 1) return Fail("host-tables takes no argument");
    dataInUse_ = true;
    storage::CreateSchemaTables(host_.platform().baseService().Catalogue().WorkConnection(),
                                host_.config().resourceDir / "schema");
    return true;
}

bool ScenarioRunner::Current(const std::vector<std::string>& words) {
    if (words.size() != 4) return Fail("current takes a module code, a table and a record id");
    int64_t id = 0;
    const std::string& word = words[3];
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), id);
    if (ec != std::errc() || end != word.data() + word.size()) return Fail("not a record id: " + word);
    if (host_.loader().Find(words[1]) == nullptr) return Fail("module " + words[1] + " is not loaded");
    TableDescr* table = OpenTableOfModule(host_.platform(), words[1], words[2].c_str());
    if (table == nullptr) return Fail(words[1] + " has no open table " + words[2]);
    return host_.platform().baseService().GotoRecordNumber(table, id) != 0 ||
           Fail(words[2] + " of " + words[1] + " has no record " + word);
}

bool ScenarioRunner::TransactionClosed() {
    if (!ranSql_) return true;
    storage::Connection& connection = host_.platform().baseService().Catalogue().WorkConnection();
    // Transactions of the table service (counted by the connection) belong to the modules.
    if (connection.TransactionDepth() != 0 || !connection.InTransaction()) return true;
    connection.Execute("ROLLBACK");
    return Fail("a transaction begun by sql is still open at the end of the run: rolled back");
}

bool ScenarioRunner::StandIns(const std::vector<std::string>& words) {
    if (words.size() != 1) return Fail("stand-ins takes no argument");
    standins::RegisterNeighbours(host_);
    return true;
}

}  // namespace velta::host
