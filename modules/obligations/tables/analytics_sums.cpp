// tRubAnl: the sums of an obligation's documents per analytic card and document kind.
#include "obligation_tables.h"
#include "table_definition.h"

namespace velta::obligations {

RubAnlRecord g_rubAnl;

namespace {

RubAnlRecord& a = g_rubAnl;

MeroFD g_fields[] = {
    StoredField("RubAnl_CdDoc", "Код типа документа", &a.cdDoc, kInt16),
    StoredField("RubAnl_DocRcd", "Rcd документа", &a.docRcd, kInt32),
    StoredField("RubAnl_RcdAnl", "Rcd аналит. карточки", &a.rcdAnl, kInt64),
    StoredField("RubAnl_Sm", "Сумма на аналитике", &a.sm, kSum),
};

}  // namespace

MeroFD* const g_rubAnlList[] = {&g_fields[0], &g_fields[1], &g_fields[2], &g_fields[3], nullptr};
// 1 CdDoc, DocRcd, RcdAnl; 2 RcdAnl, CdDoc (unique); 3 RcdAnl.
const uint8_t kRubAnlIndexes[] = {3, 1, Duplicates(3), 0, 1, 2, 2, Unique(2), 2, 0, 3, Duplicates(1), 2};

}  // namespace velta::obligations
