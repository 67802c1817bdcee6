/*
 * Keeps C++ procedures in a map and runs them by name, reporting failures as an error result.
 * Registering, finding and removing fold the name the same way, so they agree on the key.
 */
#include "sql/server_procedures.h"

#include <exception>

#include "velta/abi/ascii_case.h"

namespace velta::sql {

void ServerProcedures::Register(std::string_view name, ServerProcedure procedure) {
    procedures_.insert_or_assign(ascii::Upper(name), std::move(procedure));
}

bool ServerProcedures::Unregister(std::string_view name) { return procedures_.erase(ascii::Upper(name)) > 0; }

// The pointer leads into the map: it dangles once that procedure is unregistered, while
// registering the name again changes what it points to.
const ServerProcedure* ServerProcedures::Find(std::string_view name) const {
    const auto found = procedures_.find(ascii::Upper(name));
    return found == procedures_.end() ? nullptr : &found->second;
}

ProcedureResult ServerProcedures::Call(sqlite3* db, std::string_view name,
                                       const std::vector<CallValue>& arguments) const {
    const ServerProcedure* procedure = Find(name);
    if (!procedure) return {{}, {}, "server procedure " + std::string(name) + " is not registered"};
    try {
        // An empty std::function throws std::bad_function_call and so becomes an error result as
        // well; an exception not derived from std::exception passes through.
        return (*procedure)(db, arguments);
    } catch (const std::exception& error) {
        return {{}, {}, "server procedure " + std::string(name) + " failed: " + error.what()};
    }
}

}  // namespace velta::sql
