// The register days of the registers page: adding and editing one through the dialog
// "FIN\wRubDNew", its checks, renumbering those that follow it, and deleting an empty one.
#pragma once

#include <cstdint>

namespace velta::ardelin {

// The number a new register of the RubD2 buffer's accounting object and year gets: one above the
// year's highest, within the accounting object or, with sRubCrossNum, within the site's.
int32_t NextRegisterNumber();
// Adds (isNew) a register of the task state's accounting object and working year, or edits the
// current row of RubD2 under its record lock. True when a row was written.
bool EditRegisterDay(bool isNew);
// 1 when the dialog's date and number are refused (after the message): another register's, or a
// date outside the working year.
int ValidateRegisterDay();
// Numbers the registers after the current row of RubD2 on from its number, in their order.
bool RenumberRegistersAfter();
// Deletes the current row of RubD2 when it holds no legal commitment, the user agrees and its
// record lock is had. True when deleted.
bool DeleteRegisterDay();
// A register command or grid event of the registers page on the current row of RubD2: add (338,
// 60468) with the right to insert, delete (322, 60467) with the right to delete, edit (318),
// renumber (14). True when it was one of them.
bool RegisterDayCommand(int event);

}  // namespace velta::ardelin
