// Scenario steps that prepare data: new databases, statements on the firm's, the stand-ins of the
// host modules the obligation modules' basis documents need, and the workstation's clock.
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "core/loader.h"
#include "platform/objects.h"
#include "platform/platform.h"
#include "scenario.h"
#include "standins/neighbours.h"
#include "storage/schema_files.h"
#include "system/system_layer.h"
#include "tables/base_service.h"

namespace velta::host {

// Only deletes the folder; nothing is created in its place here.
bool ScenarioRunner::NewDatabase(const std::vector<std::string>& words) {
    if (words.size() != 1) return Fail("new-database takes no argument");
    // Open connections and modules would go on with removed files: what they save would be lost.
    if (dataInUse_) return Fail("new-database must come before every load, call and sql step");
    // With an error_code remove_all reports a failure instead of throwing it, and a folder that
    // does not exist counts as no error, so a first run passes.
    std::error_code error;
    std::filesystem::remove_all(host_.config().dataRoot / "srv" / "DAT", error);
    return !error || Fail("new-database: " + error.message());
}

bool ScenarioRunner::Sql(const ScenarioStep& step) {
    if (step.rest.empty()) return Fail("sql takes a statement");
    // dataInUse_ bars a later new-database, and ranSql_ makes TransactionClosed look for a
    // transaction left open. Both are set before Execute, so they hold even if the statement
    // throws.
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

// Makes a record current in a module's own open table. The checks go from module to table to
// record, so the message names the first one missing.
bool ScenarioRunner::Current(const std::vector<std::string>& words) {
    if (words.size() != 4) return Fail("current takes a module code, a table and a record id");
    int64_t id = 0;
    const std::string& word = words[3];
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), id);
    // The id must be a number to its last character: 12x is refused and does not select record 12.
    if (ec != std::errc() || end != word.data() + word.size()) return Fail("not a record id: " + word);
    if (host_.loader().Find(words[1]) == nullptr) return Fail("module " + words[1] + " is not loaded");
    TableDescr* table = OpenTableOfModule(host_.platform(), words[1], words[2].c_str());
    if (table == nullptr) return Fail(words[1] + " has no open table " + words[2]);
    return host_.platform().baseService().GotoRecordNumber(table, id) != 0 ||
           Fail(words[2] + " of " + words[1] + " has no record " + word);
}

bool ScenarioRunner::Clock(const std::vector<std::string>& words) {
    if (words.size() != 3) return Fail("clock takes a day YYYY-MM-DD and a time HH:MM:SS");
    const std::string text = words[1] + " " + words[2];
    unsigned year = 0;
    unsigned month = 0;
    unsigned day = 0;
    unsigned hour = 0;
    unsigned minute = 0;
    unsigned second = 0;
    int read = 0;
    // The widths are upper limits, so 2024-2-9 is read as well. %n stores how many characters were
    // consumed and does not count towards the 6; comparing it with the text's length refuses
    // anything after the seconds.
    const bool parsed = std::sscanf(text.c_str(), "%4u-%2u-%2u %2u:%2u:%2u%n", &year, &month, &day, &hour, &minute,
                                    &second, &read) == 6 &&
                        static_cast<size_t>(read) == text.size();
    const std::chrono::year_month_day date{std::chrono::year(static_cast<int>(year)), std::chrono::month(month),
                                           std::chrono::day(day)};
    // date.ok() knows month lengths and leap years: 2024-02-29 passes, 2023-02-29 does not.
    // Without it the conversion to sys_days below would quietly turn the latter into 1 March.
    if (!parsed || !date.ok() || hour > 23 || minute > 59 || second > 59) return Fail("not a day and time: " + text);
    // c_encoding counts from Sunday as 0, so 2024-02-29, a Thursday, gives 4.
    const unsigned weekday = std::chrono::weekday(std::chrono::sys_days(date)).c_encoding();
    // The weekday stands between month and day; as these are all uint16_t, a swapped pair would
    // still compile.
    host_.system().SetClock(SystemTime{static_cast<uint16_t>(year), static_cast<uint16_t>(month),
                                       static_cast<uint16_t>(weekday), static_cast<uint16_t>(day),
                                       static_cast<uint16_t>(hour), static_cast<uint16_t>(minute),
                                       static_cast<uint16_t>(second), 0});
    return true;
}

// Without an sql step there is nothing to check. A BEGIN run by sql and never ended leaves
// InTransaction true at depth 0, and only that combination is rolled back and reported.
bool ScenarioRunner::TransactionClosed() {
    if (!ranSql_) return true;
    storage::Connection& connection = host_.platform().baseService().Catalogue().WorkConnection();
    // Transactions of the table service (counted by the connection) belong to the modules.
    if (connection.TransactionDepth() != 0 || !connection.InTransaction()) return true;
    connection.Execute("ROLLBACK");
    return Fail("a transaction begun by sql is still open at the end of the run: rolled back");
}

// Leaves dataInUse_ alone, so a new-database step may still follow.
bool ScenarioRunner::StandIns(const std::vector<std::string>& words) {
    if (words.size() != 1) return Fail("stand-ins takes no argument");
    standins::RegisterNeighbours(host_);
    return true;
}

}  // namespace velta::host
