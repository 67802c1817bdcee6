// A second station in a child process for the budget module's tests: one that writes inside a write
// transaction it holds until told, one that edits a plan cell through a full-budget window of its
// own and holds the write of its row until told, one that holds a budget's record lock until told, one
// that holds a budget's status dialog open until told.
#pragma once

#include <sqlite3.h>
#include <strings.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <utility>

#include "budget_window_routines.h"
#include "child_process.h"
#include "core/host.h"
#include "core/linker.h"
#include "core/loader.h"
#include "core/transcript.h"
#include "platform/platform.h"
#include "register_window_routines.h"
#include "tables/base_service.h"
#include "velta/abi/forms.h"
#include "windows/window_system.h"

namespace velta::test::budget_stations {

enum StationSignal : int64_t { kSeeded = 1, kHolding = 2, kGo = 3 };

// Station 2 runs the statement in a write transaction it holds until told to go, and commits a moment
// later, while station 1 waits for it.
inline int WriteAsStation2(host::HostConfig config, const storage::testing::Channel& parent,
                           const std::string& statement) {
    config.station = 2;
    parent.Receive();  // seeded
    host::Host host(config);
    storage::Connection& db = host.platform().baseService().Catalogue().WorkConnection();
    db.Execute("BEGIN IMMEDIATE");
    db.Execute(statement);
    parent.Send(kHolding);
    parent.Receive();  // go
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    db.Execute("COMMIT");
    return 0;
}

// Station 2 plans 600.00 for the budget's line in March, in a write held as above.
inline int PlanAsStation2(host::HostConfig config, const storage::testing::Channel& parent, int32_t budget,
                          const std::string& line) {
    const std::string values = std::to_string(budget) + ", " + line + ", '2024-03-01', '2024-03-31', 600000000, 0";
    return WriteAsStation2(
        std::move(config), parent,
        "INSERT INTO BdjParam (Bdj_Rcd, BdjCh_Rcd, BdjP_DateB, BdjP_DateE, BdjP_Sm, BdjK_Rcd) VALUES (" + values + ")");
}

// Stops the first write of a plan row, inside the transaction that writes it: tells the parent and
// goes on when the parent says go (InTurnWithStation2).
class PlanRowHold {
public:
    explicit PlanRowHold(const storage::testing::Channel& parent) : parent_(parent) {}
    bool Held() const { return held_; }
    static void OnRow(void* self, int /*operation*/, const char* /*database*/, const char* table,
                      sqlite3_int64 /*row*/) {
        auto& hold = *static_cast<PlanRowHold*>(self);
        if (hold.held_ || strcasecmp(table, "BdjParam") != 0) return;
        hold.held_ = true;
        hold.parent_.Send(kHolding);
        hold.parent_.Receive();  // go
    }

private:
    const storage::testing::Channel& parent_;
    bool held_ = false;
};

// Station 2, when told to begin, opens the budget's full-budget window under the controlling budget,
// types the sum into the cell the steps edit and holds the write of its row until told to go. 0 when
// the row's write was held and the UI script ran as queued.
inline int EditInWindowAsStation2(host::HostConfig config, const storage::testing::Channel& parent, int32_t budget,
                                  int32_t controlling, const std::string& steps, const std::string& sum) {
    config.station = 2;
    parent.Receive();  // begin
    // Made before the host, so that it outlives every write of the host's connection.
    PlanRowHold hold(parent);
    host::Host host(config);
    if (host.loader().Load("TestQuilmarRoutines") != 1) return 1;
    sqlite3_update_hook(host.platform().baseService().Catalogue().WorkConnection().Handle(), &PlanRowHold::OnRow,
                        &hold);
    host.windows().script().Type("sum", sum).Press(kEventOk);
    auto drive = reinterpret_cast<decl::test_quilmar_window::f_DriveFullBudget_::Signature*>(
        host.linker().Find("TestQuilmarRoutines", "f_DriveFullBudget_"));
    char out[256] = {};
    constexpr int32_t kStructure = 5;
    constexpr int32_t kViewMode = 2;
    drive(budget, kStructure, kViewMode, controlling, steps.c_str(), out, uint32_t{sizeof out});
    return hold.Held() && !host.windows().TakeScriptFailure() ? 0 : 1;
}

// While it lives, the first time this station's connection waits for the write lock while station 2
// holds its write, station 2 is told to go on; the connection waits for the lock as the busy timeout
// would, and the busy timeout comes back at its end.
class GoWhenWaiting {
public:
    GoWhenWaiting(sqlite3* connection, const storage::testing::Channel& station2, std::chrono::milliseconds limit)
        : connection_(connection), station2_(station2), limit_(limit) {
        sqlite3_busy_handler(connection_, &GoWhenWaiting::OnBusy, this);
    }
    ~GoWhenWaiting() { sqlite3_busy_timeout(connection_, static_cast<int>(limit_.count())); }
    GoWhenWaiting(const GoWhenWaiting&) = delete;
    GoWhenWaiting& operator=(const GoWhenWaiting&) = delete;
    // Station 2 holds its write from now on.
    void Holding() { holding_ = true; }
    // Station 2 held its write while this station waited for the write lock.
    bool Went() const { return went_; }

private:
    static constexpr std::chrono::milliseconds kPause{10};
    static int OnBusy(void* self, int tries) {
        auto& go = *static_cast<GoWhenWaiting*>(self);
        if (go.holding_ && !go.went_) {
            go.went_ = true;
            go.station2_.Send(kGo);
        }
        if (tries * kPause >= go.limit_) return 0;
        std::this_thread::sleep_for(kPause);
        return 1;
    }

    sqlite3* connection_;
    const storage::testing::Channel& station2_;
    std::chrono::milliseconds limit_;
    bool holding_ = false;
    bool went_ = false;
};

// Takes station 2 in turn with this station's window, over this station's connection while it lives:
// when the window runs its visa check (after its opening), station 2 begins and writes its row up to
// the hold; the first time the window then waits for the write lock, station 2 goes on
// (GoWhenWaiting).
class InTurnWithStation2 {
public:
    InTurnWithStation2(sqlite3* connection, const storage::testing::Channel& station2, std::chrono::milliseconds limit)
        : connection_(connection), station2_(station2), go_(connection, station2, limit) {
        sqlite3_trace_v2(connection_, SQLITE_TRACE_STMT, &InTurnWithStation2::OnStatement, this);
    }
    ~InTurnWithStation2() { sqlite3_trace_v2(connection_, 0, nullptr, nullptr); }
    InTurnWithStation2(const InTurnWithStation2&) = delete;
    InTurnWithStation2& operator=(const InTurnWithStation2&) = delete;
    // Station 2 held its row while this station's window waited for the write lock.
    bool Waited() const { return go_.Went(); }

private:
    static int OnStatement(unsigned /*event*/, void* self, void* /*statement*/, void* text) {
        auto& turn = *static_cast<InTurnWithStation2*>(self);
        if (turn.begun_ || std::strstr(static_cast<const char*>(text), "BdjVisaMarks") == nullptr) return 0;
        turn.begun_ = true;
        turn.station2_.Send(kSeeded);
        if (turn.station2_.Receive() == kHolding) turn.go_.Holding();
        return 0;
    }

    sqlite3* connection_;
    const storage::testing::Channel& station2_;
    GoWhenWaiting go_;
    bool begun_ = false;
};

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

// Station 2 changes the budget's status in the register over journal 1 and structure 5; once its
// status dialog is open (the budget's record lock held) it tells the parent and presses OK when told
// to go. 0 when the dialog was held and the script ran as queued.
inline int ChangeStatusAsStation2(host::HostConfig config, const storage::testing::Channel& parent, int32_t budget) {
    config.station = 2;
    parent.Receive();  // seeded
    host::Host host(config);
    if (host.loader().Load("TestQuilmarRoutines") != 1) return 1;
    bool held = false;
    host.SetEcho([&](const host::Transcript::Entry& entry) {
        if (entry.text != "form FIN\\wSelvanCStat opened") return;
        held = true;
        parent.Send(kHolding);
        parent.Receive();  // go
    });
    host.windows().script().Press(kEventOk);
    auto drive = reinterpret_cast<decl::test_quilmar_register_window::f_DriveRegister_::Signature*>(
        host.linker().Find("TestQuilmarRoutines", "f_DriveRegister_"));
    const std::string steps = "row " + std::to_string(budget) + ";event 287";
    char out[64] = {};
    drive(0, 1, 5, steps.c_str(), out, uint32_t{sizeof out});
    host.SetEcho({});
    return held && !host.windows().TakeScriptFailure() ? 0 : 1;
}

}  // namespace velta::test::budget_stations
