/*
 * Totals the amounts in the PRW table into a field the caller supplies and returns the number of
 * rows walked. The table description loads its one column into a variable of this file, which is
 * added to the total row by row.
 */
#include "estimates/posting_count.h"

#include "table_definition.h"
#include "velta/tables.h"
#include "velta/values.h"

namespace velta::estimates {

namespace {

using obligations::kSum;
using obligations::StoredField;

constexpr uint32_t kReadMode = 2;

int64_t g_prwSm;
MeroFD g_prwSmField = StoredField("Prw_Sm", "Сумма проводки", &g_prwSm, kSum);
constexpr FieldList g_prwFields = FieldsOf(g_prwSmField);
TableDescr g_prwTable =
    TableDefinition("Prw", "Проводки документа", kTableFile, g_prwFields, "QZSRV:DAT\\PRW.DT", nullptr);

}  // namespace

uint16_t CountGeneratedPostings(MeroFD* sum) {
    // On a failed open the caller's sum is left as it was, which is why PostRow clears it first.
    if (rt::XOpen(&g_prwTable, kReadMode) == 0) return 0;
    rt::XClearFld(sum);
    uint16_t count = 0;
    for (rt::XTop(&g_prwTable); rt::XNext(&g_prwTable) != 0; ++count) rt::XFldAdd(sum, &g_prwSmField);
    rt::XClose(&g_prwTable);
    return count;
}

}  // namespace velta::estimates
