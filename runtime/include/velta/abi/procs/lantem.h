// Procedures of the host's organisation module LANTEM.
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"
#include "velta/abi/proc.h"

namespace velta::decl::lantem {

// Fills the fields of the null-terminated list (by name) with the organisation's parameters;
// non-zero when the organisation exists.
VELTA_PROCEDURE(LANTEM, f_ReadOu_,
                uint8_t(int16_t* organisation, MeroFD* name, int32_t reserved2, MeroFD* const* fields,
                        int32_t reserved4, int32_t reserved5, int32_t mode, int32_t reserved7, int32_t reserved8,
                        int32_t reserved9));

// Typical operations: the selection of one (non-zero and the operation's record in the cell when the
// user chose one; the group code and list name what is offered) and its preparation, which fills
// the operation's option byte.
VELTA_PROCEDURE(LANTEM, f_SelectSto_,
                int(uint8_t context, int16_t* group, int32_t reserved3, int32_t reserved4, int32_t reserved5,
                    int32_t* operation, int32_t reserved7, uint32_t list, int32_t reserved9));
VELTA_PROCEDURE(LANTEM, f_OperateSto_,
                int(uint8_t* context, int32_t reserved2, int32_t reserved3, int32_t reserved4, int32_t* operation,
                    int32_t mode, int32_t reserved7, int32_t reserved8, uint8_t* options, int32_t reserved10));

// The storage places of a kind (typical operations of a document kind): the first, then the one
// after the handle in the cell; non-zero with the place's handle and flag byte (0x10 the default
// place, 0x02 link mode 1) filled, 0 past the last.
VELTA_PROCEDURE(LANTEM, f_GetFirstSto_,
                int(uint8_t context, int16_t kind, int32_t reserved3, int32_t* handle, int32_t reserved5,
                    uint8_t* flags));
VELTA_PROCEDURE(LANTEM, f_GetNextSto_,
                int(uint8_t context, int16_t kind, int32_t reserved3, int32_t* handle, int32_t reserved5,
                    uint8_t* flags));

// The actions refused to the user on the accounting object, as a bit mask (bit 1: creating a
// document, bit 2: changing one); 0 for none.
VELTA_PROCEDURE(LANTEM, s_GetAccOuAct_, uint32_t(int16_t accountingObject));
// Non-zero when the accounting object exists and the user may work with it.
VELTA_PROCEDURE(LANTEM, s_GetAccOu_, int(int16_t accountingObject));

// The org-unit combo's item procedure (KAVUNE f_cmbAddUsrCombo_) over the caller's org unit:
// kComboSelect offers the org units by id, a picked one goes into the caller's cell; kComboEdited
// and kComboShow answer 1 when the org unit of the cell exists. The block is zero-filled before the
// bytes named are set; the address comes first at native width, the bytes after it keep their
// distances.
#pragma pack(push, 1)
struct OrgUnitComboBlock {
    int16_t* orgUnit;
    uint8_t kind;          // 6
    uint8_t* initialised;  // the caller's flag that its accounting object is valid; may be null
    uint8_t reserved9[8];
    uint8_t one;  // 1
    uint8_t reserved18[4];
    uint8_t flags;  // bits 0 and 1 clear; bit 4 set outside the first page
    uint8_t reserved23[4];
};
#pragma pack(pop)
static_assert(sizeof(OrgUnitComboBlock) == 27 + 2 * (sizeof(void*) - 4));
VELTA_PROCEDURE(LANTEM, f_ProcCmbOu_,
                int(int message, uint32_t codeControl, uint32_t nameControl, OrgUnitComboBlock* block));

}  // namespace velta::decl::lantem
