#include "chart_of_accounts.h"

#include "core/host.h"
#include "core/linker.h"
#include "tables/base_service.h"
#include "values/text.h"
#include "velta/abi/procs/jorval.h"

namespace velta::host {

ChartOfAccounts::ChartOfAccounts(Host& host) {
    host.linker().HostModule("JORVAL").Add<decl::jorval::f_Pls_Read_, &ChartOfAccounts::PlsRead>();
}

int ChartOfAccounts::PlsRead(int16_t* account, MeroFD* code, int, int, int, int, int, int) {
    if (account == nullptr || code == nullptr || code->storage == nullptr || code->type != kTypeText) return 0;
    storage::Statement row =
        Host::Current()->tables().Catalogue().WorkConnection().Prepare("SELECT Pls_Cd FROM Pls WHERE Pls_Rcd = ?");
    row.Bind(1, int64_t{*account});
    const bool found = row.Step();
    const storage::SqlValue value = found ? row.Column(0) : storage::SqlValue();
    const auto* text = std::get_if<std::string>(&value);
    values::CopyStr(static_cast<char*>(code->storage), text != nullptr ? text->c_str() : "", code->length);
    return found ? 1 : 0;
}

}  // namespace velta::host
