/*
 * Routes the estimates window's commands to the units that do the work, and prepares report fields
 * and row styles. The 1 from RunListCommand only says that the command was known, not that its
 * work succeeded.
 */
#include "list_commands.h"

#include "checks_monthly.h"
#include "checks_upper_level.h"
#include "estimate_tables.h"
#include "export_changes.h"
#include "export_estimates.h"
#include "import_parameters_form.h"
#include "list_blocks.h"
#include "posted_rows.h"
#include "text_import.h"
#include "velta/abi/procs/kavune.h"
#include "velta/abi/procs/maltorn_boxes.h"
#include "velta/controls.h"
#include "velta/fields.h"
#include "velta/proc.h"

namespace velta::estimates {

namespace {

constexpr int kPostedStyle = 516;

enum Command : int {
    kTextImport = 279,
    kEstimateExport = 1400,
    kChangeExport = 1600,
    kUpperLevelCheck = 11,
    kAnnualCheck = 16,
};

void ImportIntoCurrentEstimate() {
    // The import runs only with the focus on the estimate grid and a header that could be read
    // again; otherwise nothing happens, yet the command still counts as consumed.
    if (rt::XCurGrid() != kEstimateGrid || ReloadCurrentEstimate() == 0) return;
    ImportTextRows();
}

}  // namespace

int RunListCommand(int command) {
    switch (command) {
        case kTextImport:
            ImportIntoCurrentEstimate();
            return 1;
        case kEstimateExport:
            ExportEstimates(RunImportParameterForm);
            return 1;
        case kChangeExport:
            ExportChanges(RunImportParameterForm);
            return 1;
        case kUpperLevelCheck:
            CheckUpperLevelSums();
            return 1;
        case kAnnualCheck:
            CheckMonthlyAgainstAnnual();
            return 1;
        default:
            return 0;
    }
}

int PrepareCertificateReport() {
    static rt::Proxy<decl::kavune::s_FRCargo_SetFields_> s_FRCargo_SetFields_;
    if (RunImportParameterForm(true) != kEventOk) return 0;
    // Four slots for three names, so at least one null stays behind the last field. Fields not
    // found leave no gap: if only the second is missing, slots 0 and 1 are filled and 2 and 3 stay
    // null.
    MeroFD* fields[4] = {};
    size_t count = 0;
    for (const char* name : {"KshImp_NewNR", "KshImp_NewNmr", "KshImp_NewDt"})
        if (MeroFD* field = rt::AsDataField(rt::XEnvFindFD(name))) fields[count++] = field;
    s_FRCargo_SetFields_(fields);
    return 1;
}

void StylePostedRow(uint32_t grid, int32_t topLevel) {
    static rt::Proxy<decl::kavune::s_SetRecordStyle_> s_SetRecordStyle_;
    // A certificate must first be loaded, as its list has a buffer of its own; if that fails, the
    // row gets style 0. The estimate list runs over the table itself, so g_tervane is used as it
    // stands.
    const bool posted = grid == kChangeGrid
                            ? ReloadCurrentChange() != 0 && FindPostedChangeOrg(g_kshChanges.rcd, topLevel) != 0
                            : FindPostedEstimateOrg(g_tervane.rcd, topLevel) != 0;
    s_SetRecordStyle_(0, grid, posted ? kPostedStyle : 0);
}

}  // namespace velta::estimates
