// Procedures of the host's module BRISEL.
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"
#include "velta/abi/forms.h"
#include "velta/abi/proc.h"

namespace velta::decl::brisel {

// The first accounting period of a kind of accounting (a date; 0 when the host keeps none).
VELTA_PROCEDURE(BRISEL, f_GetFirstPeriodAll_, uint16_t(int kind, int reserved));
// The first day of the first accounting period of the kind still open; 0 when none is known.
VELTA_PROCEDURE(BRISEL, f_FindFirstOpenedPeriodAll_, uint16_t(int kind, int reserved));
// The text ("dd.mm.yyyy - dd.mm.yyyy") of the period, its first and last dates two 16-bit words at
// any address, into text (51 bytes at least); 1.
VELTA_PROCEDURE(BRISEL, f_GetPeriodStr_, int(const void* period, char* text));

// Runs an import layout's script on the current record, which sets the layout's fields.
VELTA_PROCEDURE(BRISEL, YScriptCalculate_, int(void* script, const char* sourceFile, int line));

// The period combo's item procedure (KAVUNE f_cmbAddUsrCombo_) over the caller's first and last
// date: kComboShow and kComboEdited answer 1 when the period is whole (both dates, the first not
// after the last). The addresses are at native width, packed.
#pragma pack(push, 1)
struct PeriodComboBlock {
    uint8_t kind;  // 7
    uint16_t* first;
    uint16_t* last;
    uint32_t reserved[2];
    char* yearText;
};
#pragma pack(pop)
static_assert(sizeof(PeriodComboBlock) == 21 + 3 * (sizeof(void*) - 4));
VELTA_PROCEDURE(BRISEL, b_SelPerSsuProc_,
                int(int message, uint32_t codeControl, uint32_t nameControl, PeriodComboBlock* block));

// Named data sets (the user fields of a table): generated at a module's start-up, destroyed at its
// shut-down. The table may be null when the name alone says which.
VELTA_PROCEDURE(BRISEL, s_UF_GenerateFD_, int(TableDescr* table, const char* name, int reserved));
VELTA_PROCEDURE(BRISEL, s_UF_DestroyFD_, int(TableDescr* table, const char* name));
// Non-zero when a data set of the table's name exists.
VELTA_PROCEDURE(BRISEL, s_UF_Present_, int(TableDescr* table));

// The user fields of a table's records: the data set of the table's name holds the values of one
// record at a time. Read and clear fill it, save writes it for a record number; 1 when done.
VELTA_PROCEDURE(BRISEL, s_UF_ReadDataset_, int(int reserved, TableDescr* table));
VELTA_PROCEDURE(BRISEL, s_UF_ClearDataset_, int(TableDescr* table));
// The user fields of the table's row of that record, read into the named data set.
VELTA_PROCEDURE(BRISEL, s_UF_ReadDatasetAbs_, int(int reserved, TableDescr* table, int32_t record));
VELTA_PROCEDURE(BRISEL, s_UF_SaveDataset_, int(int reserved, TableDescr* table));
VELTA_PROCEDURE(BRISEL, s_UF_SaveDatasetAbs_, int(int reserved, TableDescr* table, int32_t record));
// Ends the data sets' temporary editing block before a read or a save.
VELTA_PROCEDURE(BRISEL, s_UF_TmpDisTmpBlk_, int());
// The editor of the values on a page of a form: linked to the table's data set, the page's grid
// and controls and the command that edits the current value; unlinked when the page goes.
VELTA_PROCEDURE(BRISEL, s_UF_LinkEdit_,
                int(TableDescr* table, MeroBFrame* frame, uint32_t grid, uint32_t first, uint32_t second,
                    uint32_t third, int editCommand, uint32_t fourth));
VELTA_PROCEDURE(BRISEL, s_UF_UnlinkEdit_, int());
// An event of the form while the editor's page is active; non-zero when it was consumed.
VELTA_PROCEDURE(BRISEL, s_UF_ProcEdit_, int(int event, intptr_t argument));

// The item procedure of a period combo (KAVUNE f_cmbAddUsrCombo_), handed over, never called by a
// module. The block names the caller's period date and grouping code (0 months, 10 quarters, 20
// half-years, 30 years) and carries a flags byte; packed, the addresses at native width. The combo
// shows the period of that kind holding the date, offers the periods of the date's year, and a period
// picked or typed makes its first day the date.
enum PeriodGrouping : uint8_t { kMonths = 0, kQuarters = 10, kHalfYears = 20, kYears = 30 };
#pragma pack(push, 1)
struct ExtPeriodComboBlock {
    uint16_t* date;
    uint8_t* grouping;
    uint8_t flags;
};
#pragma pack(pop)
static_assert(sizeof(ExtPeriodComboBlock) == 9 + 2 * (sizeof(void*) - 4));
VELTA_PROCEDURE(BRISEL, f_cmbExtPerProc_,
                int(int message, uint32_t codeControl, uint32_t nameControl, ExtPeriodComboBlock* block));

}  // namespace velta::decl::brisel
