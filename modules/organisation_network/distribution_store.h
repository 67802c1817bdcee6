// The distribution header kept in the module's buffer: stored, deleted with its rows, found by its
// number, tested for a duplicate number and for being paid.
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"

namespace velta::network {

// The header buffer's field of that name.
MeroFD* DistrField(const char* name);

// Set before the header form runs; read by the save and the form.
enum class DistrMode : uint8_t { kNew, kEdit };
extern DistrMode g_distrMode;

// Stores the buffer's header: a new one in state 0 under the own net code with its record number,
// an edited one over its row; 1. A number another header of the net code and date has meanwhile is
// refused with "Уже существует!", a failed statement with its own error, a transaction or record number
// that fails with "Изменения не сохранены."; 0 then.
int KshDistrSave();
// Only the buffer's estimate link, over the header's row: the rest of the stored header (its state
// above all) may have changed under another station's lock since the grid read it.
bool StoreDistrEstimate();
// Deletes the rows, then the header; non-zero when both statements ran. A distribution with a row paid
// or posted stays, and the user is told why.
int KshDistrDelete(int32_t distribution);
// The header of the own net code with that number in the year of the date; 0 when none.
int32_t KshDistrFindByNumber(int32_t number, uint16_t date);
// Reads the header into the buffer; false when it is gone.
bool LoadDistribution(int32_t distribution);
// 1 when another header of the buffer's net code and date has the same number read as a decimal.
uint8_t TestDupNumberKSHDISTR();
// "Уже существует!" under "Внимание!".
void ShowDuplicateDistrNumber();
// 1 when every row of the buffer's header with a non-zero sum has a bank flow document.
int DistrPaid();
// The audit record of the buffer's header, "number от date", for the document type.
void WriteDistrAudit(int action, int documentType);

}  // namespace velta::network
