// Procedures of the host's analytics module NORGAI: a document's distribution over analytic cards,
// between the stored FinAnl rows and the editor's working table TFinAnl.
#pragma once

#include <cstdint>

#include "velta/abi/proc.h"

namespace velta::decl::norgai {

// TFinAnl := the FinAnl rows of the document; non-zero on success.
VELTA_PROCEDURE(NORGAI, f_LoadFinAnl_, uint8_t(int16_t docKind, int32_t document, int32_t reserved));
// The FinAnl rows of the document := the rows of TFinAnl; non-zero on success.
VELTA_PROCEDURE(NORGAI, f_SaveFinAnl_, uint8_t(int16_t docKind, int32_t document, int32_t reserved));

// Which payment document the editor opens: its document code and journal, the rest 0.
#pragma pack(push, 1)
struct BnkDocOpenRequest {
    int16_t docCode;
    int16_t journal;
    uint8_t reserved[30];
};
#pragma pack(pop)
static_assert(sizeof(BnkDocOpenRequest) == 34);

// The payment document's editor: mode 0 just created, 1 editable, 2 view only; it saves what the
// user saved. Non-zero when the editor ran.
VELTA_PROCEDURE(NORGAI, f_LoadBankDoc_, int(int32_t payment, int mode, BnkDocOpenRequest* request));
// With 1 the next editor run treats its document as not saved yet.
VELTA_PROCEDURE(NORGAI, f_SetBnkDocNeedSave_, int(int needSave));

}  // namespace velta::decl::norgai
