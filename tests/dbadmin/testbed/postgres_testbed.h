// The private PostgreSQL cluster that the CTest fixture "postgres" starts (scripts/pg-testbed.sh):
// where it listens and the DBA role's credentials, read from what the script wrote into the build
// tree. Without it a test fails, naming the script.
#pragma once

#include <string>

namespace velta::testbed {

struct PostgresServer {
    std::string host;
    std::string port;
    std::string database;
    std::string user;
    std::string password;
};

// Throws std::runtime_error naming the script when the cluster was not started.
PostgresServer RunningPostgres();

}  // namespace velta::testbed
