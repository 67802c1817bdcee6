// The procedures of the test module TestSettlementsJournal: Brasko's settlements journal and its
// script procedure over a module state of their own, callable by name.
#pragma once

#include <cstdint>

#include "journal_build.h"
#include "journal_fields.h"
#include "velta/proc.h"

namespace velta::decl::test_settlements_journal {

VELTA_PROCEDURE(TestSettlementsJournal, f_BuildJrnCnt_,
                int(const ::velta::brasko::JournalRequest* request, const MeroFD* lower, const MeroFD* upper,
                    int16_t quotationType));
VELTA_PROCEDURE(TestSettlementsJournal, f_FillObrAccPltCnt_,
                int16_t(uint16_t startDate, uint16_t endDate, const char* currency, int16_t quotationType));
// The journal's rows from the first, at most `capacity` into `rows`; how many it holds.
VELTA_PROCEDURE(TestSettlementsJournal, f_JournalRows_, int(::velta::brasko::JournalRow* rows, int capacity));
VELTA_PROCEDURE(TestSettlementsJournal, f_JournalTotals_, ::velta::brasko::JournalTotals*());
// "_JRN_SQL", "_JRN_ACN" and "_JRN_PAY" for 0, 1 and 2.
VELTA_PROCEDURE(TestSettlementsJournal, f_JournalDictionary_, PIC*(int which));

}  // namespace velta::decl::test_settlements_journal
