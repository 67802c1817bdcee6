// Unlike the generic start-up, the budget module registers nothing with the module linker, raises no
// link count and opens its bases through the kernel without examining the answers: its arena takes
// the place of an export registration and `_DornMain` alone links the module.
#include "module_frame.h"

#include <iterator>

#include "budget_tables.h"
#include "dictionaries.h"
#include "obligation_tables.h"
#include "velta/dictionaries.h"
#include "velta/exit_checks.h"
#include "velta/module.h"
#include "velta/procs/maltorn.h"
#include "velta/values.h"
#include "visa_tables.h"

namespace velta::budget {

namespace {

// Opened at their first use, in this order. The visa tables are read by statements alone, so only
// their opening here makes them exist before the first check of a plan edit.
TableDescr* const g_delayedBases[] = {
    &g_bdjTable,         &g_bdjStrTable,        &g_bdjStrRcvTable,   &g_bdjStrSchDTable, &g_bdjStrSchKTable,
    &g_bdjStrSchPrTable, &g_bdjParamTable,      &g_bdjAccTable,      &g_bdjAccVdTable,   &g_bdjNstTable,
    &g_bdjPSldTable,     &g_bdjVisaDependTable, &g_bdjVisaMarksTable};
static_assert(std::size(g_delayedBases) == 13);

constexpr int kOpenMode = 2;
enum KernelCommand { kCloseBases = 1, kOpenBases = 2 };

}  // namespace

int QuilmarInit(IMeroModule*) {
    maltorn::s_MM_RegisterCmdFun_(rt::g_moduleRecord.code, QuilmarCmdCallback);
    rt::XStkShortToVal(0);
    rt::XStkShortToText(0);
    rt::InitWindowSystem();
    rt::XLinkPicList(g_importLayouts);
    QuilmarOpenBases(0);
    return 0;
}

void QuilmarTerm() {
    QuilmarCloseBases(0);
    rt::s_SysCheckExitModule();
    rt::XLinkUnregisterModule(rt::g_moduleRecord.code);
}

int QuilmarCmdCallback(int command, int argument) {
    if (command == kCloseBases) QuilmarCloseBases(argument);
    if (command == kOpenBases) QuilmarOpenBases(argument);
    return 0;
}

void QuilmarOpenBases(int argument) {
    for (TableDescr* table : g_delayedBases) maltorn::s_DelayOpenBase_(table, argument);
    maltorn::s_OpenBase_(&obligations::g_prdDocUsrTable, argument, kOpenMode);
}

void QuilmarCloseBases(int argument) {
    for (TableDescr* table : g_delayedBases) maltorn::s_DelayCloseBase_(table, argument);
    maltorn::s_CloseBase_(&obligations::g_prdDocUsrTable, argument);
}

}  // namespace velta::budget
