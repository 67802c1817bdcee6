// What the budget benchmarks share: a host with the schema, the benchmark's module and a
// synthetic budget of a year of months; the run over 10^4 and 10^5 leaf lines; calls into the module;
// and the raw side's plan rows keyed by line and month.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>

#include "bench_host.h"
#include "bench_options.h"
#include "core/module_call.h"
#include "fixtures/budget_fixtures.h"
#include "paired_runs.h"
#include "raw_sqlite.h"
#include "storage/schema_files.h"
#include "values/dates.h"

namespace velta::bench {

constexpr int kBudgetPairs = 5;
constexpr int64_t kBudgetPostings = 100'000;
constexpr int32_t kKekvLeaves = 20;

// A budget of 20 KEKV lines x `customLeaves`, `groupDepth` groups above each leaf, over a year of
// months from 2026-01-01, a tenth of its leaf cells planned.
inline fixtures::BudgetFixtureShape YearBudgetShape(int32_t customLeaves, int32_t groupDepth) {
    fixtures::BudgetFixtureShape shape;
    shape.levels = {{fixtures::kKindKekv, kKekvLeaves, groupDepth}, {1001, customLeaves, groupDepth}};
    shape.horizon = 104;
    shape.columnPeriod = 101;
    shape.start = values::MakeDate(1, 1, 2026);
    shape.planShare = 0.1;
    return shape;
}

struct BudgetWorld : BenchHost {
    BudgetWorld(const std::string& name, const std::string& module, const fixtures::BudgetFixtureShape& shape)
        : BenchHost(name, "bench-modules") {
        storage::CreateSchemaTables(*connection, host->config().resourceDir / "schema");
        Load(module);
        const std::string fault = fixtures::WriteBudgetFixture(*connection, shape, budget);
        Expect(fault.empty(), fault.c_str());
    }
    fixtures::BudgetFixture budget;
};

// `work` inside one call into a module, as the host makes it.
template <class Work>
auto InModule(host::Host& host, Work&& work) {
    host::ModuleCall call(host);
    return work();
}

// A side whose steps each run inside one call into a module; no preparing step without `prepare`.
inline Side InModuleSide(host::Host& host, std::function<void()> prepare, std::function<void()> run) {
    const auto inModule = [&host](std::function<void()> work) -> std::function<void()> {
        if (!work) return nullptr;
        return [&host, work = std::move(work)] { InModule(host, work); };
    };
    return {inModule(std::move(prepare)), inModule(std::move(run))};
}

// Measures after the header; 2 for an argument (none is taken), 1 for a fault, reported.
inline int RunBudgetBench(int argc, char** argv, const char* header, const std::function<void()>& measure) {
    if (argc > 1) {
        std::fprintf(stderr, "unknown argument %s (none is taken)\n", argv[1]);
        return 2;
    }
    try {
        PrintHeader(header);
        measure();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}

// Measures each budget size (the custom leaves under the KEKV lines), as RunBudgetBench.
inline int RunOverBudgetSizes(int argc, char** argv, const char* header,
                              const std::function<void(int32_t customLeaves)>& measure) {
    return RunBudgetBench(argc, argv, header, [&measure] {
        for (const int32_t customLeaves : {500, 5000}) measure(customLeaves);
    });
}

inline uint64_t LineMonthKey(int64_t line, int64_t month) {
    return static_cast<uint64_t>(line) << 8 | static_cast<uint64_t>(month);
}

// The month of an ISO date's text; 0 without one.
inline int64_t MonthOf(const unsigned char* date) {
    return date != nullptr ? (date[5] - '0') * 10 + (date[6] - '0') : 0;
}

// The budget's plan rows, stepped by `ForEachPlanRow`.
inline sqlite3_stmt* PreparePlanRows(sqlite3* db, const fixtures::BudgetFixture& budget) {
    sqlite3_stmt* plans =
        PreparePersistent(db, "SELECT BdjCh_Rcd, BdjP_DateB, BdjP_Sm FROM BdjParam WHERE Bdj_Rcd = ?1");
    sqlite3_bind_int(plans, 1, budget.budget);
    return plans;
}

// `take(line, month, stored sum)` for every plan row, the statement reset after.
template <class Take>
void ForEachPlanRow(sqlite3_stmt* plans, Take&& take) {
    while (sqlite3_step(plans) == SQLITE_ROW)
        take(sqlite3_column_int64(plans, 0), MonthOf(sqlite3_column_text(plans, 1)), sqlite3_column_int64(plans, 2));
    sqlite3_reset(plans);
}

}  // namespace velta::bench
