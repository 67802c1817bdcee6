// The postings of a financial obligation: PELDOR's typical-operation editor for the current
// obligation, with the fields its posting templates read (the dictionary _FNO_PRFD).
#pragma once

#include <cstdint>
#include <vector>

#include "velta/abi/fd.h"

namespace velta::brasko {

// Opens the editor for the obligation in the record buffer when it is stored; refresh 1 when the
// save has the editor bring the postings up to date.
void EditRfoPostings(uint8_t refresh);
// The form's postings command: the document's postings are loaded for the editor first.
void RfoPostingsCommand();

// When the document closes, the postings prepared for it are dropped.
void DropPreparedPostings();

// The entries of the dictionary _FNO_PRFD: the fields of "pRubFin" and the organisation's accounts.
std::vector<FdHead*> PostingFieldEntries();

}  // namespace velta::brasko
