// The bindings written by hand: Brasko's own procedures and those that prepare a request or a
// field before they call.
#pragma once

#include <cstdint>

namespace velta::brasko::bindings {

// EXECSCRIPT (text): runs the script author's statement; answers 1 whatever it answered.
uintptr_t ExecScript(const uintptr_t* cells);
// FILL_OBR_ACCPLTCNT (start, end, currency, quotation type).
uintptr_t FillSettlementsJournal(const uintptr_t* cells);
// FTBL_CREATE (template field, date, code, name, flag, setting): a financial table from a template.
uintptr_t CreateTable(const uintptr_t* cells);
// SPR_ANL_GETDATEBEG and SPR_ANL_GETDATEEND (dictionary name, code): the entry's validity dates.
uintptr_t AnalyticsDateBegin(const uintptr_t* cells);
uintptr_t AnalyticsDateEnd(const uintptr_t* cells);

}  // namespace velta::brasko::bindings
