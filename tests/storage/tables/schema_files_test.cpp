// The host's tables made from the schema folder: every file runs in name order, and a folder or
// file that cannot give its tables is reported naming it.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "storage/schema_files.h"
#include "storage/storage_error.h"
#include "temp_catalogue.h"

namespace velta::storage::testing {
namespace {

class SchemaFilesTest : public TempCatalogueTest {
protected:
    // Writes the files into a folder of their own and creates its tables; the error, or "".
    std::string Create(const std::vector<std::pair<std::string, std::string>>& files) {
        const std::filesystem::path folder = root_ / "schema";
        std::filesystem::create_directories(folder);
        for (const auto& [name, text] : files) std::ofstream(folder / name) << text;
        try {
            CreateSchemaTables(connection_, folder);
        } catch (const StorageError& e) {
            std::string message = e.what();
            for (size_t at; (at = message.find(root_.string())) != std::string::npos;)
                message.replace(at, root_.string().size(), "ROOT");
            return message;
        }
        return "";
    }
    Connection connection_{root_ / "schema.db", std::chrono::milliseconds(100)};
};

TEST_F(SchemaFilesTest, RunsEveryFileInNameOrder) {
    // b.sql adds to the table a.sql creates; a notes file is no schema.
    EXPECT_EQ(Create({{"b.sql", "ALTER TABLE T ADD COLUMN Later TEXT COLLATE VNOCASE;"},
                      {"a.sql", "CREATE TABLE T (bookmark INTEGER PRIMARY KEY, First INTEGER);"},
                      {"README.md", "not SQL"}}),
              "");
    connection_.Execute("INSERT INTO T (First, Later) VALUES (1, 'x')");
}

TEST_F(SchemaFilesTest, AFolderOrFileThatGivesNoTablesIsReported) {
    EXPECT_EQ(Create({{"README.md", "not SQL"}}), "schema folder ROOT/schema holds no .sql file");
    EXPECT_EQ(Create({{"a.sql", "CREATE TABLE T (bookmark INTEGER PRIMARY KEY);"}, {"b.sql", "CREATE TABLE T (x);"}}),
              "schema file ROOT/schema/b.sql: table T already exists in: CREATE TABLE T (x);");
}

TEST_F(SchemaFilesTest, AMissingFolderIsReported) {
    try {
        CreateSchemaTables(connection_, root_ / "none");
        FAIL() << "created";
    } catch (const StorageError& e) {
        EXPECT_EQ(std::string(e.what()), "schema folder " + (root_ / "none").string() + ": No such file or directory");
    }
}

}  // namespace
}  // namespace velta::storage::testing
