#include "server_date.h"

#include "core/host.h"
#include "core/linker.h"
#include "storage/sql_value.h"
#include "tables/base_service.h"
#include "values/dates.h"
#include "velta/abi/procs/maltorn.h"

namespace velta::host {
namespace {

// The store's getdate(), which follows a clock a test set; 0 when the store cannot be asked.
uint16_t GetSrvDateTime(int) {
    storage::Statement today =
        Host::Current()->tables().Catalogue().WorkConnection().Prepare("SELECT substr(getdate(), 1, 10)");
    values::PlatformDate date = 0;
    if (!today.Step()) return 0;
    return values::ParseDate(storage::TextOf(today.Column(0)), date) ? date : 0;
}

}  // namespace

void AddServerDate(ProcedureTable& maltorn) { maltorn.Add<decl::maltorn::s_GetSrvDateTime_, &GetSrvDateTime>(); }

}  // namespace velta::host
