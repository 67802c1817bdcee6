// "_FLOW_P1" and "_ACCPLFN" first; "_FLW_REP", "_FLW_RP7", "_FLOW_P7" and "_PRF_FUN" once the
// user-field sets are made, then "_FLOW_P9", whose tax-payment fields the posting fill clears. "_ACCPLFN" is the
// settlement-account binding the obligation modules share. "_FLW_REP" also carries the register
// window's filter variables, which the grid definition and the reports read by name.
#include "dictionaries.h"

#include "profile_procedures.h"
#include "register_window.h"
#include "report_fields.h"
#include "script_bindings/tables.h"
#include "velta/dictionaries.h"

namespace velta::dobrant {
namespace {

namespace bindings = brasko::bindings;
using rt::Dictionary;

Dictionary g_flowP1("_FLOW_P1", DataFieldEntries("_FLOW_P1"));
Dictionary g_accPlFn("_ACCPLFN", bindings::DictionaryEntries(bindings::SettlementAccountBindings()));
std::vector<FdHead*> ReportEntries() {
    std::vector<FdHead*> entries = DataFieldEntries("_FLW_REP");
    const std::vector<FdHead*> filter = RegisterFilterEntries();
    entries.insert(entries.end(), filter.begin(), filter.end());
    return entries;
}

Dictionary g_flwRep("_FLW_REP", ReportEntries());
Dictionary g_flwRp7("_FLW_RP7", DataFieldEntries("_FLW_RP7"));
Dictionary g_flowP7("_FLOW_P7", DataFieldEntries("_FLOW_P7"));
Dictionary g_prfFun("_PRF_FUN", ProfileProcedureEntries());
Dictionary g_flowP9("_FLOW_P9", DataFieldEntries("_FLOW_P9"));

}  // namespace

PIC* const g_firstDictionaries[] = {g_flowP1.Chain(), g_accPlFn.Chain(), nullptr};
PIC* const g_laterDictionaries[] = {g_flwRep.Chain(), g_flwRp7.Chain(), g_flowP7.Chain(),
                                    g_prfFun.Chain(), g_flowP9.Chain(), nullptr};

}  // namespace velta::dobrant
