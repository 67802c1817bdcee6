// The demo's opening (its steps before the register's task state) run with the host's tables created
// after the first modules opened theirs, as the demo does, and before them: each table lives in one
// database, the same one in both runs, and holds the same rows.
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "host_fixture.h"
#include "scenario.h"
#include "storage/catalogue.h"
#include "storage/sql_text.h"
#include "tables/base_service.h"

namespace velta::test {
namespace {

const std::filesystem::path kDemo = std::filesystem::path(VELTA_SOURCE_DIR) / "resources" / "demo" / "demo.scn";

// The demo's steps up to its first "state" step; with `tablesFirst`, "host-tables" right after
// "new-database".
std::string DemoOpening(bool tablesFirst) {
    std::ifstream in(kDemo);
    std::string opening;
    for (std::string line; std::getline(in, line) && !line.starts_with("state ");) {
        if (tablesFirst && line == "host-tables") continue;
        opening += line + "\n";
        if (tablesFirst && line == "new-database") opening += "host-tables\n";
    }
    return opening;
}

std::string Text(const storage::SqlValue& value) {
    if (const auto* number = std::get_if<int64_t>(&value)) return std::to_string(*number);
    if (const auto* real = std::get_if<double>(&value)) return std::to_string(*real);
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    return "";
}

// Each table of the firm's and the root's databases: where it lives, and its rows.
struct Tables {
    std::map<std::string, std::vector<std::string>> homes;
    std::map<std::string, std::vector<std::string>> rows;
};

class TableHomes : public HostTest {
protected:
    Tables RunOpening(bool tablesFirst) {
        host::HostConfig config = TestConfig();
        config.moduleDir = BinaryDir() / "modules";
        config.dataRoot += tablesFirst ? "-first" : "-last";
        StartHost(config);
        std::istringstream scenario(DemoOpening(tablesFirst));
        EXPECT_TRUE(host::ScenarioRunner(Host()).Run(scenario));
        Tables tables = Read();
        TearDown();
        return tables;
    }
    // Read before the host goes: its statements belong to the host's connection.
    Tables Read() {
        storage::Connection& db = Host().tables().Catalogue().WorkConnection();
        Tables tables;
        storage::Statement list = db.Prepare(
            "SELECT schema, name FROM pragma_table_list WHERE type = 'table' AND schema IN ('main', 'root')"
            " AND name NOT LIKE 'sqlite_%' ORDER BY name, schema");
        while (list.Step()) {
            const std::string schema = std::get<std::string>(list.Column(0));
            const std::string name = std::get<std::string>(list.Column(1));
            tables.homes[name].push_back(schema);
            storage::Statement rows =
                db.Prepare("SELECT * FROM " + storage::QualifiedName(schema, name) + " ORDER BY bookmark");
            while (rows.Step()) {
                std::string row;
                for (int column = 0; column < rows.ColumnCount(); ++column) row += Text(rows.Column(column)) + "|";
                tables.rows[name].push_back(row);
            }
        }
        return tables;
    }
};

TEST_F(TableHomes, TheDemoOpeningGivesEachTableOneHomeAndTheSameRowsInEitherOrder) {
    const Tables last = RunOpening(false);
    const Tables first = RunOpening(true);
    for (const auto& [name, schemas] : last.homes) EXPECT_EQ(schemas.size(), 1u) << name;
    EXPECT_EQ(last.homes, first.homes);
    EXPECT_EQ(last.rows, first.rows);
    EXPECT_EQ(last.homes.at("BnkDocR"), std::vector<std::string>{"main"});
}

}  // namespace
}  // namespace velta::test
