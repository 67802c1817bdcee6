// Saving the obligation being edited without leaving its editor, for the commands that work on the
// stored obligation (its payments, its postings).
#pragma once

namespace velta::brasko {

// True when the document service saved the obligation and it may be posted or printed; the
// obligation's changes then count as saved.
bool SaveRfoNow();
// True when the obligation in the record buffer is stored: an edited one, or a new or copied one
// this run has saved already, so that a later save updates it.
bool RfoStored();

}  // namespace velta::brasko
