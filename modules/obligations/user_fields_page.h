// The user-field page of an obligation editor's form (page 0x2000005): BRISEL's editor of the user
// fields of the document's table.
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"
#include "velta/forms.h"

namespace velta::obligations {

// The editor's turn at the event while its page is shown and the table has user fields (1 when it
// consumed the event); 60500 shows the page and links the editor, or hides the page when the table
// has none; 60501 unlinks the editor.
int UserFieldsPageProc(MeroBFrame* form, TableDescr* table, int event, intptr_t argument);

}  // namespace velta::obligations
