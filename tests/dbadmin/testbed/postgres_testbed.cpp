/*
 * Finds the running PostgreSQL cluster from the settings file in the build tree. ReadSettings
 * turns the file into a map, and RunningPostgres picks the server's fields from it and follows one
 * entry to the password file. Both throw with the same hint when something is missing.
 */
#include "postgres_testbed.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>

namespace velta::testbed {

namespace {

const char* const kScriptHint =
    "run scripts/pg-testbed.sh start <build tree> (the CTest fixture "
    "testbed.postgres.start does)";

std::map<std::string, std::string> ReadSettings(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("no PostgreSQL test bed (" + file.string() + " is missing): " + kScriptHint);
    std::map<std::string, std::string> settings;
    for (std::string line; std::getline(in, line);) {
        // The value starts after the first "=", so it may contain more of them; lines without one
        // are skipped.
        if (size_t equals = line.find('='); equals != std::string::npos) {
            settings[line.substr(0, equals)] = line.substr(equals + 1);
        }
    }
    return settings;
}

}  // namespace

PostgresServer RunningPostgres() {
    auto settings = ReadSettings(std::filesystem::path(VELTA_TESTBED_DIR) / "postgres.env");
    // Indexing the map yields an empty string for a missing key, which is why the port is checked
    // below.
    PostgresServer server{settings["PGHOST"], settings["PGPORT"], settings["PGDATABASE"], settings["PGUSER"], {}};
    std::ifstream password(settings["VELTA_PG_PASSWORD_FILE"]);
    if (!password || !std::getline(password, server.password) || server.port.empty()) {
        throw std::runtime_error("the PostgreSQL test bed is incomplete: " + std::string(kScriptHint));
    }
    return server;
}

}  // namespace velta::testbed
