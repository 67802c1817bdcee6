// The procedures of the test module TestTervaneRoutines: Tervane's routines callable by name, on the
// module's own tables and variables, which the tests reach through f_State_.
#pragma once

#include <cstdint>

#include "change_columns.h"
#include "change_lines.h"
#include "detail_sums.h"
#include "estimate_edit.h"
#include "estimate_tables.h"
#include "export_fields.h"
#include "list_modes.h"
#include "module_fields.h"
#include "velta/abi/fd.h"
#include "velta/proc.h"

namespace velta::test {

struct TervaneState {
    estimates::TervaneRecord* header;
    estimates::KshDetRecord* row;
    estimates::KshChangesRecord* certificate;
    estimates::ModuleValues* values;
    TableDescr* headers;  // Tervane
    TableDescr* rows;     // KshDet
};

}  // namespace velta::test

namespace velta::decl::test_tervane_routines {

VELTA_PROCEDURE(TestTervaneRoutines, f_State_, test::TervaneState*());
// The four settings: 0 ReadDetailKind, 1 GetCheckLim, 2 GetCheckSumY, 3 GetCheckStrOnDir.
VELTA_PROCEDURE(TestTervaneRoutines, f_Setting_, uint8_t(int32_t setting));
VELTA_PROCEDURE(TestTervaneRoutines, f_GetAnnualEstimate_, int32_t());
VELTA_PROCEDURE(TestTervaneRoutines, f_LoadDetailFilter_, void(int32_t type));
VELTA_PROCEDURE(TestTervaneRoutines, f_SaveDetailFilter_, void(int32_t type));
VELTA_PROCEDURE(TestTervaneRoutines, f_LoadQueryState_, void(int32_t type, MeroFD* queryId, MeroFD* ownQuery));
VELTA_PROCEDURE(TestTervaneRoutines, f_SaveQueryState_, void(int32_t type, MeroFD* queryId, MeroFD* ownQuery));
VELTA_PROCEDURE(TestTervaneRoutines, f_ClearAnnualSums_, void(int32_t monthly));
VELTA_PROCEDURE(TestTervaneRoutines, f_TransferAnnualSums_, int(int32_t annual, int32_t monthly));
// A header writer: table 0 the estimate header, 1 the change certificate; insert 1 or update 0.
VELTA_PROCEDURE(TestTervaneRoutines, f_WriteHeader_, uint8_t(uint8_t table, uint8_t insert, int32_t record));
// The text import into the estimate in the header buffer.
VELTA_PROCEDURE(TestTervaneRoutines, f_ImportTextRows_, int());
VELTA_PROCEDURE(TestTervaneRoutines, f_BuildTmpD_, void(int32_t document, uint8_t type, int16_t year));
VELTA_PROCEDURE(TestTervaneRoutines, f_ClearTmpD_, void(int32_t document));
// A detail grid over the station's working rows of the document edits one row's month (1 to 12;
// 13 the annual sum) as the grids do and rolls it up; answers the grid's rows afterwards as
// "KEKV|annual sum|total" joined by "; ", in the grid's order, or "" when the row is not there.
VELTA_PROCEDURE(TestTervaneRoutines, f_EditWorkingRow_,
                const char*(int32_t document, int32_t row, int32_t column, int64_t sum));
// A detail grid of the kind laid out for the header in the buffer, and a list of estimates whose
// document's row is refreshed (detail_grid.h).
VELTA_PROCEDURE(TestTervaneRoutines, f_LayOutDetailGrid_, const char*(int32_t kind));
VELTA_PROCEDURE(TestTervaneRoutines, f_RefreshEstimateRow_, const char*(int32_t record));
// A document's data deleted: 0 the estimate, 1 the change certificate, with the header buffer's code.
VELTA_PROCEDURE(TestTervaneRoutines, f_DeleteDocumentData_, int(uint8_t isChange, int32_t header));
VELTA_PROCEDURE(TestTervaneRoutines, f_AccCompare_, uint8_t(int32_t organisation));
// A change entered into a line of the change-detail window: 1 when accepted.
VELTA_PROCEDURE(TestTervaneRoutines, f_EnterChange_,
                uint8_t(estimates::ChangeLine* line, int32_t column, int64_t value, uint8_t annualAllowed,
                        uint8_t monthlyEstimate, const char* kekvCode));
// Two fields scaled to 2 decimals.
VELTA_PROCEDURE(TestTervaneRoutines, f_SetFieldScale_, void(MeroFD* first, MeroFD* second));
// The change-detail window's save of the certificate in g_values.docRcd, and its command 339.
VELTA_PROCEDURE(TestTervaneRoutines, f_SaveChangeLines_, int(int32_t estimate, uint16_t certificateDate));
VELTA_PROCEDURE(TestTervaneRoutines, f_DeleteDuplicateLines_, int(int32_t certificate));
// The estimate-detail window's edit of a cell (1 when it may go on) and its save.
VELTA_PROCEDURE(TestTervaneRoutines, f_BeginEstimateEdit_, uint8_t(estimates::EstimateCell* cell));
VELTA_PROCEDURE(TestTervaneRoutines, f_SaveEstimateRows_, int());
// The estimate-detail window over the working rows of the estimate in the header buffer, built first.
VELTA_PROCEDURE(TestTervaneRoutines, f_RunEstimateDetail_, int());
// The change-detail window over the working rows of the certificate in the change buffer, built first.
VELTA_PROCEDURE(TestTervaneRoutines, f_RunChangeDetail_, int());
// The detail grids' sums: a month entered, the totals of `width` columns, the save's two checks.
VELTA_PROCEDURE(TestTervaneRoutines, f_FollowMonths_, void(int64_t* sums, int32_t column, uint8_t annualAllowed));
VELTA_PROCEDURE(TestTervaneRoutines, f_ColumnTotals_,
                void(const estimates::TotalledRow* rows, int32_t count, int32_t width, int64_t* totals));
VELTA_PROCEDURE(TestTervaneRoutines, f_ExceedsSuperior_, int32_t(const int64_t* totals, const int64_t* superior));
// The change-certificate header form's numbering of a new certificate and its confirmation checks.
VELTA_PROCEDURE(TestTervaneRoutines, f_NumberNewCertificate_, uint8_t(uint16_t handle));
VELTA_PROCEDURE(TestTervaneRoutines, f_ConfirmCertificateHeader_, uint8_t(uint16_t handle, int32_t month));
// The estimate header form's rules over the header buffer.
VELTA_PROCEDURE(TestTervaneRoutines, f_NewEstimateDefaults_, void());
VELTA_PROCEDURE(TestTervaneRoutines, f_PlanFlagSet_, uint8_t(uint8_t mainPlan));
VELTA_PROCEDURE(TestTervaneRoutines, f_ConfirmEstimateHeader_, uint8_t(uint8_t isNew, uint8_t detailSetting));
// A change of the header's analytic card file and the save's deletion of the replaced distributions.
VELTA_PROCEDURE(TestTervaneRoutines, f_CardFileOpened_, void());
VELTA_PROCEDURE(TestTervaneRoutines, f_CardFileChanged_, void(int16_t previous));
VELTA_PROCEDURE(TestTervaneRoutines, f_DeleteReplacedDistributions_, int(int32_t estimate));
// The header forms run on the buffers with a UI script: their end code; the estimate header's save.
VELTA_PROCEDURE(TestTervaneRoutines, f_RunEstimateHeaderForm_, int(uint8_t isNew, uint8_t readOnly));
VELTA_PROCEDURE(TestTervaneRoutines, f_SaveEstimateHeader_, int(uint8_t isNew));
VELTA_PROCEDURE(TestTervaneRoutines, f_RunCertificateHeaderForm_, int(uint8_t isNew, int16_t month));
// Command 16 on the estimate g_values.docRcd: the window's save answers `saved`; the count of the
// window's refreshes goes to *refreshes.
VELTA_PROCEDURE(TestTervaneRoutines, f_ControlEstimateSums_, void(uint8_t saved, int32_t* refreshes));
// Command 286: the column of a grid field, and the distribution of a cell of card file 5 on a line
// (document code 338, or 336 for a change line).
VELTA_PROCEDURE(TestTervaneRoutines, f_SumCellColumn_, int32_t(const char* field, uint8_t isChange));
VELTA_PROCEDURE(TestTervaneRoutines, f_EditCellDistribution_,
                int(uint8_t isChange, int64_t line, int32_t column, uint8_t readOnly));
VELTA_PROCEDURE(TestTervaneRoutines, f_TakeOverLevelSums_, int());
VELTA_PROCEDURE(TestTervaneRoutines, f_MonthsMatchYear_, uint8_t(const estimates::TotalledRow* rows, int32_t count));
// The posting of the rows of the document in the buffers: 1 the change certificate, 0 the estimate;
// all rows or those of the detail filter. One row is the detail grid's working row of that
// permanent row, with its posting state.
VELTA_PROCEDURE(TestTervaneRoutines, f_PostRows_, int(uint8_t change, uint8_t all));
VELTA_PROCEDURE(TestTervaneRoutines, f_RecallRows_, int(uint8_t change, uint8_t all));
VELTA_PROCEDURE(TestTervaneRoutines, f_PostRow_, int(uint8_t change, uint8_t state, int64_t row));
// The organisation of a posted row of the document: 1 the change certificate, 0 the estimate.
VELTA_PROCEDURE(TestTervaneRoutines, f_FindPostedOrg_, int32_t(uint8_t change, int32_t document, int32_t topLevel));
// The style of the estimate grid's current row, the estimate, as the list's row-style event sets it.
VELTA_PROCEDURE(TestTervaneRoutines, f_StylePostedRow_, int(uint32_t grid, int32_t estimate, int32_t topLevel));
// The expenditure window run with its list procedure (its end code); the foreign-rows check of an
// estimate and the module's environment link count after it.
VELTA_PROCEDURE(TestTervaneRoutines, f_RunExpenditureList_, int());
VELTA_PROCEDURE(TestTervaneRoutines, f_CheckForeignRows_, int(int32_t estimate));
VELTA_PROCEDURE(TestTervaneRoutines, f_EnvLinkCount_, uint16_t());
VELTA_PROCEDURE(TestTervaneRoutines, f_RunEstimatesList_, int());
// The estimates window's rules: the list mode and may-edit flag (mode + 256 when the user may edit),
// the working period, the menu's items of a state.
VELTA_PROCEDURE(TestTervaneRoutines, f_ListAccess_, int(uint8_t central, uint8_t topLevel, uint8_t savedMode));
VELTA_PROCEDURE(TestTervaneRoutines, f_PeriodOf_, estimates::WorkingPeriod(int16_t year, int16_t month));
VELTA_PROCEDURE(TestTervaneRoutines, f_UpdateListMenu_, void(const estimates::ListMenuState* state));
// The change-detail window's information or total field of the name; null when there is none.
VELTA_PROCEDURE(TestTervaneRoutines, f_ChangeColumnField_, const MeroFD*(const char* name));
// The exports' parameter form in change mode (1) or estimate mode (0); its end code.
VELTA_PROCEDURE(TestTervaneRoutines, f_RunImportParameterForm_, int(uint8_t changes));
// The estimate export with a parameter form that answers `formAnswer` (60417 confirms); the export's
// parameters, and the two consistency checks.
VELTA_PROCEDURE(TestTervaneRoutines, f_ExportEstimates_, int(int32_t formAnswer));
VELTA_PROCEDURE(TestTervaneRoutines, f_ExportParameters_, estimates::ExportParameters*());
// The change export with a parameter form that marks the certificates `first`..`last` (none when
// `first` is 0), keeps them on the server and answers `formAnswer`.
VELTA_PROCEDURE(TestTervaneRoutines, f_ExportChanges_, int(int32_t formAnswer, int32_t first, int32_t last));
VELTA_PROCEDURE(TestTervaneRoutines, f_CheckMonthlyAgainstAnnual_, int());
VELTA_PROCEDURE(TestTervaneRoutines, f_CheckUpperLevelSums_, int());

}  // namespace velta::decl::test_tervane_routines
