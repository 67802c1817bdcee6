// The universal import of legal obligations from a text file through the budget module's arena
// (each record checked, its register day found or made, the obligation and its KEKV line written in
// a savepoint of the run's transaction) beside a bulk insert of the same rows with raw SQLite
// prepared statements in one transaction, timed in alternating pairs. Prints the median times and
// the median of the pairs' ratios import/raw.
#include <sqlite3.h>

#include <fstream>
#include <string>

#include "bench_host.h"
#include "bench_options.h"
#include "bulk_insert.h"
#include "paired_runs.h"
#include "storage/schema_files.h"
#include "tembarok/universal_import.h"

namespace velta::bench {
namespace {

constexpr int kPairs = 3;
constexpr int64_t kRecords = 100'000;
constexpr const char* kLayout = "QZSYS:EXT\\BDJ\\IMP_JUR.EXT";
constexpr const char* kTables[] = {"RubD2", "RubRec", "RubKEKV"};

// One accounting object of account 2311 and the KEKV 2282; each record names its basis document,
// and every hundred records share a register day.
struct World : BenchHost {
    World() : BenchHost("velta-bibench", "modules") {
        storage::CreateSchemaTables(*connection, host->config().resourceDir / "schema");
        connection->Execute(
            "INSERT INTO SOu (Ou_Rcd, Ou_CdSte, Ou_CdBp, Ou_CdTou) VALUES (3, 0, 6, 1);"
            "INSERT INTO SOuParam (OuParm_Ou, OuParm_Id, OuParm_Val) VALUES (3, 'X60_BSch', '2311');"
            "INSERT INTO SprSpp (SprSp_Rcd, SprSp_Cd, SprSP_CdSpr, SprSP_Grp) VALUES (40, '2282', 0, 1)");
        file = (root / "JUR.TXT").string();
        std::ofstream out(file, std::ios::binary);
        // SHOU;IDOU;RN;RDATE;DCCD;DCDATE;DCRCD;DCTPCD;SM;KAGCD;KAGEG;KAGNM;SHRZ;SHN;SHSM;KEKVOWP;PRZPK;PREDM;OTHER;...
        for (int64_t record = 1; record <= kRecords; ++record)
            out << "2311;;" << record / 100 + 1 << ";20260203;D-" << record << ";20260201;" << record << ";9;"
                << record % 1000 << ".25;K1;12345678;Supplier;2282;;;;;Goods;;;\r\n";
    }

    void Clear() { connection->Execute("DELETE FROM RubD2; DELETE FROM RubRec; DELETE FROM RubKEKV"); }

    int64_t Rows() { return CountRows(connection->Handle(), "RubKEKV"); }

    std::string file;
};

}  // namespace
}  // namespace velta::bench

int main() {
    using namespace velta::bench;
    try {
        World world;
        const auto import = [&] {
            Expect(world.host->universalImport().Run(115, world.file, kLayout, 0) == 1, "the import failed");
        };
        import();
        Expect(world.Rows() == kRecords, "the import wrote the wrong number of rows");
        sqlite3* db = world.connection->Handle();
        BulkInsert days(db, kTables[0]);
        BulkInsert obligations(db, kTables[1]);
        BulkInsert lines(db, kTables[2]);
        const auto raw = [&] {
            InOneTransaction(db, [&] {
                days.Insert();
                obligations.Insert();
                lines.Insert();
            });
        };
        const auto clear = [&] { world.Clear(); };
        PrintHeader("import ms");
        PrintResult("import115", kRecords, "default", RunPairs({clear, import}, {clear, raw}, kPairs));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
