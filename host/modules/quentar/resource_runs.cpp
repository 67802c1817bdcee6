/*
 * Counts the resource runs that have started and not yet ended, and notes each start and end in
 * the transcript. The count lives in the current host's module state, so runs can nest, and an end
 * needs an earlier start.
 */
#include "resource_runs.h"

#include <cstdio>
#include <string>

#include "core/host.h"
#include "core/procedure_table.h"
#include "quentar/module_state.h"
#include "velta/abi/procs/quentar.h"

namespace velta::host {

namespace {

namespace quentar = decl::quentar;

std::string Set(const uint32_t* set) {
    if (set == nullptr) return "null";
    char text[16];
    // The longest text, "0xFFFFFFFF", takes 11 bytes with its terminator and fits the buffer.
    std::snprintf(text, sizeof text, "0x%X", *set);
    return text;
}

}  // namespace

ResourceRuns::ResourceRuns(ProcedureTable& quentar) {
    quentar.Add<quentar::s_PrgResSTS_RunInit_, &ResourceRuns::RunInit>();
    quentar.Add<quentar::s_PrgResSTS_RunTerm_, &ResourceRuns::RunTerm>();
}

int ResourceRuns::RunInit(uint32_t* first, uint32_t* second) {
    Host& host = *Host::Current();
    ++host.moduleState().resourceRuns().open_;
    host.transcript().Detail("resource run started: sets " + Set(first) + ", " + Set(second));
    return 1;
}

int ResourceRuns::RunTerm() {
    Host& host = *Host::Current();
    ResourceRuns& runs = host.moduleState().resourceRuns();
    // The test comes before the decrement, so the count never falls below zero.
    if (runs.open_ == 0) return 0;
    --runs.open_;
    host.transcript().Detail("resource run ended");
    return 1;
}

}  // namespace velta::host
