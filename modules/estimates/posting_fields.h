// The posting variables that PELDOR's templates read for a detail row (dictionary _KSH_PRW), filled
// from the row query's columns of the same names before the row's postings are generated.
#pragma once

#include <cstdint>
#include <vector>

#include "estimate_tables.h"
#include "velta/abi/fd.h"
#include "velta/abi/utf8.h"

namespace velta::estimates {

struct PostingValues {
    char docNmr[TextBytes(20)];
    uint16_t docDt;
    int8_t detail;
    int8_t fond;
    int8_t bjt;
    int16_t year;
    char orgReg[TextBytes(10)];
    char orgNm[TextBytes(255)];
    char orgSte[TextBytes(8)];
    int8_t orgSrk;
    int32_t orgKrk;
    char kekv[TextBytes(10)];
    char kpkv[TextBytes(50)];
    char kdb[TextBytes(30)];
    int64_t sum[kMonths];
    int64_t sumY;
    int32_t idDoc;
    int64_t idRow;
    char cdSte[TextBytes(8)];  // the workstation's site, filled once per run
    int8_t srk;                // the site organisation's SRK, filled once per run
    int64_t sumRsp;
};
extern PostingValues g_posting;

// The fields a row query fills, in its column order after the site and the row record.
constexpr int kRowPostingFields = 29;
MeroFD* const* RowPostingFields();
MeroFD* PostingSiteCode();  // KSH_CDSTE
MeroFD* PostingSrk();       // KSH_SRK

// The 32 entries of _KSH_PRW.
std::vector<FdHead*> PostingEntries();

// Each filled field's value into its namesakes of other linked dictionaries.
void SharePostingFields();

}  // namespace velta::estimates
