/*
 * Deletes one document's analytics rows by narrowing the index to its kind and record.
 */
#include "analytics_rows.h"

#include "obligation_tables.h"
#include "velta/saved_state.h"
#include "velta/tables.h"

namespace velta::obligations {

void DeleteAnalyticsRows(int16_t docCode, int32_t document) {
    TableDescr* analytics = &g_finAnlTable;
    rt::ScopeState keep(analytics);
    rt::XSelectIndex(analytics, 1);
    g_finAnl.cdDoc = docCode;
    g_finAnl.docRcd = document;
    // Takes both key values from the record buffer, so they are set first.
    rt::XPart(analytics, 2, __FILE_NAME__, __LINE__);
    rt::XDeleteAll(analytics);
}

}  // namespace velta::obligations
