/*
 * Moves postings between the working table Prw and the ledger table SrdPrw with plain SQL. Rows
 * collect in Prw, go into SrdPrw under a document's key, and come back when that document is
 * loaded; both copies read in bookmark order. Prw has no document column, so loading empties it
 * before the copy and storing empties it after.
 */
#include "ledger_rows.h"

namespace velta::host::ledger_rows {

namespace {

// Binds the document key to ?1, ?2 and ?3, so a statement passed here must number its key that
// way; a further parameter, like the site in Store, starts at ?4.
storage::Statement& Keyed(storage::Statement& statement, const PostedDocument& document) {
    return statement.Bind(1, int64_t{document.kind}).Bind(2, document.record).Bind(3, int64_t{document.row});
}

}  // namespace

void ClearGenerated(storage::Connection& db) { db.Prepare("DELETE FROM Prw").Run(); }

void AddGenerated(storage::Connection& db, double sum, const std::string& note) {
    db.Prepare("INSERT INTO Prw (Prw_Sm, Prw_Note) VALUES (?1, ?2)").Bind(1, sum).Bind(2, note).Run();
}

// A document not in the ledger leaves what was generated for it.
void LoadGenerated(storage::Connection& db, const PostedDocument& document) {
    storage::Statement stored =
        db.Prepare("SELECT 1 FROM SrdPrw WHERE Srd_CdDoc = ?1 AND Srd_DocRcd = ?2 AND Srd_Cdopr = ?3");
    if (!Keyed(stored, document).Step()) return;
    ClearGenerated(db);
    storage::Statement load = db.Prepare(
        "INSERT INTO Prw (Prw_Sm, Prw_Note) SELECT Prw_Sm, Prw_Note FROM SrdPrw"
        " WHERE Srd_CdDoc = ?1 AND Srd_DocRcd = ?2 AND Srd_Cdopr = ?3 ORDER BY bookmark");
    Keyed(load, document).Run();
}

void Store(storage::Connection& db, const PostedDocument& document, uint32_t site) {
    storage::Statement store = db.Prepare(
        "INSERT INTO SrdPrw (Srd_CdDoc, Srd_DocRcd, Srd_Cdopr, Srd_Stt, Srd_CdSte, Prw_Sm, Prw_Note)"
        " SELECT ?1, ?2, ?3, 0, ?4, Prw_Sm, Prw_Note FROM Prw ORDER BY bookmark");
    Keyed(store, document).Bind(4, int64_t{site}).Run();
    ClearGenerated(db);
}

void Drop(storage::Connection& db, const PostedDocument& document) {
    storage::Statement drop =
        db.Prepare("DELETE FROM SrdPrw WHERE Srd_CdDoc = ?1 AND Srd_DocRcd = ?2 AND Srd_Cdopr = ?3");
    Keyed(drop, document).Run();
}

}  // namespace velta::host::ledger_rows
