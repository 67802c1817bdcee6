// The user fields of an obligation (BRISEL's data set "RubFin"): read with the document, saved
// with it; the form's user-field page edits them (obligations::UserFieldsPageProc).
#pragma once

namespace velta::brasko {

// At the load: a new obligation starts without values; another (a copy too) reads those of the
// obligation in the record buffer.
void LoadRfoUserFields();
// At the save: the values are written for the obligation saved.
void SaveRfoUserFields();

}  // namespace velta::brasko
