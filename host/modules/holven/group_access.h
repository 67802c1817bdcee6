// HOLVEN's access rights, as far as modules rely on them: a group's access rows in UserOuDoc and the
// access objects in UserOuObj, for the user or a role of the user (user_rights.h). A user without
// rows under a business process holds every right there. A record reached under a business process
// (a site's data) is open as a group of that kind is.
#pragma once

namespace velta::host {

class Host;

void RegisterGroupAccess(Host& host);

}  // namespace velta::host
