// PELDOR's posting tables as the modules read them: `Prw` holds the postings generated for the
// document at hand (one posting per non-zero sum field its template reads), `SrdPrw` the ledger's
// postings of stored documents, a document posted row by row with its row in `Srd_Cdopr`. Each
// write throws StorageError; the caller runs it inside a ledger write (ledger_write.h).
#pragma once

#include <cstdint>
#include <string>

#include "document_states.h"
#include "storage/connection.h"

namespace velta::host::ledger_rows {

void ClearGenerated(storage::Connection& db);
void AddGenerated(storage::Connection& db, double sum, const std::string& note);
// The document's ledger postings, when it has any, become the generated ones, for the editor to
// show.
void LoadGenerated(storage::Connection& db, const PostedDocument& document);
// The generated postings move into the ledger under the document and the site: what was generated
// for one document can never be stored for the next.
void Store(storage::Connection& db, const PostedDocument& document, uint32_t site);
void Drop(storage::Connection& db, const PostedDocument& document);

}  // namespace velta::host::ledger_rows
