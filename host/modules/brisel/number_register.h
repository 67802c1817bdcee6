// BRISEL's number registers: one NmrReg row per numbered document table with the last number it
// proposed, and in NmrNum each number it gave, under a record of its own, in use or given back. A
// number given back is the register's next proposal, the smallest first. A table without an NmrReg
// row is a kind that is not numbered. MALTORN's numbering of a form hands out the register's record
// as the numbering handle. Every write joins the caller's transaction when one is open.
#pragma once

#include <cstdint>

namespace velta::host {

class Host;

void RegisterNumberRegisters(Host& host);

// The rest below throw storage::StorageError when the store refuses.

// The number of the record goes back to its register; false when no number in use has the record.
bool GiveBackNumber(int64_t record);
// The number the document kept under the record, which may differ from the one proposed.
void KeepNumber(int64_t record, int64_t number);
// Whether a number in use of the register other than the record `own` is that number.
bool NumberInUse(uint16_t registerRecord, int64_t number, int64_t own);

// A number text as the documents compare numbers: its leading decimal digits, 0 without any.
int64_t NumberValue(const char* text);

}  // namespace velta::host
