/*
 * Runs a list of SQL statements on the work connection as one unit, undoes them when one fails,
 * and turns a storage error into a note and false.
 */
#include "row_copies.h"

#include <string>

#include "core/host.h"
#include "storage/catalogue.h"
#include "storage/storage_error.h"
#include "tables/base_service.h"

namespace velta::host {

bool CopyRows(const char* procedure, std::initializer_list<const char*> statements,
              std::initializer_list<int64_t> values) {
    Host& host = *Host::Current();
    storage::Connection& connection = host.tables().Catalogue().WorkConnection();
    try {
        connection.Begin();
        try {
            for (const char* sql : statements) {
                storage::Statement statement = connection.Prepare(sql);
                int position = 1;
                // Every statement gets the whole list: with values {7, 12}, ?1 is 7 and ?2 is 12
                // in each.
                for (int64_t value : values) statement.Bind(position++, value);
                statement.Run();
            }
        } catch (...) {
            // The rethrow leaves the note to the outer handler, which takes only StorageError;
            // other exceptions reach the caller.
            connection.Rollback();
            throw;
        }
        if (connection.Commit()) return true;
        host.transcript().Note(std::string("NORGAI ") + procedure + ": commit failed");
    } catch (const storage::StorageError& error) {
        host.transcript().Note(std::string("NORGAI ") + procedure + ": " + error.what());
    }
    return false;
}

}  // namespace velta::host
