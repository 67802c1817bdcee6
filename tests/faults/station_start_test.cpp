// Two stations on one catalogue: the test holds a long write into the firm's file and the root's, as
// an import does, while veltahost, the other station, starts a module and reads. The write is held
// past the other station's busy timeout, so the start and the read must not need the write lock.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "host_runs.h"
#include "storage/catalogue.h"

namespace velta::faults {
namespace {

namespace fs = std::filesystem;

constexpr const char* kOperations = VELTA_FAULT_OPERATIONS;
// Rows of the held write: several megabytes, more than a page cache holds by default.
constexpr int kHeldRows = 30'000;

TEST(Stations, AStationStartsItsModuleAndReadsWhileAnotherHoldsALongWrite) {
    const fs::path root = fs::temp_directory_path() / ("velta-stations-" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    const Outcome made = RunHost("", root, fs::path(kOperations) / "grouping.setup.scn", "");
    ASSERT_EQ(made.exitCode, 0) << made.transcript;
    WriteText(root / "read.scn",
              "load Ardelin\nquery SELECT count(*) FROM RubRec JOIN RubD2 ON RubD_Rcd = RubRec_DRcd\nunload Ardelin\n");
    {
        storage::Catalogue importing(DataOf(root));
        storage::Connection& files = importing.WorkConnection();
        files.Begin();
        const std::string rows = "WITH RECURSIVE n(i) AS (SELECT 1000 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                                 std::to_string(1000 + kHeldRows) + ") ";
        files.Execute(rows +
                      "INSERT INTO RubD2 (RubD_Rcd, RubD_OuRcd, RubD_Year, RubD_Date, RubD_Nmr) SELECT i, 7, 2026, "
                      "'2026-03-01', i FROM n;" +
                      rows +
                      "INSERT INTO RubRec (RubRec_Rcd, RubRec_DRcd, RubRec_DtRub, RubRec_DcCd, RubRec_DcSm) SELECT i, "
                      "i, '2026-03-01', 'Д-' || i || ' договор поставки с длинным текстом', i FROM n");
        const Outcome reader = RunHost("", root, root / "read.scn", "");
        EXPECT_EQ(reader.exitCode, 0) << reader.transcript;
        EXPECT_EQ(reader.transcript.find("Не удалось открыть базу"), std::string::npos) << reader.transcript;
        EXPECT_NE(reader.transcript.find("[host] row: 3\n"), std::string::npos) << reader.transcript;
        files.Rollback();
    }
    fs::remove_all(root);
}

}  // namespace
}  // namespace velta::faults
