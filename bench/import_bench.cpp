// The universal import of estimate records from a DBF file through Tervane's hook (every record
// checked against the network and written as an estimate row) beside a bulk insert of the same
// rows with one raw SQLite prepared statement in one transaction, timed in alternating pairs.
// Prints the median times and the median of the pairs' ratios import/raw.
#include <sqlite3.h>

#include <fstream>
#include <iterator>
#include <string>

#include "bench_host.h"
#include "bench_options.h"
#include "bulk_insert.h"
#include "exchange/layout.h"
#include "exchange/record_file.h"
#include "paired_runs.h"
#include "storage/schema_files.h"
#include "tembarok/universal_import.h"

namespace velta::bench {
namespace {

constexpr int kPairs = 3;
constexpr int64_t kRecords = 100'000;
constexpr const char* kLayout = "QZSYS:EXT\\KSH\\IMP_SMT.EXT";

// Site 3 (net code 120) over organisation 7 (net code 42) with the KPKV 1011010 and a detailed,
// short KEKV for each record, so that every record is a row of its own.
struct World : BenchHost {
    World() : BenchHost("velta-ibench", "modules") {
        storage::CreateSchemaTables(*connection, host->config().resourceDir / "schema");
        Load("Molvex");
        host->systemInfo().multiSite = 1;
        host->systemInfo().site = 3;
        connection->Execute(
            "INSERT INTO Dalpin (Dalpin_Rcd, Dalpin_Cd, Dalpin_EDR, Dalpin_Lev) VALUES (3, 'S3', '11111111', 2);"
            "INSERT INTO KshOrg (KshOrg_Rcd, KshOrg_KPOL, KshOrg_EDRPOU, KshOrg_SRK, KshOrg_KRK, KshOrg_KVK,"
            " KshOrg_DtBeg, KshOrg_DtEnd, KshOrg_CdSte) VALUES (1, 120, '11111111', 2, '000120', '0', '2020-01-01',"
            " '1876-12-31', 3), (7, 42, '22222222', 3, '000042', '0125', '2020-01-01', '1876-12-31', 0);"
            "INSERT INTO SysKbk (SysKbk_Rcd, SysKbk_Cd) VALUES (11, '1011010');"
            "INSERT INTO KshOrgKPK (OrgKPK_Rcd, OrgKPK_IDOrg, OrgKPK_IDKPK) VALUES (1, 7, 11);"
            "INSERT INTO SteParm (SteParm_Id, SteParm_Val, Dalpin_Rcd) VALUES ('sUnoOp_DatSmR', '1', 3);"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
            std::to_string(kRecords) +
            ") INSERT INTO payek (PayEK_Rcd, payek_cd, PayEK_TypPar) SELECT i, CAST(1000000 + i AS TEXT), 6 FROM n");
        file = (root / "SMT.DBF").string();
        WriteRecords();
    }

    // Monthly records of the general fund, one KEKV each, written through the exchange's DBF file.
    void WriteRecords() {
        std::ifstream in(host->config().resourceDir / "exchange" / "KSH" / "IMP_SMT.EXT", std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        exchange::Layout layout;
        std::string error;
        Expect(exchange::ParseLayout(text, layout, error), "the import layout does not parse");
        auto out = exchange::CreateRecordFile(layout, file, {2026, 1, 1}, error);
        Expect(out != nullptr, "the DBF file cannot be created");
        const auto value = [](const std::string& column, int64_t record) -> std::string {
            if (column == "BUDGET") return "9900000000";
            if (column == "KPOL") return "42";
            if (column == "KPK") return "1011010";
            if (column == "KEKV") return std::to_string(1000000 + record);
            if (column == "SK") return "11";
            if (column == "SUTV1" || column == "SUTVR") return std::to_string(record % 1000) + ".25";
            return "";
        };
        for (int64_t record = 1; record <= kRecords; ++record) {
            exchange::Record values;
            for (const exchange::Column& column : layout.columns) values.push_back(value(column.name, record));
            Expect(out->Write(values, error), "a record cannot be written");
        }
        Expect(out->Close(error), "the DBF file cannot be closed");
    }

    void Clear() { connection->Execute("DELETE FROM KshDet; DELETE FROM Tervane"); }

    int64_t Rows() { return CountRows(connection->Handle(), "KshDet"); }

    std::string file;
};

}  // namespace
}  // namespace velta::bench

int main() {
    using namespace velta::bench;
    try {
        World world;
        const auto import = [&] {
            Expect(world.host->universalImport().Run(114, world.file, kLayout, 0) == 1, "the import failed");
        };
        import();
        Expect(world.Rows() == kRecords, "the import wrote the wrong number of rows");
        BulkInsert raw(world.connection->Handle(), "KshDet");
        const auto clear = [&] { world.Clear(); };
        PrintHeader("import ms");
        PrintResult(
            "DBF import", kRecords, "default",
            RunPairs({clear, import},
                     {clear, [&] { InOneTransaction(world.connection->Handle(), [&] { raw.Insert(); }); }}, kPairs));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
