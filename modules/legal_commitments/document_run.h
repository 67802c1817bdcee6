// One editor run of a legal commitment: the request its procedure fills, the state that the run,
// the document callback and the form share, and the run itself under the document service.
#pragma once

#include <cstddef>
#include <cstdint>

#include "obligation_cargo.h"
#include "velta/abi/fd.h"

namespace velta::savrel {

enum UobMode : uint8_t { kUobEdit = 0, kUobNew = 1, kUobCopy = 2 };

#pragma pack(push, 1)
struct UobRequest {
    uint8_t mode;       // UobMode
    uint16_t docCode;   // always 35
    int32_t record;     // RubRec_Rcd to edit or copy; a new one's number once the run made it
    void* grid;         // the caller's data-source list (KAVUNE DsrxList), or null
    MeroFD* key;        // receives the current commitment's RubRec_Rcd, or null
    MeroFD* secondKey;  // with key, positions the caller's list on the saved commitment, or null
};
#pragma pack(pop)
static_assert(offsetof(UobRequest, record) == 3 && offsetof(UobRequest, grid) == 7);

// What the run keeps beside the commitment editor's own state (g_editor).
struct DocumentRun {
    UobRequest request;
    const void* callerState;  // the caller's 86-byte module state block
    int32_t docId;            // the commitment of this run
    uint8_t isCopy;
    uint8_t newDayOnCopy;    // the copy takes a new register day
    uint8_t postChanged;     // the postings editor answered 2
    uint8_t editorOpen;      // one editor at a time
    int32_t editable;        // the run's answer: the commitment could be changed
    uint8_t accessEdit;      // the user's rights allow the change
    uint32_t kekvComboMode;  // read by the KEKV combo of the line dialog
    int16_t cardFile;        // the organisation's analytic card file, 0 for none
    int32_t dayNumber;       // sRubD_Nmr: the register day of the document
    uint16_t dayDate;        // sRubD_Date
    int saved;               // the document service's saved cell
};

extern DocumentRun g_run;
// The settings of obligation documents as the run loaded them.
extern obligations::ObligationCargo g_cargo;

// Runs the editor for the request; the answer is whether the commitment was editable (or saved)
// when the editor closed: 0 also when it was not found or the call was refused.
int32_t RunUobDocument(const UobRequest* request, const void* callerState);

int32_t f_FinUob_InsDoc_(void* state, void* grid, MeroFD* key, MeroFD* secondKey);
int32_t f_FinUob_EditDoc_(int32_t record, void* state, void* grid, MeroFD* key, MeroFD* secondKey);
int32_t f_FinUob_CopyDoc_(int32_t record, void* state, void* grid, MeroFD* key, MeroFD* secondKey, uint8_t newDay);

}  // namespace velta::savrel
