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

namespace jorval = decl::jorval;

// The firm's parameter, read anew on every call so the caller sees it as it is now; 0 without it.
int32_t Parameter(Host& host, const char* id) {
    storage::Statement row = host.tables().Catalogue().WorkConnection().Prepare(
        std::string("SELECT CrtParm_Val FROM CrtParm WHERE CrtParm_Id = '") + id + "'");
    if (!row.Step()) return 0;
    const storage::SqlValue value = row.Column(0);
    const auto* text = std::get_if<std::string>(&value);
    return text != nullptr ? static_cast<int32_t>(std::stol(*text)) : 0;
}

// The settings record filled from the parameters; valid until the next call, null when they
// cannot be read.
template <typename Settings, typename Fill>
const Settings* Read(const char* procedure, Fill fill) {
    static Settings settings;
    Host& host = *Host::Current();
    settings = {};
    try {
        fill(host, settings);
        return &settings;
    } catch (const std::exception& error) {
        host.transcript().Note(std::string("JORVAL ") + procedure + ": " + error.what());
        return nullptr;
    }
}

const jorval::FinanceSettings* AccGetInfo() {
    return Read<jorval::FinanceSettings>("f_Acc_GetInfo_", [](Host& host, jorval::FinanceSettings& settings) {
        settings.paymentSetting = Parameter(host, "AccPaymentSetting");
    });
}

const jorval::PostingSettings* SsuGetInfo() {
    return Read<jorval::PostingSettings>("f_Ssu_GetInfo_", [](Host& host, jorval::PostingSettings& settings) {
        settings.postingsEditable = Parameter(host, "SsuPostingsEditable") != 0 ? 1 : 0;
        settings.keepGenerated = static_cast<uint8_t>(Parameter(host, "SsuKeepGenerated"));
    });
}

// Every environment of the stand-in host is set up.
int CheckEnv(int) { return 1; }

}  // namespace

void RegisterFinanceSettings(Host& host) {
    ProcedureTable& jorval = host.linker().HostModule("JORVAL");
    jorval.Add<jorval::f_Acc_GetInfo_, &AccGetInfo>();
    jorval.Add<jorval::f_Ssu_GetInfo_, &SsuGetInfo>();
    jorval.Add<jorval::f_CheckEnv_, &CheckEnv>();
}

}  // namespace velta::host
