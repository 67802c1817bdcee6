// PELDOR's posting tables as the modules read them: `Prw` holds the postings generated for the
// document at hand (one posting per non-zero sum field its template reads), `SrdPrw` the ledger's
// postings of stored documents, a document posted row by row with its row in `Srd_Cdopr`.
#pragma once

#include <cstdint>
#include <string>

namespace velta::host {

class Host;

class LedgerRows {
public:
    explicit LedgerRows(Host& host) : host_(host) {}

    void ClearGenerated();
    void AddGenerated(double sum, const std::string& note);
    // The document's ledger postings, when it has any, become the generated ones, for the editor
    // to show.
    void LoadGenerated(uint16_t kind, int32_t record, int32_t row);
    // The generated postings go to the ledger under the document and the site.
    void Store(uint16_t kind, int32_t record, int32_t row, uint32_t site);
    void Drop(uint16_t kind, int32_t record, int32_t row);

private:
    template <typename Write>
    void Run(const char* what, Write write);

    Host& host_;
};

}  // namespace velta::host
