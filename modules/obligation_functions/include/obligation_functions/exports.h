// The procedures of Keltrin, the obligations function library, that the other modules and the
// script language call by name, in the order of its export list. Ids are 32-bit record ids, dates
// the platform's day numbers, analytic cards 8-byte ids; a field is a field descriptor.
#pragma once

#include <cstddef>
#include <cstdint>

#include "velta/abi/fd.h"
#include "velta/proc.h"

namespace velta::decl::keltrin {

// The registration code of a counterparty, as the obligation holds it (RubFin_PtnEg).
inline constexpr size_t kRegistrationCodeChars = 15;

// The parameter block of a legal commitment's basis-document combo: the addresses of the caller's
// variables the combo reads and writes, in this order; an address or field not given is null.
struct RdComboBlock {
    int8_t* type;
    int32_t* document;
    int32_t* operation;  // the contract operation
    int32_t* counterparty;
    char* registrationCode;  // kRegistrationCodeChars characters
    uint16_t* date;
    MeroFD* sum;
    uint8_t* properties;  // bit 1 set: the document's sum is not negative
    char* cellX;
    char* cellY;
    TableDescr* kekvLines;
    MeroFD* kekvId;
    MeroFD* kekvCode;
    MeroFD* kekvSum;
    char* documentText;  // Keltrin's: the chosen document's long text
    uint8_t* numbering;  // 1: the code control shows the long text
};
// The same of a financial obligation: it has no contract operation, property mask, cells or KEKV
// lines (their entries stay null), and `unused` holds the attach's fifth argument.
struct RdFinComboBlock {
    int8_t* type;
    int32_t* document;
    intptr_t unused;
    int32_t* counterparty;
    char* registrationCode;
    uint16_t* date;
    MeroFD* sum;
    void* none[7];
    char* documentText;
    uint8_t* numbering;
};
static_assert(sizeof(RdComboBlock) == 16 * sizeof(void*) && sizeof(RdFinComboBlock) == sizeof(RdComboBlock));

// Attaches the basis-document combo of a legal commitment to its controls over the caller's
// variables: the type, the document, its contract operation, the counterparty with its registration
// code, the document's date and sum, the property mask, the cells, the KEKV lines the document
// brings (table and its id, code and sum fields), the numbering setting and the date limit of the
// invoices offered (0 for none).
VELTA_PROCEDURE(Keltrin, f_cmbAddItemRD_,
                void(uint32_t codeControl, uint32_t nameControl, int8_t* type, int32_t* document, int32_t* operation,
                     int32_t* counterparty, char* registrationCode, uint16_t* date, MeroFD* sum, uint8_t* properties,
                     char* cellX, char* cellY, TableDescr* kekvLines, MeroFD* kekvId, MeroFD* kekvCode, MeroFD* kekvSum,
                     uint8_t* numbering, uint16_t dateLimit));
// Attaches the basis-document combo of a financial obligation to its controls over the caller's
// variables: the type, the document, the counterparty, its registration code, the document's date,
// the numbering setting, the date limit of the invoices offered and the document's sum.
VELTA_PROCEDURE(Keltrin, f_cmbAddItemRDFin_,
                void(uint32_t codeControl, uint32_t nameControl, int8_t* type, int32_t* document, int32_t unused,
                     int32_t* counterparty, char* registrationCode, uint16_t* date, uint8_t* numbering,
                     uint16_t dateLimit, MeroFD* sum));
// The sum of a contract operation into the caller's field; 1 found, 0 not.
VELTA_PROCEDURE(Keltrin, f_GetDogISm_, int(int32_t operation, MeroFD* sum));

// Financial obligations: the KEKV code and line number of a KEKV line, the obligations of the
// current legal commitment, an obligation's values, its KEKV lines (obligation 0: the open
// editor's), a line's sum by KEKV code or line id and its paid sum.
VELTA_PROCEDURE(Keltrin, FB_GetKEKVCd_, const char*(int32_t line));
VELTA_PROCEDURE(Keltrin, FB_GetKEKVNpp_, uint16_t(int32_t line));
VELTA_PROCEDURE(Keltrin, FB_GetFirst_, int32_t());
VELTA_PROCEDURE(Keltrin, f_Fb_GetNext_, int32_t());
VELTA_PROCEDURE(Keltrin, f_Fb_GetFbDate_, uint16_t(int32_t obligation));
VELTA_PROCEDURE(Keltrin, f_Fb_GetKAgId_, int32_t(int32_t obligation));
VELTA_PROCEDURE(Keltrin, f_Fb_GetFirstKEKV_, int32_t(int32_t obligation));
VELTA_PROCEDURE(Keltrin, f_Fb_GetNextKEKV_, int32_t());
VELTA_PROCEDURE(Keltrin, f_Fb_GetKEKVSm_, MeroFD*(int32_t obligation, MeroFD* key));
VELTA_PROCEDURE(Keltrin, f_Fb_GetKEKVSmOpl_, MeroFD*(int32_t line));
VELTA_PROCEDURE(Keltrin, f_Fb_GetUbID_, int32_t(int32_t obligation));

// Legal commitments of an org unit in a date range (to 0: up to the server's date), their values,
// their KEKV lines (commitment 0: the open editor's; mode 0 the line's id, 1 its KEKV code).
VELTA_PROCEDURE(Keltrin, f_Ub_GetFirst_, int32_t(int16_t orgUnit, uint16_t from, uint16_t to));
VELTA_PROCEDURE(Keltrin, f_Ub_GetNext_, int32_t());
VELTA_PROCEDURE(Keltrin, f_Ub_GetKAgId_, int32_t(int32_t commitment));
VELTA_PROCEDURE(Keltrin, f_Ub_GetDcCd_, const char*(int32_t commitment));
VELTA_PROCEDURE(Keltrin, f_Ub_GetDcDate_, uint16_t(int32_t commitment));
VELTA_PROCEDURE(Keltrin, f_Ub_GetDcSm_, MeroFD*(int32_t commitment));
VELTA_PROCEDURE(Keltrin, f_Ub_GetDcTpCd_, uint8_t(int32_t commitment));  // 255: not found
VELTA_PROCEDURE(Keltrin, f_Ub_GetDcId_, int32_t(int32_t commitment));
VELTA_PROCEDURE(Keltrin, f_Ub_GetUbDate_, uint16_t(int32_t commitment));
VELTA_PROCEDURE(Keltrin, f_Ub_GetFirstKEKV_, MeroFD*(int32_t commitment, uint8_t mode));
VELTA_PROCEDURE(Keltrin, f_Ub_GetNextKEKV_, MeroFD*(uint8_t mode));
VELTA_PROCEDURE(Keltrin, f_Ub_GetKEKVSm_, MeroFD*(int32_t commitment, MeroFD* key));
VELTA_PROCEDURE(Keltrin, f_Ub_GetKEKVCd_, const char*(int32_t line));
VELTA_PROCEDURE(Keltrin, f_Ub_GetKEKVNpp_, uint16_t(int32_t line));
VELTA_PROCEDURE(Keltrin, f_Ub_GetOther_, const char*(int32_t commitment));
VELTA_PROCEDURE(Keltrin, f_Ub_GetPredm_, const char*(int32_t commitment));

// Analytics lines of a legal commitment (document 0: the open editor's TFinAnl): the walk, a
// card's sum, setting it (non-zero when written).
VELTA_PROCEDURE(Keltrin, UB_Anl_First_, int64_t(int32_t commitment));
VELTA_PROCEDURE(Keltrin, UB_Anl_Next_, int64_t());
VELTA_PROCEDURE(Keltrin, UB_Anl_GetSm_, MeroFD*(int32_t commitment, int64_t card));
VELTA_PROCEDURE(Keltrin, UB_Anl_SetSm_, uint8_t(int32_t commitment, int64_t card, MeroFD* sum));
// The same of a financial obligation.
VELTA_PROCEDURE(Keltrin, FB_Anl_First_, int64_t(int32_t obligation));
VELTA_PROCEDURE(Keltrin, FB_Anl_Next_, int64_t());
VELTA_PROCEDURE(Keltrin, FB_Anl_GetSm_, MeroFD*(int32_t obligation, int64_t card));
VELTA_PROCEDURE(Keltrin, FB_Anl_SetSm_, uint8_t(int32_t obligation, int64_t card, MeroFD* sum));

// Adds or updates a KEKV line of a legal commitment or of a financial obligation; non-zero when
// written.
VELTA_PROCEDURE(Keltrin, f_UB_AddKEKV_,
                uint8_t(int32_t commitment, MeroFD* kekv, uint8_t withdrawal, MeroFD* sum, MeroFD* paid));
VELTA_PROCEDURE(Keltrin, f_FB_AddKEKV_,
                uint8_t(int32_t obligation, MeroFD* kekv, int32_t unused, MeroFD* sum, MeroFD* unusedField));

// A commitment's grouping state: 0 not found, 2 group head, 1 group member, 4 neither.
VELTA_PROCEDURE(Keltrin, f_UB_GetGrpFlag_, uint8_t(int32_t commitment));
// A commitment KEKV line's registration: mode 0 its number, 1 its date.
VELTA_PROCEDURE(Keltrin, f_UB_GetRegInfo_, MeroFD*(int32_t line, uint8_t mode));
// A bank document's number (mode 1, its first 8 characters) or date (mode 2).
VELTA_PROCEDURE(Keltrin, f_FB_GetBnkDocInfo_, MeroFD*(int32_t bankDocument, uint8_t mode));
VELTA_PROCEDURE(Keltrin, f_Ub_GetRstNmr_, int32_t(int32_t commitment));
VELTA_PROCEDURE(Keltrin, f_Fb_GetRstNmr_, int32_t(int32_t obligation));
VELTA_PROCEDURE(Keltrin, f_Fb_GetFbRegNum_, const char*(int32_t obligation));
VELTA_PROCEDURE(Keltrin, f_Fb_GetFbRegDat_, uint16_t(int32_t obligation));

// Payment groups: a group sum by article or analytic card; the obligations of a bank document's
// groups and the bank documents of an obligation's (first 1 starts, first 0 goes on).
VELTA_PROCEDURE(Keltrin, f_Fb_Grp_GetSm_,
                MeroFD*(int32_t obligation, int32_t bankDocument, int32_t article, int32_t card));
VELTA_PROCEDURE(Keltrin, f_Fb_Grp_GetFin_, int32_t(int32_t bankDocument, uint8_t first));
VELTA_PROCEDURE(Keltrin, f_Fb_Grp_GetBnk_, int32_t(int32_t obligation, uint8_t first));

// What Keltrin tells of a KEKV line of a legal commitment. Callers fill it with zeros and set the
// commitment and the obligation; the sums are fields of the library, valid until its next call.
#pragma pack(push, 1)
struct KEKVLineInfo {
    int32_t line;          // out: RubKEK_Rcd
    int32_t commitment;    // in: RubRec_Rcd
    int32_t kekv;          // out: the KEKV record
    int16_t lineNumber;    // out: the legal commitment's line number
    int32_t obligation;    // in: RubFin_Rcd, whose own lines do not count as taken
    uint8_t year;          // out: the low byte of the line's year
    int16_t organisation;  // out
    MeroFD* sum;           // out: the line's sum
    MeroFD* taken;         // out: what the commitment's other obligations took of it
    MeroFD* rest;          // out: the line's sum less what they took
};
#pragma pack(pop)
static_assert(sizeof(KEKVLineInfo) == 45 && offsetof(KEKVLineInfo, commitment) == 4 &&
              offsetof(KEKVLineInfo, lineNumber) == 12 && offsetof(KEKVLineInfo, obligation) == 14 &&
              offsetof(KEKVLineInfo, year) == 18 && offsetof(KEKVLineInfo, organisation) == 19 &&
              offsetof(KEKVLineInfo, sum) == 21 && offsetof(KEKVLineInfo, rest) == 37);

// Non-zero when the line exists.
VELTA_PROCEDURE(Keltrin, f_RubKEKVGetInfo_, int(int32_t line, KEKVLineInfo* info));
// Non-zero when the legal commitment has a KEKV line to offer (one not withdrawn).
VELTA_PROCEDURE(Keltrin, f_RubKEKVGetSize_, int(int32_t commitment));

// The filter of the KEKVs the combo and the selection form offer (non-zero offers the KEKV).
using KekvComboFilter = int (*)(const int32_t* kekv);
// The KEKV selection form: the chosen line into the caller's cell, its code and name into the
// texts; 1 chosen, 0 not.
VELTA_PROCEDURE(Keltrin, f_RubKEKVDiction_,
                int(int32_t* line, int32_t commitment, int32_t obligation, char* code, char* name,
                    KekvComboFilter filter));

// The KEKV combo's record: the caller's cell of the chosen line of the legal commitment, the
// commitment, the obligation whose own lines do not count as taken, and the filter (none offers
// all).
struct KEKVComboData {
    int32_t* line;
    int32_t commitment;
    int32_t obligation;
    KekvComboFilter filter;
};
// The KEKV combo's message procedure over its code and name controls (decl::kavune::ComboMessage);
// 1 when handled.
VELTA_PROCEDURE(Keltrin, b_RubKEKVProc_,
                int(int message, uint32_t codeControl, uint32_t nameControl, KEKVComboData* data));

// The register selection form over the caller's kind, org unit, dates and register number; 1
// confirmed, 0 cancelled.
VELTA_PROCEDURE(Keltrin, f_RfoSelectInfo_,
                int(uint8_t* kind, int16_t* orgUnit, uint16_t* from, uint16_t* to, int32_t* number));
// Marked in the mark sets 1704 (commitments), 1701 and 1705 (obligations).
VELTA_PROCEDURE(Keltrin, UB_IsMarkedId_, uint8_t(int32_t commitment));
VELTA_PROCEDURE(Keltrin, UB_IsMarkedIdR_, uint8_t(int32_t id));
VELTA_PROCEDURE(Keltrin, FB_IsMarkedIdF_, uint8_t(int32_t obligation));

}  // namespace velta::decl::keltrin
