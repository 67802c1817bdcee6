// MALTORN's numbering of a document form over BRISEL's number registers (NmrReg): the handle is the table's
// register (0 for a kind not numbered). The numbering of the form that runs holds the document's fields of
// the number's record, the number and the date: when the form ends unsaved, a new document's number goes
// back to its register; when it ends saved, the register keeps the number the document took. Its duplicate
// test asks the register whether another document holds the number. The form's events pass through untouched.
#pragma once

namespace velta::host {

class Host;

void RegisterFormNumbering(Host& host);

}  // namespace velta::host
