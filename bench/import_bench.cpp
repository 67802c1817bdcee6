// The universal import of estimate records from a DBF file through Tervane's hook (every record
// checked against the network and written as an estimate row) beside a bulk insert of the same
// rows with one raw SQLite prepared statement in one transaction, timed in alternating pairs.
// Prints the median times and the median of the pairs' ratios import/raw. A second case sets the
// SQLite work each record of the import asks for (its savepoint, the KEKV lookup, the duplicate
// check, the insert and the release), done by raw prepared statements, beside the same bulk insert:
// the least the import's ratio can be while every record keeps its savepoint and its checks.
#include <sqlite3.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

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
// Record n of the file names the KEKV of code kFirstKekvCode + n, whose record number is n.
constexpr int64_t kFirstKekvCode = 1'000'000;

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
            std::to_string(kRecords) + ") INSERT INTO payek (PayEK_Rcd, payek_cd, PayEK_TypPar) SELECT i, CAST(" +
            std::to_string(kFirstKekvCode) + " + i AS TEXT), 6 FROM n");
        file = (root / "SMT.DBF").string();
        WriteRecords();
    }

    // Monthly records of the general fund, one KEKV each, written through the exchange's DBF file in
    // its code page.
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
            // A text outside ASCII, as the files' texts are: the revenue code, which a record of the
            // general fund does not use.
            if (column == "KDB") return "Общий фонд";
            if (column == "KPOL") return "42";
            if (column == "KPK") return "1011010";
            if (column == "KEKV") return std::to_string(kFirstKekvCode + record);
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

// Each kept row inserted as the import writes a record: in a savepoint of its own, after the lookup
// of its KEKV by code and the check that the estimate holds no row of the same key.
class CheckedInsert {
public:
    CheckedInsert(sqlite3* db, BulkInsert& rows) : db_(db), rows_(rows) {
        savepoint_ = Prepare("SAVEPOINT record");
        release_ = Prepare("RELEASE record");
        kekv_ = Prepare("SELECT PayEK_Rcd, PayEK_TypPar FROM PAYEK WHERE PayEK_Cd = CAST(?1 AS VARCHAR)");
        duplicate_ = Prepare(
            "SELECT KshDet_Rcd FROM KshDet WHERE KshDet_KRK = ?1 AND KshDet_KshRcd = ?2 AND KshDet_KEKVRcd = ?3 AND "
            "KshDet_KPKVRcd = ?4 AND KshDet_OrgRcd = ?5 AND KshDet_KDBRcd = ?6");
        for (const char* name :
             {"KshDet_KRK", "KshDet_KshRcd", "KshDet_KEKVRcd", "KshDet_KPKVRcd", "KshDet_OrgRcd", "KshDet_KDBRcd"})
            key_.push_back(rows.Column(name));
    }
    ~CheckedInsert() {
        for (sqlite3_stmt* statement : {savepoint_, release_, kekv_, duplicate_}) sqlite3_finalize(statement);
    }
    CheckedInsert(const CheckedInsert&) = delete;
    CheckedInsert& operator=(const CheckedInsert&) = delete;

    // Inside a transaction the caller opened.
    void Insert() {
        constexpr int kKekvColumn = 2;
        for (size_t row = 0; row < rows_.rows(); ++row) {
            FirstRow(savepoint_);
            sqlite3_bind_int64(kekv_, 1, kFirstKekvCode + sqlite3_value_int64(rows_.Value(row, key_[kKekvColumn])));
            Expect(FirstRow(kekv_) != 0, "a raw KEKV lookup found nothing");
            for (size_t i = 0; i < key_.size(); ++i)
                sqlite3_bind_value(duplicate_, static_cast<int>(i) + 1, rows_.Value(row, key_[i]));
            Expect(FirstRow(duplicate_) == 0, "a raw duplicate check found a row");
            rows_.InsertRow(row);
            FirstRow(release_);
        }
    }

private:
    sqlite3_stmt* Prepare(const std::string& text) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v3(db_, text.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db_));
        return statement;
    }

    // The first row's columns read; answers its first column's number, 0 when it gave no row.
    int64_t FirstRow(sqlite3_stmt* statement) {
        const int code = sqlite3_step(statement);
        int64_t first = 0;
        if (code == SQLITE_ROW) {
            first = sqlite3_column_int64(statement, 0);
            for (int c = 1; c < sqlite3_column_count(statement); ++c) read_ += sqlite3_column_int64(statement, c);
        }
        sqlite3_reset(statement);
        Expect(code == SQLITE_ROW || code == SQLITE_DONE, "a raw statement failed");
        return first;
    }

    sqlite3* db_;
    BulkInsert& rows_;
    std::vector<int> key_;
    int64_t read_ = 0;
    sqlite3_stmt* savepoint_ = nullptr;
    sqlite3_stmt* release_ = nullptr;
    sqlite3_stmt* kekv_ = nullptr;
    sqlite3_stmt* duplicate_ = nullptr;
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
        sqlite3* db = world.connection->Handle();
        BulkInsert raw(db, "KshDet");
        CheckedInsert checked(db, raw);
        const auto clear = [&] { world.Clear(); };
        const Side bulk = {clear, [&] { InOneTransaction(db, [&] { raw.Insert(); }); }};
        PrintHeader("import ms");
        PrintResult("DBF import", kRecords, "default", RunPairs({clear, import}, bulk, kPairs));
        PrintHeader("checked ms");
        PrintResult("checked insert", kRecords, "default",
                    RunPairs({clear, [&] { InOneTransaction(db, [&] { checked.Insert(); }); }}, bulk, kPairs));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
