// Names under the catalogue aliases and the database each one lives in. QZSRV:DAT is the root
// database, QZSRV:DAT\FIRM_nnn a firm's (any folder below it too); every other QZSRV folder
// belongs to the root database. All of QZLOC is the station-local database, all of QZSYS the
// system one. Aliases and folders are read without regard to case; "\" and "/" both separate.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velta::storage {

enum class Alias { kServer, kLocal, kSystem };

struct DatabaseId {
    Alias alias = Alias::kServer;
    uint32_t firm = 0;  // QZSRV only: 0 the root database

    bool operator==(const DatabaseId&) const = default;
    bool IsRoot() const { return alias == Alias::kServer && firm == 0; }
    // The data source's own name: "QZSRV:DAT", "QZSRV:DAT\FIRM_007", "QZLOC:", "QZSYS:".
    std::string Name() const;
};

// "QZSRV:DAT\RUBFIN.DT", "QZSRV:\DAT\SOU.DT", "QZLOC:\TMP\Y.DT"; none for an unknown alias or a
// name without one.
std::optional<DatabaseId> DatabaseOfTableFile(std::string_view file);
// "DSQ=QZSRV:DAT", "DSQ=QZSRV:DAT\FIRM_007" (the "DSQ=" is optional).
std::optional<DatabaseId> DatabaseOfDataSource(std::string_view dataSource);

}  // namespace velta::storage
