// The closing of the commitment form: what its opening took is given back.
#pragma once

namespace velta::savrel {

// The card editor, tmKEKV's row filter, the obligations list and its grid go; the attachments go
// unless the commitment changed, for the save that follows stores them (the next opening releases
// them then).
void CloseUobForm();

}  // namespace velta::savrel
