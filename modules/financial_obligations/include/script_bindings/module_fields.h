// The module fields through which the bindings carry converted arguments and answers to the
// script. They are module-wide: a value answered through one is valid until the next binding
// that uses the same field.
#pragma once

#include <vector>

#include "velta/abi/fd.h"

namespace velta::brasko::bindings {

// "I8Fld1" and "I8Fld2": the first and second argument turned into a 64-bit integer.
extern MeroFD g_wideFirst;
extern MeroFD g_wideSecond;
// The 64-bit answers: analytic cards, account analytics, money-flow cards, financial-table
// analytics, the contract's analytics ("I8Ret" three times, "FTBL_A_I8Ret", "pRet").
extern MeroFD g_cardResult;
extern MeroFD g_accountResult;
extern MeroFD g_flowResult;
extern MeroFD g_tableResult;
extern MeroFD g_contractResult;
// `stSUMTAXD` and `stDOCVALCUR`: the numbers a callee writes for the script.
extern MeroFD g_taxSum;
extern MeroFD g_documentRate;
// `stITEM`, `stPTNNM`, `stDOCVAL`, `stDOCNOTE`: the texts a callee writes for the script.
extern MeroFD g_item;
extern MeroFD g_partnerName;
extern MeroFD g_documentCurrency;
extern MeroFD g_documentNote;
// "gCur" and "gSm": the posting entry's currency value and sum.
extern MeroFD g_entryCurrency;
extern MeroFD g_entrySum;

MeroFD* WideField(int index);
// Empties the field a callee fills before the call; `stITEM` keeps the previous item.
void PrepareAnswerField(MeroFD* field);

// The data fields "_FIN_ENT" and "_FLOW_P5" carry.
std::vector<FdHead*> FinancingFields();
std::vector<FdHead*> MoneyFlowFields();

}  // namespace velta::brasko::bindings
