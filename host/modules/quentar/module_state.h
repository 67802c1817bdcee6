// QUENTAR's module state: task states kept per user and task for the process's life, the
// report parameter record of the running print job, its report engine, and the resource runs.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "quentar/report_engine.h"
#include "quentar/resource_runs.h"
#include "velta/abi/procs/quentar.h"

namespace velta::host {

class Host;

class ModuleState {
public:
    explicit ModuleState(Host& host);

    std::array<uint8_t, decl::quentar::kReportCargoSize>& reportCargo() { return reportCargo_; }
    ResourceRuns& resourceRuns() { return resourceRuns_; }
    ReportEngine& reportEngine() { return reportEngine_; }

    static int InitModule(void* state, uint32_t size, int, int);
    static int TermModule(void* state, uint32_t size, int);
    static int LoadSaveTaskStt(int save, int kind, uint32_t user, uint32_t task, void* state, uint32_t size);
    static uint8_t* GetRepCargo();

private:
    using Key = std::pair<uint32_t, uint32_t>;  // user, task
    int Load(Key key, void* state, uint32_t size) const;
    int Save(Key key, const void* state, uint32_t size);
    Key Current() const;

    Host& host_;
    std::map<Key, std::vector<uint8_t>> taskStates_;
    std::array<uint8_t, decl::quentar::kReportCargoSize> reportCargo_{};
    ResourceRuns resourceRuns_;
    ReportEngine reportEngine_;
};

}  // namespace velta::host
