/*
 * Leads table descriptors and data source names to shared database connections and shared open
 * tables. Open and OpenDeferred meet in OpenTable: for a name not yet open it builds the schema,
 * finds the place with Locate, may create the table from the host's schema, and stores a Table.
 * Each descriptor of that name then attaches to the same entry, and Close removes the entry when
 * the last one detaches. Connections are made at first use and stay in their map, so the pointers
 * held in table locations remain valid.
 */
#include "storage/catalogue.h"

#include <unistd.h>

#include "storage/sql_text.h"
#include "storage/storage_error.h"
#include "storage/table_schema.h"
#include "velta/abi/ascii_case.h"

namespace velta::storage {

namespace {

constexpr std::string_view kDatabaseFile = "velta.db";

// Pads to at least three digits: 7 gives FIRM_007 and 1234 gives FIRM_1234. DatabaseId::Name pads
// the same way.
std::string FirmFolder(uint32_t firm) {
    std::string number = std::to_string(firm);
    if (number.size() < 3) number.insert(0, 3 - number.size(), '0');
    return "FIRM_" + number;
}

// A descriptor without a file always counts as temporary. Locate relies on this when it reads the
// database of a permanent table without checking that there is one.
bool IsTemporary(const TableDescr& descriptor, uint32_t flags) {
    return descriptor.tableKind == kTableTemporary || (flags & kOpenTemporary) != 0 || !descriptor.file ||
           !*descriptor.file;
}

}  // namespace

// The later initialisers read config_, not the moved-from parameter; this works because config_ is
// declared first.
Catalogue::Catalogue(CatalogueConfig config)
    : config_(std::move(config)),
      temporaryDatabase_("TEMP:" + std::to_string(getpid())),
      locks_(config_.server / "velta-locks.db", config_.station, config_.busyTimeout) {}

// Keyed by the canonical name, so different spellings of a path share one connection and with it
// one transaction.
Connection& Catalogue::ConnectionOf(const DatabaseId& database) {
    const std::string name = database.Name();
    auto found = connections_.find(name);
    if (found != connections_.end()) return *found->second;
    std::filesystem::path file;
    switch (database.alias) {
        case Alias::kServer:
            file = config_.server / "DAT";
            if (database.firm != 0) file /= FirmFolder(database.firm);
            break;
        case Alias::kLocal:
            file = config_.local;
            break;
        case Alias::kSystem:
            file = config_.system;
            break;
    }
    auto connection = std::make_unique<Connection>(file / kDatabaseFile, config_.busyTimeout);
    // A firm's connection also sees the root's database. It enters the map only after this setup,
    // so an exception here leaves no half-prepared connection for the next caller.
    if (database.alias == Alias::kServer && database.firm != 0) {
        connection->Attach(config_.server / "DAT" / kDatabaseFile, "root");
        connection->KeepSpansWhole("root", FirmFolder(database.firm));
    }
    return *connections_.emplace(name, std::move(connection)).first->second;
}

Connection& Catalogue::DataSource(std::string_view dataSource) {
    const auto database = DatabaseOfDataSource(dataSource);
    if (!database) throw StorageError("unknown data source " + std::string(dataSource));
    return ConnectionOf(*database);
}

Connection& Catalogue::WorkConnection() { return ConnectionOf(DatabaseId{Alias::kServer, config_.firm}); }

MemoStore& Catalogue::Memos() {
    // Both choices name the root's database: with a firm it is attached as "root", without one it
    // is the work connection's own "main".
    if (!memos_) memos_ = std::make_unique<MemoStore>(WorkConnection(), config_.firm ? "root" : "main");
    return *memos_;
}

// An unknown alias in the file name throws even for a temporary table. The file only selects the
// connection for a temporary table, which goes to that connection's "temp" schema.
TableLocation Catalogue::Locate(const TableDescr& descriptor, bool temporary) {
    std::optional<DatabaseId> database;
    if (descriptor.file && *descriptor.file) {
        database = DatabaseOfTableFile(descriptor.file);
        if (!database) {
            throw StorageError("table " + std::string(descriptor.name) + ": unknown catalogue alias in " +
                               descriptor.file);
        }
    }
    if (temporary) {
        Connection& connection = database ? ConnectionOf(*database) : WorkConnection();
        return {&connection, "temp", temporaryDatabase_, true};
    }
    if (database->IsRoot() && config_.firm != 0) {
        Connection& firm = WorkConnection();
        const HostSchema* host = HostTables();
        // The firm's own table wins, then the root's. If neither exists, a table the host's schema
        // defines is placed in the firm's database, and other tables in the root's.
        if (TableExists(firm, "main", descriptor.name) ||
            (!TableExists(firm, "root", descriptor.name) && host != nullptr && host->Defines(descriptor.name))) {
            return {&firm, "main", DatabaseId{Alias::kServer, config_.firm}.Name(), false};
        }
        return {&firm, "root", database->Name(), false};
    }
    return {&ConnectionOf(*database), "main", database->Name(), false};
}

const HostSchema* Catalogue::HostTables() {
    // A schema that was read is kept, while a folder that is missing is looked for again at the
    // next call.
    if (!hostSchema_.has_value() && !config_.hostSchema.empty() && std::filesystem::is_directory(config_.hostSchema))
        hostSchema_ = HostSchema::Read(config_.hostSchema);
    return hostSchema_.has_value() ? &*hostSchema_ : nullptr;
}

void Catalogue::CreateFromHostSchema(const TableLocation& location, std::string_view name) {
    // Only the "main" schema of the work connection receives host tables; for other places this
    // does nothing and the table comes from its descriptor.
    if (location.temporary || location.schema != "main" || location.connection != &WorkConnection()) return;
    const HostSchema* host = HostTables();
    if (host == nullptr || !host->Defines(name) || TableExists(*location.connection, "main", name)) return;
    // Checked and created in one transaction, as a table from a descriptor is.
    location.connection->Begin();
    try {
        host->Create(*location.connection, name);
        location.connection->Commit();
    } catch (...) {
        // Ends the transaction before passing the error on, so the shared connection is not left
        // inside it.
        location.connection->Rollback();
        throw;
    }
}

Table& Catalogue::Open(const TableDescr& descriptor, uint32_t flags) {
    return OpenTable(descriptor, IsTemporary(descriptor, flags), Table::Creation::kNow);
}

// Temporary whatever the descriptor says, and never created from the host's schema, since that
// step runs only for immediate creation.
Table& Catalogue::OpenDeferred(const TableDescr& descriptor) {
    return OpenTable(descriptor, true, Table::Creation::kDeferred);
}

// The first opener decides schema, location and creation mode. A later descriptor of the same
// name, in any letter case, attaches to that table whatever its own file or flags.
Table& Catalogue::OpenTable(const TableDescr& descriptor, bool temporary, Table::Creation creation) {
    if (!descriptor.name || !*descriptor.name) throw StorageError("a table descriptor without a name");
    const std::string key = ascii::Upper(descriptor.name);
    auto found = tables_.find(key);
    if (found == tables_.end()) {
        TableSchema schema = SchemaOf(descriptor);
        TableLocation location = Locate(descriptor, temporary);
        // Must precede the construction of the Table, which takes over the location by move.
        if (creation == Table::Creation::kNow) CreateFromHostSchema(location, descriptor.name);
        auto table = std::make_unique<Table>(std::move(schema), std::move(location), locks_, creation);
        found = tables_.emplace(key, std::move(table)).first;
    }
    try {
        found->second->Attach(descriptor);
    } catch (...) {
        // A failed attach removes an entry that nobody uses, such as one just added, but keeps a
        // table that others have open.
        if (!found->second->HasCallers()) tables_.erase(found);
        throw;
    }
    return *found->second;
}

bool Catalogue::Close(const TableDescr& descriptor) {
    if (!descriptor.name) return false;
    auto found = tables_.find(ascii::Upper(descriptor.name));
    if (found == tables_.end() || !found->second->Detach(descriptor)) return false;
    Table& table = *found->second;
    if (table.HasCallers()) return true;
    // A deferred table that was never created has nothing to drop. The drop comes before the erase
    // because it uses the table's connection and name.
    if (table.Location().temporary && table.Created()) {
        table.Database().Execute("DROP TABLE IF EXISTS " + QualifiedName("temp", table.Name()));
    }
    tables_.erase(found);
    return true;
}

Table* Catalogue::Find(const TableDescr& descriptor) {
    if (!descriptor.name) return nullptr;
    auto found = tables_.find(ascii::Upper(descriptor.name));
    return found == tables_.end() ? nullptr : found->second.get();
}

// Refuses while the name is open through any descriptor. A table that does not exist counts as
// dropped and gives true.
bool Catalogue::Drop(const TableDescr& descriptor) {
    if (!descriptor.name || !*descriptor.name || Find(descriptor) != nullptr) return false;
    const TableLocation location = Locate(descriptor, IsTemporary(descriptor, 0));
    location.connection->Execute("DROP TABLE IF EXISTS " + QualifiedName(location.schema, descriptor.name));
    return true;
}

void Catalogue::ResetScans() {
    for (auto& [name, connection] : connections_) connection->ResetScans();
}

}  // namespace velta::storage
