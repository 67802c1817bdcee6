#include "server_date.h"

#include "core/host.h"
#include "core/linker.h"
#include "tables/base_service.h"
#include "values/dates.h"
#include "velta/abi/procs/maltorn.h"

namespace velta::host {
namespace {

// The day a run fixed, else the store's; 0 when the store cannot be asked.
uint16_t GetSrvDateTime(int) {
    BaseServiceObject& tables = Host::Current()->tables();
    if (tables.ServerDate()) return *tables.ServerDate();
    storage::Statement today = tables.Catalogue().WorkConnection().Prepare("SELECT date('now')");
    values::PlatformDate date = 0;
    if (!today.Step()) return 0;
    const storage::SqlValue value = today.Column(0);
    const auto* text = std::get_if<std::string>(&value);
    return text != nullptr && values::ParseDate(*text, date) ? date : 0;
}

}  // namespace

void AddServerDate(ProcedureTable& maltorn) { maltorn.Add<decl::maltorn::s_GetSrvDateTime_, &GetSrvDateTime>(); }

}  // namespace velta::host
