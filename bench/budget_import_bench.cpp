// The universal imports of the budget module's arena from text files beside a bulk insert of the
// same rows with raw SQLite prepared statements in one transaction, timed in alternating pairs:
// legal obligations (each record checked, its register day found or made, the obligation and its
// KEKV line written in a savepoint of the run's transaction), and planned sums (the dialog run by
// script, each record's path found among the budget's analytics and its sum put into the plan, all
// written once the file is read). Prints the median times and the median of the pairs' ratios
// import/raw.
#include <sqlite3.h>

#include <fstream>
#include <string>

#include "bench_host.h"
#include "bench_options.h"
#include "bulk_insert.h"
#include "fixtures/budget_fixtures.h"
#include "paired_runs.h"
#include "storage/schema_files.h"
#include "tembarok/universal_import.h"
#include "values/dates.h"
#include "windows/window_system.h"

namespace velta::bench {
namespace {

constexpr int kPairs = 3;
constexpr int64_t kRecords = 100'000;
constexpr const char* kLayout = "QZSYS:EXT\\BDJ\\IMP_JUR.EXT";
constexpr const char* kTables[] = {"RubD2", "RubRec", "RubKEKV"};
constexpr const char* kPlanLayout = "QZSYS:EXT\\BDJ\\IMP_BDJ.EXT";
constexpr int32_t kFirstLevelItems = 100;
constexpr int32_t kSecondLevelItems = 1000;
constexpr int32_t kFirstCode = 1'000'001;   // the synthetic budget's first KEKV code
constexpr int32_t kSecondCode = 2'000'001;  // and its custom dictionary's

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

// A synthetic budget of a quarter from April 2024 over two levels of 100 and 1000 items, no plan
// yet, open to the user; each record puts a sum into April for a path of its own.
struct PlanWorld : BenchHost {
    PlanWorld() : BenchHost("velta-bpbench", "modules") {
        storage::CreateSchemaTables(*connection, host->config().resourceDir / "schema");
        // The user holds rights under the access types of economic codes and custom dictionaries.
        connection->Execute(
            "INSERT INTO UserOuDoc (UsrDoc_Rcd, UsrDoc_CdBpr, UsrOu_CdUsr) VALUES (1, 21, 1), (1, 9, 1)");
        Load("Quilmar");
        fixtures::BudgetFixtureShape shape;
        shape.levels = {{fixtures::kKindKekv, kFirstLevelItems, 0}, {1001, kSecondLevelItems, 0}};
        shape.start = values::MakeDate(1, 4, 2024);
        shape.planShare = 0;
        fixtures::BudgetFixture budget;
        const std::string fault = fixtures::WriteBudgetFixture(*connection, shape, budget);
        Expect(fault.empty(), fault.c_str());
        file = (root / "PLAN.TXT").string();
        std::ofstream out(file, std::ios::binary);
        // CD1;CD2;CD3..CD10;DATEB1;SM1;DATEB2;SM2;...
        for (int32_t first = 0; first < kFirstLevelItems; ++first)
            for (int32_t second = 0; second < kSecondLevelItems; ++second)
                out << kFirstCode + first << ";" << kSecondCode + second << ";;;;;;;;;20240410;" << second << ".25"
                    << std::string(22, ';') << "\r\n";
    }

    // The dialog: the first budget of the picker, the mode it offers first (update), OK.
    void Import() {
        host->windows().script().KeyIn("budget", 317).Select("list", 1).Press(60417).Press(60417);
        Expect(host->universalImport().Run(46, file, kPlanLayout, 0) == 0, "the plan import failed");
    }
    void Clear() { connection->Execute("DELETE FROM BdjParam"); }
    int64_t Rows() { return CountRows(connection->Handle(), "BdjParam"); }

    std::string file;
};

// Each case has a host of its own, and a process has one host at a time.
void TimeLegalObligations() {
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
    PrintResult("import115", kRecords, "default", RunPairs({clear, import}, {clear, raw}, kPairs));
}

void TimePlannedSums() {
    PlanWorld plans;
    plans.Import();
    Expect(plans.Rows() == kRecords, "the plan import wrote the wrong number of rows");
    BulkInsert rows(plans.connection->Handle(), "BdjParam");
    const auto import = [&] { plans.Import(); };
    const auto raw = [&] { InOneTransaction(plans.connection->Handle(), [&] { rows.Insert(); }); };
    const auto clear = [&] { plans.Clear(); };
    PrintResult("import46", kRecords, "default", RunPairs({clear, import}, {clear, raw}, kPairs));
}

}  // namespace
}  // namespace velta::bench

int main() {
    using namespace velta::bench;
    try {
        PrintHeader("import ms");
        TimeLegalObligations();
        TimePlannedSums();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
