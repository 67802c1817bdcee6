// The network's small dictionaries: the fixed regions, and treasuries and executors as their
// imports write them, and the look-ups the organisation form makes by code and by record.
#pragma once

#include <cstdint>

namespace velta::network {

// Rewrites the fixed regions: a changed name gets its fixed one back, rows beyond them remain.
void FillRegions();

// One imported treasury (department UDK, division VDK) as of the import date. A renamed treasury
// is archived first, closing on the day before the import date, so every rename stays on record.
// False when a write failed.
bool ImportTreasury(uint8_t udk, uint8_t vdk, const char* name, uint16_t importDate);
// One imported executor: its code is the record number and, as "%04u", its code text. False when
// the write failed.
bool ImportExecutor(int32_t code, const char* name);

// The KDB codes anew from the sources of financing, replaced in one transaction so no reader sees
// the table empty; without any code from TUVELO the table is kept. False when it was kept.
bool RefreshKdbCodes();

// A code and name found for a typed code or a record number.
struct CodeName {
    int32_t record = 0;
    char code[64] = {};
    char name[1024] = {};
};
// The region of a typed two-digit code (leading blanks ignored); false when none has it.
bool RegionByCode(char* typed, CodeName& found);
// The treasury of a typed code (leading blanks ignored); false when none has it.
bool TreasuryByCode(char* typed, CodeName& found);
// The region or treasury of a record number; false when none has it (the form refuses it).
bool RegionByRecord(int32_t record, CodeName& found);
bool TreasuryByRecord(int32_t record, CodeName& found);

}  // namespace velta::network
