/*
 * Checks a registry that finds a C++ procedure by its server name and runs it on the SQLite
 * connection handed to Call. A sample procedure deletes one record and answers with a small result
 * table, or with error text. The second test needs no database and covers replacement, removal and
 * a procedure that throws.
 */
#include "sql/server_procedures.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "memory_database.h"

namespace velta::sql {
namespace {

// A procedure that reads and writes through the connection it is given.
ProcedureResult RemoveOrganisation(sqlite3* db, const std::vector<CallValue>& arguments) {
    // The variant must hold an integer; text such as "2" is refused, not converted.
    if (arguments.size() != 1 || !std::holds_alternative<std::int64_t>(arguments[0])) {
        return {{}, {}, "spKshOrgRemove needs the organisation record"};
    }
    const std::string sql =
        "DELETE FROM KshOrg WHERE KshOrg_Rcd = " + std::to_string(std::get<std::int64_t>(arguments[0]));
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) return {{}, {}, sqlite3_errmsg(db)};
    // sqlite3_changes counts the rows of the delete just run, so a record that doesn't exist gives
    // 0 and no error.
    return {{"removed"}, {{std::int64_t{sqlite3_changes(db)}}}, {}};
}

TEST(ServerProceduresTest, CallsTheRegisteredProcedureByNameWithoutRegardToCase) {
    testing::MemoryDatabase db;
    ASSERT_EQ(db.Exec("CREATE TABLE KshOrg(KshOrg_Rcd INT); INSERT INTO KshOrg VALUES (1), (2);"), "");
    ServerProcedures procedures;
    procedures.Register("spKshOrgRemove", RemoveOrganisation);
    EXPECT_NE(procedures.Find("SPKSHORGREMOVE"), nullptr);

    const ProcedureResult result = procedures.Call(db.handle(), "spkshorgremove", {std::int64_t{2}});
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(result.columns, std::vector<std::string>{"removed"});
    ASSERT_EQ(result.rows.size(), 1u);
    EXPECT_EQ(result.rows[0][0], CallValue{std::int64_t{1}});
    EXPECT_EQ(db.Value("SELECT group_concat(KshOrg_Rcd) FROM KshOrg"), "1");
    EXPECT_EQ(procedures.Call(db.handle(), "spKshOrgRemove", {}).error, "spKshOrgRemove needs the organisation record");
}

TEST(ServerProceduresTest, ReplacesUnregistersAndReportsFailures) {
    ServerProcedures procedures;
    procedures.Register("spA", [](sqlite3*, const std::vector<CallValue>&) { return ProcedureResult{{"v"}, {}, {}}; });
    // The second registration differs only in case, so it replaces the first. Its exception must
    // come back from Call as error text.
    procedures.Register("SPA", [](sqlite3*, const std::vector<CallValue>&) -> ProcedureResult {
        throw std::runtime_error("disk full");
    });
    EXPECT_EQ(procedures.Call(nullptr, "spA", {}).error, "server procedure spA failed: disk full");
    EXPECT_TRUE(procedures.Unregister("spa"));
    // One Unregister is enough after two registrations, since the first procedure was replaced and
    // not kept beneath the second.
    EXPECT_FALSE(procedures.Unregister("spa"));
    EXPECT_EQ(procedures.Find("spA"), nullptr);
    EXPECT_EQ(procedures.Call(nullptr, "spA", {}).error, "server procedure spA is not registered");
}

}  // namespace
}  // namespace velta::sql
