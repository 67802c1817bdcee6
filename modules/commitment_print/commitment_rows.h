// What the jobs put into the report variables from one legal commitment (RubRec's record buffer).
#pragma once

#include <cstdint>

#include "rub_variables.h"
#include "velta/abi/fd.h"

namespace velta::ardelin_p {

// Job 0's row: document, counterparty, terms, the sum as income or recall, and PRN_KEKVRZ, the
// commitment's KEKV lines as "number code=sum " parts while they fit.
void FillRubRecRow();
// The texts jobs 1 and 3 share: the document number into `number`, counterparty, subject, other
// terms, date, the purchase flag PRN_PRZPK and the counterparty's code and full name.
void FillCommitmentTexts(report_print::RubVar number);
// The KEKV code of a KEKV record into a text field.
void ReadKekvCode(int32_t kekv, MeroFD* code);

}  // namespace velta::ardelin_p
