/*
 * Ties the members of one global header buffer to named field descriptors, so the same memory is
 * reachable as g_header members and through a field looked up by name.
 */
#include "card_fields.h"

#include "obligation_tables.h"
#include "table_definition.h"

namespace velta::brasko {

HeaderValues g_header;

namespace {

namespace ob = obligations;

HeaderValues& h = g_header;
// The descriptors refer to the members of g_header and are matched to them by hand: a member added
// to HeaderValues can be found by name only once it has a row here.
MeroFD g_fields[] = {
    ob::TextField("sRubD_OuNm", nullptr, h.ouName),
    ob::TextField("sRub_DcTpNm", nullptr, h.docTypeName),
    ob::TextField("sRub_DcCd", nullptr, h.docCode),
    ob::StoredField("sRub_DcDate", nullptr, &h.docDate, ob::kDate),
    ob::TextField("sRub_FinStt", nullptr, h.state),
    ob::StoredField("sRub_KAgRcdF", nullptr, &h.counterparty, ob::kInt32),
    ob::TextField("sRub_KAgCdF", nullptr, h.counterpartyCode),
    ob::TextField("sRub_KAgNm", nullptr, h.counterpartyName),
    ob::TextField("sRub_KAgEg", nullptr, h.counterpartyEgr),
    ob::TextField("sRub_FinBnkCd", nullptr, h.bankCode),
    ob::TextField("sRub_FinBnkNm", nullptr, h.bankName),
    ob::TextField("sRub_FinShtNm", nullptr, h.account),
    ob::TextField("sRubFin_IFNCd", nullptr, h.sourceCode),
    ob::TextField("sRubFin_IFNNM", nullptr, h.sourceName),
};

}  // namespace

MeroFD* CardField(const char* name) { return ob::FieldNamed(g_fields, name); }

std::span<MeroFD> CardFields() { return g_fields; }

}  // namespace velta::brasko
