// The statements of data sets whose data source names a database server the platform keeps
// connected ("DSQ=<data path>" of a connected catalogue, "CONNECT=<list>"), which run there instead
// of on the host's own catalogue. The platform provides them (platform/database/).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "storage/sql_value.h"

namespace velta::host {

struct ServerRows {
    std::vector<std::string> columns;
    std::vector<std::vector<storage::SqlValue>> rows;
};

// One text prepared on a server: its ":name" parameters are markers, bound by position.
class ServerStatement {
public:
    virtual ~ServerStatement() = default;
    // The names of the text's parameters in marker order (without the colon; one per marker).
    virtual const std::vector<std::string>& ParameterNames() const = 0;
    // Runs with a value for each marker; the server's message when it failed, else empty.
    virtual std::string Run(const std::vector<storage::SqlValue>& values, ServerRows& result) = 0;
};

class ServerStatements {
public:
    virtual ~ServerStatements() = default;
    // Whether the data source names a connected server.
    virtual bool Serves(const std::string& dataSource) = 0;
    // The text prepared on that server; null with the server's message when it refused the text.
    virtual std::unique_ptr<ServerStatement> Prepare(const std::string& dataSource, const std::string& text,
                                                     std::string& error) = 0;
};

}  // namespace velta::host
