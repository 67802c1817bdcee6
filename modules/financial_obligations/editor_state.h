// The state of one obligation editor run, shared by the run, the document callback, the form and
// its pages. One run at a time.
#pragma once

#include <cstddef>
#include <cstdint>

#include "velta/abi/fd.h"

namespace velta::brasko {

enum RfoMode : uint8_t { kRfoEdit = 0, kRfoNew = 1, kRfoCopy = 2 };

#pragma pack(push, 1)
struct RfoRequestBlock {
    uint8_t mode;          // RfoMode; a copy turns into new during the load phase
    int32_t recordId;      // RubFin_Rcd to open, 0 for a new obligation
    uint8_t runFlags;      // always 1
    int32_t counterparty;  // at load
    int32_t account;       // at load
    uint8_t savedHeader;
    int32_t openMark;
};
#pragma pack(pop)
static_assert(sizeof(RfoRequestBlock) == 19 && offsetof(RfoRequestBlock, recordId) == 1 &&
              offsetof(RfoRequestBlock, runFlags) == 5 && offsetof(RfoRequestBlock, savedHeader) == 14 &&
              offsetof(RfoRequestBlock, openMark) == 15);

struct EditorState {
    RfoRequestBlock request;
    int32_t editable;         // 1 new or copy, else the caller's mode (0 view, 1 edit)
    TableDescr* callerData;   // the caller's data set, or null
    uint8_t modified;         // changed in the form since loading
    uint8_t anlReload;        // RfoAnlReload: the analytics page shows its cards anew
    uint8_t postingsChanged;  // the postings editor answered 2 in this run
    uint8_t editorOpen;       // f_RubFinEdtDoc_ is running
    int32_t defaultCounterparty;
    uint8_t copyPending;
    int32_t copySource;
    uint8_t analyticsType;      // sRubNstRdAnlL, the insert's analytics-type choice
    int16_t analyticsCardMode;  // the organisation keeps analytic cards
    int saved;                  // the document service's saved cell
    int32_t savedRcd;           // RubFin_Rcd of the obligation the run saved last, 0 for none
    uint8_t postingsFromForm;   // the form's postings editor is open
    uint8_t editPosted;         // RfoEditPosted: the user allowed editing a posted or closed obligation
};

extern EditorState g_editor;

}  // namespace velta::brasko
