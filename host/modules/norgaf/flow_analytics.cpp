/*
 * Remembers the flow that modules last announced, in one process-wide record that the host reads
 * as a copy. The analytics call must come before the one for user functions, which is accepted
 * only for the same flow.
 */
#include "flow_analytics.h"

#include "core/host.h"
#include "core/linker.h"
#include "velta/abi/procs/norgaf.h"

namespace velta::host {

namespace {

FlowAnalytics g_current;

int InitAnalytics(int, int32_t flow, int16_t docKind, int32_t baseDocument) {
    // Replaces the whole record, even for flow 0, and so clears the user functions' mark. After
    // flow 7, a user functions call for flow 8 answers 0.
    g_current = {flow, docKind, baseDocument, false};
    return flow != 0 ? 1 : 0;
}

// The user functions follow the analytics: for another flow they are not set.
int InitUserFunctions(int, int32_t flow) {
    g_current.userFunctions = flow != 0 && flow == g_current.flow;
    return g_current.userFunctions ? 1 : 0;
}

}  // namespace

void RegisterFlowAnalytics(Host& host) {
    g_current = {};
    ProcedureTable& norgaf = host.linker().HostModule("NORGAF");
    norgaf.Add<decl::norgaf::f_InitFinAnl_, &InitAnalytics>();
    norgaf.Add<decl::norgaf::f_InitFinSFUsrFunc_, &InitUserFunctions>();
}

FlowAnalytics CurrentFlowAnalytics() { return g_current; }

}  // namespace velta::host
