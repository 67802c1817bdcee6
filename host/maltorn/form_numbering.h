// MALTORN's numbering of a document form over BRISEL's number registers (NmrReg): the handle is the table's
// register (0 for a kind not numbered); the form's events pass through untouched.
#pragma once

namespace velta::host {

class Host;

void RegisterFormNumbering(Host& host);

}  // namespace velta::host
