/*
 * Reads and replaces named settings in one of two tables. The host's system information chooses:
 * in multi-site mode SteParm, by name and site, otherwise CrtParm, by name alone. StoredValue
 * fetches the text for both readers; Setting turns it into a byte and TextSetting copies it into
 * the caller's buffer. StoreTextSetting makes the same choice of table, so what it writes is what
 * the readers find. An empty stored text and a missing row look the same to a caller: both return
 * 0.
 */
#include "settings.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <variant>

#include "core/host.h"
#include "core/linker.h"
#include "storage/catalogue.h"
#include "tables/base_service.h"
#include "velta/abi/procs/dezorav.h"

namespace velta::host {

namespace {

namespace dezorav = decl::dezorav;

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
    // Only the multi-site query has a second parameter, so the site is bound under the same
    // condition that chose the query.
    if (multiSite) row.Bind(2, int64_t{info.site});
    if (!row.Step()) return {};
    const storage::SqlValue value = row.Column(0);
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    // A setting kept as a number is given as its decimal text, so 12 reads as "12" and the callers
    // handle one form. Null and other kinds count as empty.
    if (const auto* whole = std::get_if<int64_t>(&value)) return std::to_string(*whole);
    return {};
}

// The byte is zeroed once the arguments pass, so a missing setting or a failed query leaves 0 in
// it. With an unsupported type it is not touched.
int Setting(int32_t, void*, const char* name, int32_t type, int32_t, void* value, void*) {
    if (name == nullptr || value == nullptr) return 0;
    if (type != dezorav::kSettingByte) {
        Note(std::string("type ") + std::to_string(type) + " of " + name + " is not kept");
        return 0;
    }
    *static_cast<uint8_t*>(value) = 0;
    try {
        const std::string stored = StoredValue(name);
        *static_cast<uint8_t*>(value) = static_cast<uint8_t>(std::atoi(stored.c_str()));
        // The result separates a stored zero from a missing setting: "0" gives the value 0 and
        // returns 1, no row gives the value 0 and returns 0.
        return stored.empty() ? 0 : 1;
    } catch (const std::exception& error) {
        Note(error.what());
        return 0;
    }
}

int TextSetting(int32_t, int32_t, const char* name, int32_t type, int32_t size, char* value) {
    // The size must be at least 1, because the terminator is written even when nothing is found.
    if (name == nullptr || value == nullptr || size <= 0 || type != dezorav::kSettingText) return 0;
    value[0] = '\0';
    try {
        const std::string stored = StoredValue(name);
        // Cuts to the buffer and always terminates: "ABCDEF" with a size of 4 arrives as "ABC". A
        // cut text still returns 1.
        std::snprintf(value, static_cast<size_t>(size), "%s", stored.c_str());
        return stored.empty() ? 0 : 1;
    } catch (const std::exception& error) {
        Note(error.what());
        return 0;
    }
}

// The row of the setting is replaced, so a name has one value per firm or site.
int StoreTextSetting(int32_t, int32_t, const char* name, int32_t type, int32_t size, const char* value) {
    if (name == nullptr || value == nullptr || size <= 0 || type != dezorav::kSettingText) return 0;
    Host& host = *Host::Current();
    const SystemInfo& info = host.systemInfo();
    const bool multiSite = info.multiSite != 0;
    try {
        storage::Connection& database = host.tables().Catalogue().WorkConnection();
        // The old row goes first, so the insert leaves a single row for the name. Deleting matches
        // nothing when the setting is new, which is no error.
        storage::Statement remove =
            database.Prepare(multiSite ? "DELETE FROM SteParm WHERE SteParm_Id = ?1 AND Dalpin_Rcd = ?2"
                                       : "DELETE FROM CrtParm WHERE CrtParm_Id = ?1");
        remove.Bind(1, std::string(name));
        if (multiSite) remove.Bind(2, int64_t{info.site});
        remove.Step();
        storage::Statement insert =
            database.Prepare(multiSite ? "INSERT INTO SteParm (SteParm_Id, SteParm_Val, Dalpin_Rcd) VALUES (?1, ?2, ?3)"
                                       : "INSERT INTO CrtParm (CrtParm_Id, CrtParm_Val) VALUES (?1, ?2)");
        insert.Bind(1, std::string(name));
        // The length is limited by size, so a value that fills its buffer without a terminator is
        // not read past the end.
        insert.Bind(2, std::string(value, strnlen(value, static_cast<size_t>(size))));
        if (multiSite) insert.Bind(3, int64_t{info.site});
        insert.Step();
        return 1;
    } catch (const std::exception& error) {
        Note(error.what());
        return 0;
    }
}

// The register of the firm's own accounts is the host's form; headless the user closes it.
int CloseAccountRegister(const char*) { return 0; }

}  // namespace

void RegisterSettings(Host& host) {
    ProcedureTable& dezorav = host.linker().HostModule("DEZORAV");
    dezorav.Add<dezorav::f_Crt_GetParm_, &Setting>();
    dezorav.Add<dezorav::f_Crt_GetParmEx_, &TextSetting>();
    dezorav.Add<dezorav::f_Crt_PutParmEx_, &StoreTextSetting>();
    dezorav.Add<dezorav::f_Crt_Sch_Select_, &CloseAccountRegister>();
}

}  // namespace velta::host
