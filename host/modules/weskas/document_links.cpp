/*
 * Gathers the payments whose link columns point at a document and writes them as one transcript
 * line, under the same procedure in two modules.
 */
#include "document_links.h"

#include <string>

#include "core/host.h"
#include "core/linker.h"
#include "storage/catalogue.h"
#include "tables/base_service.h"
#include "velta/abi/procs/weskan.h"
#include "velta/abi/procs/weskas.h"

namespace velta::host {

namespace {

namespace weskas = decl::weskas;

// The record comes first and the kind second, while the query binds them the other way round. For
// record 12 of kind 5 with payments 3 and 8 the line reads "links of document 5 12: 3 8"; with no
// payments it ends at the colon and the answer is still 1.
int VisualDocumentsLinks(int32_t record, int16_t docKind) {
    Host& host = *Host::Current();
    std::string shown = "links of document " + std::to_string(docKind) + " " + std::to_string(record) + ":";
    try {
        storage::Statement rows = host.tables().Catalogue().WorkConnection().Prepare(
            "SELECT BnkDoc_Rcd FROM BnkDocR WHERE BnkDoc_DocLnk2 = ?1 AND BnkDoc_RcdLnk2 = ?2 ORDER BY BnkDoc_Rcd");
        rows.Bind(1, int64_t{docKind}).Bind(2, int64_t{record});
        while (rows.Step()) shown += " " + std::to_string(rows.ColumnInt(0));
    } catch (const std::exception& error) {
        // A failure part way drops the numbers gathered so far; only the error is noted.
        host.transcript().Note(std::string("WESKAS f_VisualDocumentsLinks_: ") + error.what());
        return 0;
    }
    host.transcript().Note(shown);
    return 1;
}

}  // namespace

void RegisterDocumentLinks(Host& host) {
    host.linker().HostModule("WESKAS").Add<weskas::f_VisualDocumentsLinks_, &VisualDocumentsLinks>();
    // WESKAN shows the same links to the registers that ask it.
    host.linker().HostModule("WESKAN").Add<decl::weskan::f_VisualDocumentsLinks_, &VisualDocumentsLinks>();
}

}  // namespace velta::host
