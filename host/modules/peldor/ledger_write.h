// PELDOR's writes to the ledger's tables. Each runs in a savepoint of the firm's connection (a
// transaction of its own when none is open), so a failure at any of its statements leaves nothing
// of it; the failure is noted and told to the user, and the caller answers 0.
#pragma once

#include <exception>
#include <string>

#include "core/host.h"
#include "storage/catalogue.h"
#include "tables/base_service.h"

namespace velta::host {

// The note and the message of a failed write: what was not done, then the document and the error.
void TellLedgerFailure(Host& host, const std::string& what, const std::string& detail);

template <class Write>
bool LedgerWrite(Host& host, const std::string& what, const std::string& document, Write&& write) {
    storage::Connection* db = nullptr;
    size_t depth = 0;
    try {
        db = &host.tables().Catalogue().WorkConnection();
        depth = db->TransactionDepth();
        db->Begin();
        write(*db);
        db->Commit();
        return true;
    } catch (const std::exception& error) {
        try {
            // A commit that SQLite rolled back itself has already closed our level.
            if (db != nullptr && db->TransactionDepth() > depth) db->Rollback();
        } catch (const std::exception& rollback) {
            host.transcript().Note(std::string("PELDOR rollback: ") + rollback.what());
        }
        TellLedgerFailure(host, what, document + ": " + error.what());
        return false;
    }
}

}  // namespace velta::host
