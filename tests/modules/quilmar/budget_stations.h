// A second station in a child process for the budget windows' tests: one that writes a plan inside a
// write transaction it holds until told, one that holds a budget's record lock until told.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <utility>

#include "budget_window_routines.h"
#include "child_process.h"
#include "core/host.h"
#include "core/linker.h"
#include "core/loader.h"
#include "platform/platform.h"
#include "tables/base_service.h"

namespace velta::test::budget_stations {

enum StationSignal : int64_t { kSeeded = 1, kHolding = 2, kGo = 3 };

// Station 2 plans 600.00 for the budget's line in March in a write transaction it holds until told to
// go, and commits a moment later, while station 1's check waits for it.
inline int PlanAsStation2(host::HostConfig config, const storage::testing::Channel& parent, int32_t budget,
                          const std::string& line) {
    config.station = 2;
    parent.Receive();  // seeded
    host::Host host(config);
    storage::Connection& db = host.platform().baseService().Catalogue().WorkConnection();
    db.Execute("BEGIN IMMEDIATE");
    db.Execute("INSERT INTO BdjParam (Bdj_Rcd, BdjCh_Rcd, BdjP_DateB, BdjP_DateE, BdjP_Sm, BdjK_Rcd) VALUES (" +
               std::to_string(budget) + ", " + line + ", '2024-03-01', '2024-03-31', 600000000, 0)");
    parent.Send(kHolding);
    parent.Receive();  // go
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    db.Execute("COMMIT");
    return 0;
}

// Station 2 holds the record lock of the budget until told.
inline int LockBudgetAsStation2(host::HostConfig config, const storage::testing::Channel& parent, int32_t budget) {
    config.station = 2;
    parent.Receive();  // seeded
    host::Host host(config);
    if (host.loader().Load("TestQuilmarRoutines") != 1) return 1;
    auto lock = reinterpret_cast<decl::test_quilmar_window::f_LockBudget_::Signature*>(
        host.linker().Find("TestQuilmarRoutines", "f_LockBudget_"));
    parent.Send(lock(budget) != 0 ? int64_t{kHolding} : 0);
    parent.Receive();  // release
    return 0;
}

}  // namespace velta::test::budget_stations
