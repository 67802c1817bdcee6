#include "finance_settings.h"

#include <string>
#include <variant>

#include "core/host.h"
#include "core/linker.h"
#include "storage/catalogue.h"
#include "storage/storage_error.h"
#include "tables/base_service.h"
#include "velta/abi/procs/jorval.h"

namespace velta::host {

namespace {

namespace j = decl::jorval;

// Read anew on every call, so the caller sees the parameter as it is now; valid until the next call.
const j::FinanceSettings* AccGetInfo() {
    static j::FinanceSettings settings;
    Host& host = *Host::Current();
    settings = {};
    try {
        storage::Statement row = host.tables().Catalogue().WorkConnection().Prepare(
            "SELECT CrtParm_Val FROM CrtParm WHERE CrtParm_Id = 'AccPaymentSetting'");
        if (row.Step()) {
            const storage::SqlValue value = row.Column(0);
            const auto* text = std::get_if<std::string>(&value);
            settings.paymentSetting = text != nullptr ? static_cast<int32_t>(std::stol(*text)) : 0;
        }
        return &settings;
    } catch (const std::exception& error) {
        host.transcript().Note(std::string("JORVAL f_Acc_GetInfo_: ") + error.what());
        return nullptr;
    }
}

}  // namespace

void RegisterFinanceSettings(Host& host) { host.linker().HostModule("JORVAL").Add<j::f_Acc_GetInfo_, &AccGetInfo>(); }

}  // namespace velta::host
