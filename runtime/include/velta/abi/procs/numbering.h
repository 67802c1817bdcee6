// The host's document numbering as document forms use it: MALTORN's numbering of a form and its
// duplicate test, BRISEL's number register per document kind.
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"
#include "velta/abi/forms.h"
#include "velta/abi/proc.h"

namespace velta::decl::maltorn {

// The numbering of a document form: the handle of the table's number register goes into *handle.
VELTA_PROCEDURE(MALTORN, s_InitNmrBos_,
                int(uint16_t* handle, TableDescr* table, int a3, int a4, MeroFD* registerField, MeroFD* numberField,
                    MeroFD* dateField, uint16_t* date, int a9, uint32_t dateControl, uint32_t numberControl,
                    MeroBFrame* frame, uint8_t isNew, uint16_t* second));
// Offered every event of the form first; non-zero when the numbering consumed it.
VELTA_PROCEDURE(MALTORN, s_ProcDocNmr_, int(int event, intptr_t argument));
// The form's numbering ends; `notSaved` gives back a number the document did not keep.
VELTA_PROCEDURE(MALTORN, s_TermNmrBos_, int(int notSaved));

// Non-zero when the table's number register holds the number for another document.
VELTA_PROCEDURE(MALTORN, s_TestDupNumber_,
                int(uint16_t handle, TableDescr* table, int a3, int a4, const char* number, MeroFD* dateField,
                    uint16_t date, uint8_t isNew));
// Applies the number field's access to the open form.
VELTA_PROCEDURE(MALTORN, s_SetNmrAccess_, int());

}  // namespace velta::decl::maltorn

namespace velta::decl::brisel {

// Non-zero when the document kind of the handle is numbered.
VELTA_PROCEDURE(BRISEL, s_IsDocNumerable_, int(uint16_t handle));
// The parts of the number register's key: the document's estimate and network code.
VELTA_PROCEDURE(BRISEL, s_DocNmrSetPartValues_, int(uint16_t handle, MeroFD* first, MeroFD* second, int reserved));
// Puts the register's proposal into the number field and holds it for the document; answers
// the number's record, which gives it back.
VELTA_PROCEDURE(BRISEL, s_GetDocNumberPrm_,
                int64_t(MeroFD* numberField, uint16_t handle, uint16_t date, TableDescr* table, int a5, int a6,
                        MeroFD* dateField, const char* sourceFile, int line));
// Gives back to its register the number of a record (a deleted document's).
VELTA_PROCEDURE(BRISEL, s_DeleteDocNumber_, int(int documentCode, int64_t numberRecord, uint16_t date));

}  // namespace velta::decl::brisel
