// The data sets' statements on a connected server (sqldata/server_statements.h) over ODBC: a text's
// ":name" parameters become markers, bound by position, so no value is ever part of the text.
#pragma once

#include <sql.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "sqldata/server_statements.h"

namespace velta::host {

// A text with its ":name" parameters as "?" markers, outside literals, quoted names and comments
// ("::" is a cast, not a parameter).
struct MarkedText {
    std::string text;
    std::vector<std::string> names;  // one per marker, in order
};
MarkedText MarkParameters(std::string_view text);

// The connection of a connected server that a data source names, or null.
using ServerFinder = std::function<SQLHDBC(const std::string& dataSource)>;

class OdbcServerStatements final : public ServerStatements {
public:
    explicit OdbcServerStatements(ServerFinder finder) : finder_(std::move(finder)) {}
    bool Serves(const std::string& dataSource) override;
    std::unique_ptr<ServerStatement> Prepare(const std::string& dataSource, const std::string& text,
                                             std::string& error) override;

private:
    ServerFinder finder_;
};

}  // namespace velta::host
