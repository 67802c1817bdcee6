// HOLVEN's access rights, as far as modules rely on them: a group's access rows in UserOuDoc, for
// the user or a role of the user (UserToRole); an object's rights are none until a test sets them.
// A record reached under a business process (a site's data) is open as a group of that kind is.
#pragma once

namespace velta::host {

class Host;

void RegisterGroupAccess(Host& host);

}  // namespace velta::host
