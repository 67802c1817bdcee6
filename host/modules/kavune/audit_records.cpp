/*
 * Writes one row to PrtLevel1 for each call of KAVUNE's audit procedure, taking the user from the
 * host; a storage error is noted and answered with 0.
 */
#include "audit_records.h"

#include <string>

#include "core/host.h"
#include "core/linker.h"
#include "storage/catalogue.h"
#include "storage/storage_error.h"
#include "tables/base_service.h"
#include "velta/abi/procs/kavune.h"

namespace velta::host {

namespace {

// The second and last arguments are ignored and do not reach the row.
int CreateAuditRecord(int action, int, int documentType, const char* text, int32_t record, int) {
    Host& host = *Host::Current();
    try {
        // The Bind calls follow the column order of the INSERT. A null text is stored as an empty
        // string.
        host.tables()
            .Catalogue()
            .WorkConnection()
            .Prepare("INSERT INTO PrtLevel1 (Prt_Action, Prt_Type, Prt_Text, Prt_Rcd, Prt_User) VALUES (?, ?, ?, ?, ?)")
            .Bind(1, int64_t{action})
            .Bind(2, int64_t{documentType})
            .Bind(3, std::string(text != nullptr ? text : ""))
            .Bind(4, int64_t{record})
            .Bind(5, int64_t{host.systemInfo().user})
            .Run();
        return 1;
    } catch (const storage::StorageError& error) {
        host.transcript().Note(std::string("KAVUNE s_CreatePrtLevel1_: ") + error.what());
        return 0;
    }
}

}  // namespace

void RegisterAuditRecords(Host& host) {
    host.linker().HostModule("KAVUNE").Add<decl::kavune::s_CreatePrtLevel1_, &CreateAuditRecord>();
}

}  // namespace velta::host
