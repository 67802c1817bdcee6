// The catalogue's files: private to the owner and group, and an empty database is damaged.
#include <sys/stat.h>

#include <fstream>
#include <memory>
#include <vector>

#include "child_process.h"
#include "storage/connection.h"
#include "storage/data_files.h"
#include "storage/storage_error.h"
#include "temp_catalogue.h"

namespace velta::storage::testing {
namespace {

class DataFiles : public TempCatalogueTest {
protected:
    static mode_t ModeOf(const std::filesystem::path& path) {
        struct stat status {};
        EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
        return status.st_mode & 0777;
    }
};

TEST_F(DataFiles, FilesAndFoldersAreForTheOwnerAndGroupOnly) {
    // With no umask at all, what the storage asks for is what the files get.
    const mode_t saved = ::umask(0);
    catalogue().Memos();  // opens the root database and the lock store
    Connection firm(root_ / "srv" / "DAT" / "FIRM_002" / "velta.db", std::chrono::milliseconds(1000));
    ::umask(saved);
    for (const char* folder : {"srv", "srv/DAT", "srv/DAT/FIRM_002"})
        EXPECT_EQ(ModeOf(root_ / folder), 0770u) << folder;
    for (const char* file :
         {"srv/velta-locks.db", "srv/DAT/velta.db", "srv/DAT/velta.db-wal", "srv/DAT/FIRM_002/velta.db"})
        EXPECT_EQ(ModeOf(root_ / file), 0660u) << file;
}

// Stations that open one new database at the same moment: each waits for the others' switch to WAL
// within the busy timeout instead of failing as locked.
TEST_F(DataFiles, StationsOpeningOneNewDatabaseTogetherAllOpenIt) {
    std::filesystem::create_directories(root_);
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        const std::filesystem::path file = root_ / ("round" + std::to_string(round) + ".db");
        std::vector<std::unique_ptr<ChildProcess>> stations;
        for (int station = 0; station < 4; ++station) {
            stations.push_back(std::make_unique<ChildProcess>([file](const Channel& parent) {
                parent.Receive();  // all start together
                try {
                    Connection connection(file, std::chrono::milliseconds(5000));
                    connection.Execute("CREATE TABLE IF NOT EXISTS t (a)");
                    return 0;
                } catch (const StorageError& error) {
                    std::fprintf(stderr, "%s\n", error.what());
                    return 1;
                }
            }));
        }
        for (auto& station : stations) station->channel().Send(1);
        for (auto& station : stations) EXPECT_EQ(station->Wait(), 0);
    }
}

TEST_F(DataFiles, AnEmptyDatabaseFileIsDamagedNotNew) {
    const std::filesystem::path file = root_ / "srv" / "DAT" / "velta.db";
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file).close();  // an empty file
    try {
        catalogue().WorkConnection();
        FAIL() << "an empty database was opened";
    } catch (const StorageError& error) {
        EXPECT_EQ(std::string(error.what()), "database " + file.string() + " is damaged: the file is empty");
    }
    EXPECT_EQ(std::filesystem::file_size(file), 0u);
}

TEST_F(DataFiles, AFolderThatCannotBeMadeIsReported) {
    std::filesystem::create_directories(root_);
    std::ofstream(root_ / "plain").close();  // a plain file where a folder should be
    const struct {
        std::filesystem::path folder;
        std::string message;
    } cases[] = {
        {root_ / "plain" / "data", "cannot create data folder " + (root_ / "plain" / "data").string() + ": " +
                                       (root_ / "plain").string() + " is not a folder"},
        {root_ / std::string(300, 'x'),
         "cannot create data folder " + (root_ / std::string(300, 'x')).string() + ": File name too long"},
    };
    for (const auto& c : cases) {
        try {
            CreateDataFolder(c.folder);
            ADD_FAILURE() << c.folder;
        } catch (const StorageError& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
    }
}

}  // namespace
}  // namespace velta::storage::testing
