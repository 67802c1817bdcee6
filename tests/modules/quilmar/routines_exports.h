// The procedures of the test module TestQuilmarRoutines: the budget module's routines callable by
// name, on the module's own state.
#pragma once

#include <cstddef>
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

// A model with a plan, a fact, an opening-balance and a later plan column and a cell in each plan
// column: the kinds of the first three and of the id past the last ("1 2 4 0"), whether each is a plan, fact or balance
// column, and its plan cells walked with CellIter ("date:row=value" each); the cells walked.
VELTA_PROCEDURE(TestQuilmarRoutines, f_CellsAndKinds_, int32_t(char* out, uint32_t size));
// a + b through the value stack, a with 2 decimals and b with 6; the answer into *a.
VELTA_PROCEDURE(TestQuilmarRoutines, f_StackAddInto_, int32_t(int64_t* a, int64_t b));
// The statement names of two checkers opened one after the other, then the count after both closed.
VELTA_PROCEDURE(TestQuilmarRoutines, f_CheckerNames_, int32_t(char* out, uint32_t size));
// Every budget of Bdj marked by its number in set 2911, then the set's numbers read back as
// "n n n"; the number of budgets marked.
VELTA_PROCEDURE(TestQuilmarRoutines, f_MarkAllBudgets_, int32_t(char* out, uint32_t size));
// The card editor handed receivers 5, 6 and 9 at places 2, 0 and 1: its place count, and the number
// of receivers it keeps into *kept.
VELTA_PROCEDURE(TestQuilmarRoutines, f_CardPlaces_, int32_t(int32_t* kept));
// ConvertBdjAccess: 1 when converted or nothing to convert.
VELTA_PROCEDURE(TestQuilmarRoutines, f_ConvertBdjAccess_, int32_t());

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
// level's rows as the level loader reads them (limited when the user has access objects of the
// opening's type), one "pTyp pRcd pOwn pBDK pCd|pNm" line each; the row count, -1 when the loader
// answered false. The loaded level as the tree takes it: one element id a line, in the level's order
// by code (byName 0) or name.
VELTA_PROCEDURE(TestQuilmarRoutines, f_UsedAnalyticsOnly_, int32_t());
VELTA_PROCEDURE(TestQuilmarRoutines, f_HasAccessObjects_, int32_t(int32_t accessType, uint16_t kind));
VELTA_PROCEDURE(TestQuilmarRoutines, f_LevelRows_,
                int32_t(uint16_t kind, uint32_t structure, int32_t viewMode, char* rows, uint32_t size));
VELTA_PROCEDURE(TestQuilmarRoutines, f_BuiltLevel_, int32_t(uint16_t kind, int32_t byName, char* ids, uint32_t size));

// A budget tree of one level holding element 7 (code "7", name "Seven"): its current code and name
// with the root opened (1) or not (0), written into text fields of 60 characters.
VELTA_PROCEDURE(TestQuilmarRoutines, f_CurrentCdNm_, int32_t(int32_t open, char* code, char* name));
// A date record's four numbers.
struct DateParts {
    uint16_t day = 0;
    uint16_t month = 0;
    uint16_t year = 0;
    uint16_t number = 0;
};
VELTA_PROCEDURE(TestQuilmarRoutines, f_DateFromNum_, int32_t(uint32_t number, DateParts* out));
VELTA_PROCEDURE(TestQuilmarRoutines, f_DateFromDMY_, int32_t(int32_t day, int32_t month, int32_t year, DateParts* out));
// The record of the day number moved by the step (0 days, 1 months, 2 years, 3 weeks with the flag).
VELTA_PROCEDURE(TestQuilmarRoutines, f_DateStep_,
                int32_t(uint16_t number, int32_t step, int32_t count, uint8_t flag, DateParts* out));
VELTA_PROCEDURE(TestQuilmarRoutines, f_WeekOfYear_, int32_t(uint16_t number));
// The record's long format (kind 0) or month-column caption (kind 1) with the name form 0.
VELTA_PROCEDURE(TestQuilmarRoutines, f_DateText_, int32_t(uint16_t number, int32_t kind, char* text, size_t size));

// The run-time extras.
VELTA_PROCEDURE(TestQuilmarRoutines, f_SetFieldScale_, MeroFD*(MeroFD* field, int32_t decimals));
// The column list into the text and the statement's result fields into `bound`; answers their count.
VELTA_PROCEDURE(TestQuilmarRoutines, f_CopyPicFields_,
                int32_t(TableDescr* base, char* text, size_t size, MeroFD** bound, size_t boundSize));
VELTA_PROCEDURE(TestQuilmarRoutines, f_WaitMsgStart_, int32_t(const char* text));
VELTA_PROCEDURE(TestQuilmarRoutines, f_MessBoxFmt_, int32_t(const char* caption, const char* argument));
// BdjParam rows of the sums through a work base of its shape into the table (the work base left
// closed when `open` is 0); 1 when the load answered true.
VELTA_PROCEDURE(TestQuilmarRoutines, f_BulkLoadSums_, int32_t(const int64_t* sums, int32_t count, int32_t open));
// One row of the sum into a target of BdjParam's fields under another table's name.
VELTA_PROCEDURE(TestQuilmarRoutines, f_BulkLoadInto_, int32_t(const char* table, int64_t sum));
// A grid list read anew after a record change (kind 0) or after everything changed (kind 1).
VELTA_PROCEDURE(TestQuilmarRoutines, f_DsrxRefresh_, int32_t(int32_t kind));

// The shared helpers: the numbers joined into the text (their count answered), a code cleared in
// place, and BdjParam's buffer after a scope that changed its sum under a guard of the table (with
// `guarded` 0 a guard without a base); answers the sum then.
VELTA_PROCEDURE(TestQuilmarRoutines, f_JoinNumbers_,
                int32_t(const uint32_t* numbers, int32_t count, char* text, size_t size));
VELTA_PROCEDURE(TestQuilmarRoutines, f_ZeroCodeClear_, int32_t(char* text));
VELTA_PROCEDURE(TestQuilmarRoutines, f_GuardedSum_, int64_t(int32_t guarded));
// Cursor options 16 and 27 set twice each on BdjParam, option 16 on a table that is not open, then the
// first and last day of the date's month: the seven answers in that order.
VELTA_PROCEDURE(TestQuilmarRoutines, f_CursorOptionsAndMonth_, int32_t(uint16_t date, int32_t* answers));
// The postings view (budget 700, currency code "UAHX") and the filter view over a report engine: their
// forms, the code's name and kept text, the budget, and whether the postings and engine are the caller's.
VELTA_PROCEDURE(TestQuilmarRoutines, f_SmallWindows_, int32_t(char* out, uint32_t size));

// The window operations of a closing form (TST\\wCloseQuery): at its opening the form answers its
// close with `allowed` and puts its window handle into handles[0]; its command 317 allows the close.
// handles[1] is the frame's handle after the form ended. Answers the form's end code.
VELTA_PROCEDURE(TestQuilmarRoutines, f_RunClosingForm_, int32_t(int32_t allowed, uintptr_t* handles));

}  // namespace velta::decl::test_quilmar_routines
