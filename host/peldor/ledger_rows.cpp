/*
 * Moves postings between the work table Prw and the ledger SrdPrw with SQL on the catalogue's work
 * connection. Postings are gathered in Prw, Store copies them to the ledger under kind, record and
 * row, LoadGenerated brings them back and Drop removes them. The statements go through Run, which
 * turns a standard exception into a transcript note, so callers get no sign of a failure.
 */
#include "ledger_rows.h"

#include <exception>

#include "core/host.h"
#include "storage/catalogue.h"
#include "tables/base_service.h"

namespace velta::host {

// A failed write is noted: the posting run goes on as PELDOR would, with what it has.
template <typename Write>
void LedgerRows::Run(const char* what, Write write) {
    // The connection is fetched inside the try, so failing to get it is noted as well.
    try {
        write(host_.tables().Catalogue().WorkConnection());
    } catch (const std::exception& error) {
        host_.transcript().Note(std::string("PELDOR ") + what + ": " + error.what());
    }
}

void LedgerRows::ClearGenerated() {
    Run("Prw", [](storage::Connection& db) { db.Execute("DELETE FROM Prw"); });
}

void LedgerRows::AddGenerated(double sum, const std::string& note) {
    Run("Prw", [&](storage::Connection& db) {
        db.Prepare("INSERT INTO Prw (Prw_Sm, Prw_Note) VALUES (?1, ?2)").Bind(1, sum).Bind(2, note).Run();
    });
}

// A document not in the ledger leaves what was generated for it.
void LedgerRows::LoadGenerated(uint16_t kind, int32_t record, int32_t row) {
    Run("Prw", [&](storage::Connection& db) {
        storage::Statement stored =
            db.Prepare("SELECT 1 FROM SrdPrw WHERE Srd_CdDoc = ?1 AND Srd_DocRcd = ?2 AND Srd_Cdopr = ?3");
        if (!stored.Bind(1, int64_t{kind}).Bind(2, int64_t{record}).Bind(3, int64_t{row}).Step()) return;
        // Cleared first, so the document's postings don't mix with those generated before.
        db.Execute("DELETE FROM Prw");
        db.Prepare(
              "INSERT INTO Prw (Prw_Sm, Prw_Note) SELECT Prw_Sm, Prw_Note FROM SrdPrw"
              " WHERE Srd_CdDoc = ?1 AND Srd_DocRcd = ?2 AND Srd_Cdopr = ?3 ORDER BY bookmark")
            .Bind(1, int64_t{kind})
            .Bind(2, int64_t{record})
            .Bind(3, int64_t{row})
            .Run();
    });
}

// Copies the whole of Prw: two postings stored for kind 7, record 15, row 0 become two ledger rows
// with that key, and an empty Prw adds none.
void LedgerRows::Store(uint16_t kind, int32_t record, int32_t row, uint32_t site) {
    Run("SrdPrw", [&](storage::Connection& db) {
        db.Prepare(
              "INSERT INTO SrdPrw (Srd_CdDoc, Srd_DocRcd, Srd_Cdopr, Srd_Stt, Srd_CdSte, Prw_Sm, Prw_Note)"
              " SELECT ?1, ?2, ?3, 0, ?4, Prw_Sm, Prw_Note FROM Prw ORDER BY bookmark")
            .Bind(1, int64_t{kind})
            .Bind(2, int64_t{record})
            .Bind(3, int64_t{row})
            .Bind(4, int64_t{site})
            .Run();
    });
}

// All three keys must match, so dropping row 0 leaves the postings of row 2.
void LedgerRows::Drop(uint16_t kind, int32_t record, int32_t row) {
    Run("SrdPrw", [&](storage::Connection& db) {
        db.Prepare("DELETE FROM SrdPrw WHERE Srd_CdDoc = ?1 AND Srd_DocRcd = ?2 AND Srd_Cdopr = ?3")
            .Bind(1, int64_t{kind})
            .Bind(2, int64_t{record})
            .Bind(3, int64_t{row})
            .Run();
    });
}

}  // namespace velta::host
