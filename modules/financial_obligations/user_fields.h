// The user fields of an obligation (BRISEL's data set "RubFin"): read with the document, saved
// with it, and edited on the form's user-field page.
#pragma once

#include <cstdint>

namespace velta::brasko {

// At the load: a new obligation starts without values; another (a copy too) reads those of the
// obligation in the record buffer.
void LoadRfoUserFields();
// At the save: the values are written for the obligation saved.
void SaveRfoUserFields();
// The user-field page: its editor's events while the page is active, and the form's events that
// show the page and link or unlink its editor. 1 when the editor consumed the event.
int UserFieldsPageProc(int event, intptr_t argument);

}  // namespace velta::brasko
