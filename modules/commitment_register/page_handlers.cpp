/*
 * Passes page events with the page's grid and access flags to the common handlers; the result is
 * that of RubCommonCommand alone.
 */
#include "page_handlers.h"

#include "access_flags.h"
#include "common_handlers.h"
#include "fin_commitments_page.h"
#include "grid_records.h"
#include "page_selection.h"

namespace velta::ardelin {

namespace {

int CommonPageEvent(GridRecord& grid, int event, intptr_t argument) {
    RubCommonEvent(event, argument, &grid, 1, &g_access.canInsert, &g_access.canEdit, &g_access.canDelete);
    return RubCommonCommand(event, argument);
}

}  // namespace

int RubFinPageProc(int event, intptr_t argument) {
    // Runs before the common handling, which still receives the same event afterwards.
    if (event == kRepairPaymentGroups) RepairPaymentGroupsCommand();
    return CommonPageEvent(PageGrid(kObligationsPage), event, argument);
}
int BnkDocPageProc(int event, intptr_t argument) { return CommonPageEvent(PageGrid(kPaymentsPage), event, argument); }

}  // namespace velta::ardelin
