/*
 * Runs a group of writes so that they take effect together or not at all, and turns the store's
 * refusal into a note and a false answer.
 */
#include "stored_rows.h"

#include "core/host.h"
#include "storage/catalogue.h"
#include "storage/storage_error.h"
#include "tables/base_service.h"

namespace velta::host {

bool WriteRows(Host& host, const std::string& procedure, const std::function<void(storage::Connection&)>& write) {
    storage::Connection& connection = host.tables().Catalogue().WorkConnection();
    try {
        connection.Begin();
        try {
            write(connection);
        } catch (...) {
            // Whatever the write throws undoes its rows, but only a StorageError becomes false
            // below; other exceptions travel on to the caller.
            connection.Rollback();
            throw;
        }
        if (connection.Commit()) return true;
        host.transcript().Note("BRISEL " + procedure + ": commit failed");
    } catch (const storage::StorageError& error) {
        host.transcript().Note("BRISEL " + procedure + ": " + error.what());
    }
    return false;
}

}  // namespace velta::host
