// The journal's field dictionaries for the script and report language: "_JRN_SQL" (parameters of
// the journal statements and related queries), "_JRN_ACN" (fields of the settlement lines and
// journals, with the journal table JrnCnt) and "_JRN_PAY" (report fields), in chain order.
#pragma once

#include "velta/abi/fd.h"

namespace velta::brasko {

PIC* JournalSqlDictionary();
PIC* JournalAcnDictionary();
PIC* JournalPayDictionary();

}  // namespace velta::brasko
