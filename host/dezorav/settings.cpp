/*
 * Answers DEZORAV's setting lookup from the work database. Setting checks the request, StoredValue
 * fetches the text by name, and the number parsed from it goes into the caller's byte.
 */
#include "settings.h"

#include <cstdlib>
#include <string>
#include <variant>

#include "core/host.h"
#include "core/linker.h"
#include "storage/catalogue.h"
#include "tables/base_service.h"
#include "velta/abi/procs/dezorav.h"

namespace velta::host {

namespace {

namespace d = decl::dezorav;

void Note(const std::string& text) { Host::Current()->transcript().Note("DEZORAV f_Crt_GetParm_: " + text); }

// The stored text of the setting; empty when there is no row.
std::string StoredValue(const char* name) {
    Host& host = *Host::Current();
    const SystemInfo& info = host.systemInfo();
    storage::Connection& database = host.tables().Catalogue().WorkConnection();
    const bool multiSite = info.multiSite != 0;
    storage::Statement row =
        database.Prepare(multiSite ? "SELECT SteParm_Val FROM SteParm WHERE SteParm_Id = ?1 AND Dalpin_Rcd = ?2"
                                   : "SELECT CrtParm_Val FROM CrtParm WHERE CrtParm_Id = ?1");
    row.Bind(1, std::string(name));
    if (multiSite) row.Bind(2, int64_t{info.site});
    if (!row.Step()) return {};
    const storage::SqlValue value = row.Column(0);
    // Text and whole numbers both come back as text; a value of another type gives the same empty
    // result as a missing row.
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    if (const auto* whole = std::get_if<int64_t>(&value)) return std::to_string(*whole);
    return {};
}

int Setting(int32_t, void*, const char* name, int32_t type, int32_t, void* value, void*) {
    if (name == nullptr || value == nullptr) return 0;
    if (type != d::kSettingByte) {
        Note(std::string("type ") + std::to_string(type) + " of " + name + " is not kept");
        return 0;
    }
    *static_cast<uint8_t*>(value) = 0;
    // An exception becomes a note and the answer 0 instead of passing into the calling module; the
    // byte keeps the 0 set above.
    try {
        const std::string stored = StoredValue(name);
        *static_cast<uint8_t*>(value) = static_cast<uint8_t>(std::atoi(stored.c_str()));
        // The text decides the answer, not the number: a stored "0" writes 0 and returns 1, while
        // a missing row writes 0 and returns 0.
        return stored.empty() ? 0 : 1;
    } catch (const std::exception& error) {
        Note(error.what());
        return 0;
    }
}

}  // namespace

void RegisterSettings(Host& host) { host.linker().HostModule("DEZORAV").Add<d::f_Crt_GetParm_, &Setting>(); }

}  // namespace velta::host
