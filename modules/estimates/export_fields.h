// The fields of the DBF exports of estimates and change certificates: the parameters the export
// form sets and the export record beyond the layout sums and codes of _KSH_IMP (import_layouts.h).
#pragma once

#include <cstdint>
#include <vector>

#include "universal_import_layouts.h"
#include "velta/abi/fd.h"
#include "velta/abi/utf8.h"

namespace velta::estimates {

struct ExportParameters {
    uint8_t planType;               // prmImpPlnTp: 1 main plans, 2 initial plans
    uint8_t budget;                 // prmImpBjt: 1 state, 2 local
    uint8_t fundKind;               // prmImpMType: 0 allocations, 1 credits, 2 KEKV bit 4 only, 3 KEKV bit 5 only
    uint8_t negate;                 // prmImpMinus
    uint8_t sprType;                // prmImpSprTp: the change export's certificate type
    int32_t topNumbered;            // DetStt_IsUser: the file numbered with the top-level net code
    int32_t siteOnly;               // DetStt_IsUserTop: change rows of the current site's organisation only
    int16_t newRegister;            // KshImp_NewNR
    char newNumber[TextBytes(20)];  // KshImp_NewNmr
    uint16_t newDate;               // KshImp_NewDt
};
extern ExportParameters g_exportParameters;

// The export record's own fields; the sums and the codes SK, KEKV, KPK and KFK are _KSH_IMP's.
struct ExportRecord {
    char budget[TextBytes(15)];  // IMPORG_BUDGET
    uint8_t srk;                 // IMPORG_SRK
    char kvk[TextBytes(10)];     // IMPORG_KVK
    int32_t netCode;             // IMPORG_KPOL
    int32_t treasury;            // KshOrg_DKU: the treasury's four-digit number
    uint8_t department;          // IMPORG_UDK
    uint8_t division;            // IMPORG_VDK
    int16_t registerNumber;      // IMPORG_NR
    char number[TextBytes(20)];  // IMPORG_NOM
    uint16_t date;               // IMPORG_DAT
    int64_t checksum;            // IMPORG_CHECKSUM, cents
};
extern ExportRecord g_exportRecord;

// The members that hold the values of their _KSH_IMP fields (import_layouts.h).
std::vector<obligations::LayoutVariable> ExportVariables();
// The export form's values outside the layout (DetStt_IsUser, DetStt_IsUserTop, KshOrg_DKU).
std::vector<FdHead*> ExportOwnEntries();
// The record's fields an export query fills by name, ended by a null entry.
MeroFD* const* ExportRecordFields();

}  // namespace velta::estimates
