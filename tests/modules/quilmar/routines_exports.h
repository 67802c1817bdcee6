// The procedures of the test module TestQuilmarRoutines: the budget module's routines callable by
// name, on the module's own state.
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"
#include "velta/abi/proc.h"

namespace velta::decl::test_quilmar_routines {

// The module field of that position (TypImp_Cd, TypImp_Nm, BdjP_Imp, BdjP_Bmrk); null past them.
VELTA_PROCEDURE(TestQuilmarRoutines, f_ModuleField_, MeroFD*(int32_t index));
// The wrappers of the grid record sets and of the wait indicator; a creation answers 1 when created.
VELTA_PROCEDURE(TestQuilmarRoutines, f_DsrCreate_,
                int32_t(void* recordSet, int32_t argument3, int32_t argument4, int32_t argument5, int32_t argument6,
                        uint8_t argument7, int32_t argument8));
VELTA_PROCEDURE(TestQuilmarRoutines, f_DsrDestroy_, int32_t(void* recordSet));
VELTA_PROCEDURE(TestQuilmarRoutines, f_StartCoffee_, int32_t(const char* text));
VELTA_PROCEDURE(TestQuilmarRoutines, f_FinishCoffee_, int32_t());
// The menu wrapper of that kind (0 visible, 1 enable, 2 check) with the item's flag.
VELTA_PROCEDURE(TestQuilmarRoutines, f_MenuItem_, int32_t(int32_t kind, int32_t menu, int32_t item, int32_t flag));
// A BdjParam row of that amount inserted, and its amount read back by bookmark through the table
// service and through a statement that selects it by the amount as a parameter; 1 when both ran.
VELTA_PROCEDURE(TestQuilmarRoutines, f_AmountRoundTrip_,
                int32_t(int64_t amount, int64_t* viaTable, int64_t* viaStatement));

// The import layout of that position in the order start-up links them; null past them. Clearing
// empties its data fields.
VELTA_PROCEDURE(TestQuilmarRoutines, f_ImportLayout_, PIC*(int32_t index));
VELTA_PROCEDURE(TestQuilmarRoutines, f_ClearImportLayout_, int32_t(PIC* layout));

// The budget importers' record loop of that kind (0 planned sums, 1 legal, 2 financial obligations)
// as the import hook of the estimates: each record read writes one protocol line of what its layout
// holds and counts as written.
VELTA_PROCEDURE(TestQuilmarRoutines, f_SetRecordLoop_, int32_t(int32_t kind));
VELTA_PROCEDURE(TestQuilmarRoutines, _Import_Smt_, int32_t(void* script, int32_t* count, uint8_t mode));
// The reference statements' run-time parts: the saved used-analytics option, the access check, and a
// level's rows as the query worker reads them (limited when the user has access objects of the
// opening's type), one "pTyp pRcd pOwn pCd|pNm" line each; the row count, -1 when the query failed.
VELTA_PROCEDURE(TestQuilmarRoutines, f_UsedAnalyticsOnly_, int32_t());
VELTA_PROCEDURE(TestQuilmarRoutines, f_HasAccessObjects_, int32_t(int32_t accessType, uint16_t kind));
VELTA_PROCEDURE(TestQuilmarRoutines, f_LevelRows_,
                int32_t(uint16_t kind, uint32_t structure, int32_t viewMode, char* rows, uint32_t size));

// A budget tree of one level holding element 7 (code "7", name "Seven"): its current code and name
// with the root opened (1) or not (0), written into text fields of 60 characters.
VELTA_PROCEDURE(TestQuilmarRoutines, f_CurrentCdNm_, int32_t(int32_t open, char* code, char* name));

}  // namespace velta::decl::test_quilmar_routines
