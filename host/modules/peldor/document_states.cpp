/*
 * Keeps a document's posting state as a row of Srd found by kind, record and row. The functions
 * open no transaction of their own, so a caller that needs the state to change together with other
 * rows must provide one.
 */
#include "document_states.h"

namespace velta::host {

namespace {

// Returns the same statement, so that a caller can bind ?4 or step it in one expression.
storage::Statement& Keyed(storage::Statement& statement, const PostedDocument& document) {
    return statement.Bind(1, int64_t{document.kind}).Bind(2, document.record).Bind(3, int64_t{document.row});
}

}  // namespace

std::string DocumentName(const PostedDocument& document) {
    // Kind 12, record 345 gives "(12/345)", and with row 3 "(12/345:3)".
    return "(" + std::to_string(document.kind) + "/" + std::to_string(document.record) +
           (document.row != 0 ? ":" + std::to_string(document.row) : std::string()) + ")";
}

int ReadDocumentState(storage::Connection& db, const PostedDocument& document) {
    storage::Statement state =
        db.Prepare("SELECT Srd_Stt FROM Srd WHERE Srd_CdDoc = ?1 AND Srd_DocRcd = ?2 AND Srd_Cdopr = ?3");
    return Keyed(state, document).Step() ? static_cast<int>(state.ColumnInt(0)) : 0;
}

void WriteDocumentState(storage::Connection& db, const PostedDocument& document, int state) {
    storage::Statement removal =
        db.Prepare("DELETE FROM Srd WHERE Srd_CdDoc = ?1 AND Srd_DocRcd = ?2 AND Srd_Cdopr = ?3");
    // Removing first keeps one row per key when a state replaces another.
    Keyed(removal, document).Run();
    if (state == 0) return;
    storage::Statement insert =
        db.Prepare("INSERT INTO Srd (Srd_CdDoc, Srd_DocRcd, Srd_Cdopr, Srd_Stt) VALUES (?1, ?2, ?3, ?4)");
    Keyed(insert, document).Bind(4, int64_t{state}).Run();
}

}  // namespace velta::host
