/*
 * Narrows the shared FinAnl table to one document's lines and scans them for a card, leaving the
 * table on the match.
 */
#include "card_lines.h"

#include "obligation_tables.h"
#include "table_walk.h"
#include "velta/tables.h"

namespace velta::keltrin {

namespace {

namespace ob = obligations;

constexpr uint32_t kByDocument = 1;  // FinAnl: FinAnl_CdDoc, FinAnl_DocRcd

}  // namespace

void RestrictToDocument(int16_t docCode, int32_t document) {
    SelectUnrestricted(&ob::g_finAnlTable, kByDocument);
    ob::g_finAnl.cdDoc = docCode;
    ob::g_finAnl.docRcd = document;
    rt::XPart(&ob::g_finAnlTable, 2, __FILE_NAME__, __LINE__);
}

bool FindCardLine(int16_t docCode, int32_t document, int64_t card) {
    RestrictToDocument(docCode, document);
    rt::XTop(&ob::g_finAnlTable);
    // The index holds no card, so the lines are read one by one; a hit returns without moving on.
    while (rt::XNext(&ob::g_finAnlTable) != 0)
        if (ob::g_finAnl.rcdAnl == card) return true;
    return false;
}

}  // namespace velta::keltrin
