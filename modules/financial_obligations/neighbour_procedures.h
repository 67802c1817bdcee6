// Procedures of the other modules of the system that Brasko calls by name, declared here until
// their own modules declare them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "legal_commitments/exports.h"
#include "velta/abi/fd.h"
#include "velta/abi/procs/molvex.h"
#include "velta/proc.h"

namespace velta::decl::keltrin {

// What Keltrin tells of a KEKV line of a legal commitment.
#pragma pack(push, 1)
struct KekvLineInfo {
    uint8_t reserved0[4];
    int32_t commitment;  // in: RubRec_Rcd
    int32_t kekv;        // out: the KEKV record
    int16_t lineNumber;  // out: the legal commitment's line number
    int32_t obligation;  // in: RubFin_Rcd
    uint8_t reserved18;
    int16_t organisation;  // out
    uint8_t reserved21[8];
    MeroFD* rest;  // out: the field that holds the line's unpaid rest
};
#pragma pack(pop)
static_assert(sizeof(KekvLineInfo) == 37 && offsetof(KekvLineInfo, commitment) == 4 &&
              offsetof(KekvLineInfo, lineNumber) == 12 && offsetof(KekvLineInfo, obligation) == 14 &&
              offsetof(KekvLineInfo, organisation) == 19 && offsetof(KekvLineInfo, rest) == 29);

// Non-zero when the line exists.
VELTA_PROCEDURE(Keltrin, f_RubKEKVGetInfo_, int(int32_t line, KekvLineInfo* info));

// Non-zero when the legal commitment has a KEKV line to offer (one not withdrawn).
VELTA_PROCEDURE(Keltrin, f_RubKEKVGetSize_, int(int32_t commitment));

// The KEKV combo's record: the caller's cell of the chosen line of the legal commitment, the
// commitment, the obligation whose own lines do not count as taken, and the filter of the KEKVs
// offered (non-zero offers the KEKV; none offers all).
using KekvComboFilter = int (*)(const int32_t* kekv);
struct KekvComboData {
    int32_t* line;
    int32_t commitment;
    int32_t obligation;
    KekvComboFilter filter;
};
enum KekvComboMessage : int { kComboClear = 32, kComboSelect = 317, kComboEdited = 60107, kComboShow = 60502 };
// The KEKV combo's message procedure over its code and name controls; 1 when handled.
VELTA_PROCEDURE(Keltrin, b_RubKEKVProc_,
                int(int message, uint32_t codeControl, uint32_t nameControl, KekvComboData* data));

// The registration code of a counterparty, as the obligation holds it (RubFin_PtnEg).
inline constexpr size_t kRegistrationCodeChars = 15;
// Attaches the base-document combo of a financial obligation to its controls over the caller's
// variables: the type, the document, the counterparty, its registration code (a text of
// kRegistrationCodeChars characters), the document's date, the numbering setting, the date limit of
// the documents offered and the document's sum.
VELTA_PROCEDURE(Keltrin, f_cmbAddItemRDFin_,
                void(uint32_t codeControl, uint32_t nameControl, int8_t* type, int32_t* document, int32_t unused,
                     int32_t* counterparty, char* registrationCode, uint16_t* date, uint8_t* numbering,
                     uint16_t dateLimit, MeroFD* sum));

// Fills the basis-document combo of a legal commitment with the documents of the type over the
// caller's variables: the type, the document, its contract operation, the counterparty with its
// registration code, the document's date and sum, the property mask, the cells, the KEKV lines the
// document brings (table and its id, code and sum fields), the numbering setting and the date
// limit of the documents offered (0 for none).
VELTA_PROCEDURE(Keltrin, f_cmbAddItemRD_,
                void(uint32_t codeControl, uint32_t nameControl, int8_t* type, int32_t* document, int32_t* operation,
                     int32_t* counterparty, char* registrationCode, uint16_t* date, MeroFD* sum, uint8_t* properties,
                     char* cellX, char* cellY, TableDescr* kekvLines, MeroFD* kekvId, MeroFD* kekvCode, MeroFD* kekvSum,
                     uint8_t numbering, uint16_t dateLimit));

}  // namespace velta::decl::keltrin
