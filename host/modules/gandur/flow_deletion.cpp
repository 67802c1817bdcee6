/*
 * Deletes a FinFlow row by record number unless the flow is marked posted, and notes the outcome
 * in the transcript. The marks sit in one set shared by the whole process and are checked before
 * the database is touched. Registration empties the set, so flows have to be marked after it.
 */
#include "flow_deletion.h"

#include <set>
#include <string>

#include "core/host.h"
#include "core/linker.h"
#include "storage/catalogue.h"
#include "storage/storage_error.h"
#include "tables/base_service.h"
#include "velta/abi/procs/gandur.h"

namespace velta::host {

namespace {

std::set<int32_t> g_posted;

int DeleteFinFlow(int32_t flow) {
    Host& host = *Host::Current();
    if (g_posted.contains(flow)) {
        host.transcript().Note("GANDUR: flow " + std::to_string(flow) + " is posted, not deleted");
        return 0;
    }
    try {
        host.tables()
            .Catalogue()
            .WorkConnection()
            .Prepare("DELETE FROM FinFlow WHERE Flow_Rcd = ?1")
            .Bind(1, int64_t{flow})
            .Run();
    } catch (const storage::StorageError& error) {
        host.transcript().Note(std::string("GANDUR f_DeleteFinFlow_: ") + error.what());
        return 0;
    }
    // The number of rows removed is not looked at: a flow without a row is also noted as deleted.
    host.transcript().Note("GANDUR: flow " + std::to_string(flow) + " deleted");
    return 1;
}

}  // namespace

void RegisterFlowDeletion(Host& host) {
    g_posted.clear();
    host.linker().HostModule("GANDUR").Add<decl::gandur::f_DeleteFinFlow_, &DeleteFinFlow>();
}

void MarkFlowPosted(int32_t flow) { g_posted.insert(flow); }

void UnmarkFlowsPosted() { g_posted.clear(); }

}  // namespace velta::host
