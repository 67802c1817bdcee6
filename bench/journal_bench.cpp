// The settlements journal over 5,000 counterparties and 500,000 movements (100 each over 2026,
// shipments and payments, national currency), then FILL_OBR_ACCPLTCNT on it; prints each run's
// time and the time per counterparty.
#include <chrono>
#include <cstdio>
#include <string>

#include "bench_host.h"
#include "bench_journal_exports.h"
#include "bench_options.h"
#include "storage/schema_files.h"
#include "values/dates.h"

namespace velta::bench {
namespace {

namespace b = decl::bench_journal;

constexpr int64_t kCounterparties = 5'000;
constexpr int64_t kMovementsEach = 100;

struct World : BenchHost {
    World() : BenchHost("velta-jbench", "bench-modules") {
        host->systemInfo().nationalCurrency = 1;
        storage::CreateSchemaTables(*connection, host->config().resourceDir / "schema");
        connection->Execute(
            "INSERT INTO AccPeriod (Prd_Kind, Prd_Dat) VALUES (6, '2026-01-01');"
            "INSERT INTO SVal (Val_Cd, Val_Mn) VALUES (1, 2);"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
            std::to_string(kCounterparties) +
            ") INSERT INTO PtnRk (Ptn_Rcd, Ptn_Cd, Ptn_NmSh, Ptn_CdSrt) SELECT i, 'К' || i, 'Контрагент ' || i,"
            " printf('%06d', i) FROM n;"
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < " +
            std::to_string(kCounterparties * kMovementsEach - 1) +
            ") INSERT INTO AccPlt (AccPlt_RcdCnt, AccPlt_Dat, AccPlt_Mov, AccPlt_VarDoc, AccPlt_Sm, AccPlt_Val,"
            " AccPlt_ValCur, AccPlt_Type, AccPlt_CdDoc, AccPlt_CdSte) SELECT i % " +
            std::to_string(kCounterparties) +
            " + 1, date('2026-01-01', '+' || (i % 360) || ' days'), i % 2, i % 2,"
            " 10 + i % 97, 1, 1, 1, 1, 1 FROM n");
        Load("BenchJournal");
    }
};

template <class Run>
double Milliseconds(Run run) {
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace
}  // namespace velta::bench

int main() {
    using namespace velta::bench;
    try {
        World world;
        const uint16_t start = velta::values::MakeDate(1, 7, 2026);
        const uint16_t end = velta::values::MakeDate(31, 12, 2026);
        const char national = 1;
        int built = 0;
        const double build = Milliseconds([&] { built = Procedure<b::f_BuildJournal_>(*world.host)(start, end); });
        Expect(built == 1, "the journal was not built");
        const double fill =
            Milliseconds([&] { Procedure<b::f_FillObrAccPltCnt_> (*world.host)(start, end, &national, 0); });
        velta::storage::Statement count = world.connection->Prepare("SELECT COUNT(*) FROM TempDocS");
        Expect(count.Step() && count.ColumnInt(0) == kCounterparties, "not every counterparty reached TempDocS");
        std::printf("%-28s %12s %16s\n", "case", "ms", "us/counterparty");
        std::printf("%-28s %12.1f %16.1f\n", "BuildJrnCnt", build, build * 1000 / kCounterparties);
        std::printf("%-28s %12.1f %16.1f\n", "FILL_OBR_ACCPLTCNT", fill, fill * 1000 / kCounterparties);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
