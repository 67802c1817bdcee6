// The host's SQL side: MALTORN's statement rewrite for the server type, the rewrites cached by
// text, the server procedures that {call ...} reaches, the data sets the data managers create and
// the protocol of their executions.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "sql/rewrite_cache.h"
#include "sql/server_procedures.h"
#include "sqldata/server_statements.h"
#include "sqldata/sql_protocol.h"
#include "velta/abi/fd.h"

namespace velta::host {

class Host;
class SqlDataset;

class SqlData {
public:
    explicit SqlData(Host& host);
    ~SqlData();

    sql::RewriteCache& rewrites() { return rewrites_; }
    sql::ServerProcedures& procedures() { return procedures_; }

    // A new data set over the result columns `fields`; its descriptor is open.
    TableDescr* CreateDataset(const char* statementName, MeroFD* const* fields);
    // False when `object` is no data set's descriptor.
    bool FreeDataset(const void* object);
    // The data set of the descriptor, or null.
    SqlDataset* FindDataset(const TableDescr* descriptor);
    size_t DatasetCount() const { return datasets_.size(); }
    // Results of at most this many rows are held in memory (ResultRows::kHeldLimit unless a test
    // sets another).
    size_t heldRowLimit() const { return heldRowLimit_; }
    void setHeldRowLimit(size_t rows) { heldRowLimit_ = rows; }
    // The servers the platform keeps connected, which serve the data sets that name them; null
    // while there is no platform.
    ServerStatements* servers() const { return servers_; }
    void SetServers(ServerStatements* servers) { servers_ = servers; }

    // Procedure bodies, reached through the linker.
    // SQLite readers never wait for writers (WAL), so reading without locks is what happens anyway.
    static int SetReadNolock(int on);
    // A heap copy (malloc) of the text for the server type, or null when it cannot be rewritten.
    static char* CommutateSQLTextC(const char* text);
    static int CurrentServerType();

private:
    Host& host_;
    sql::RewriteCache rewrites_;
    sql::ServerProcedures procedures_;
    SqlProtocol protocol_;
    std::map<const TableDescr*, std::unique_ptr<SqlDataset>> datasets_;
    uint64_t serial_ = 0;
    size_t heldRowLimit_;
    ServerStatements* servers_ = nullptr;
};

}  // namespace velta::host
