// The import and export layout fields of the estimate module: the older estimate and network layout
// (_KSH_IMP, as the obligation library defines it, its sums, codes and export values kept in the
// module's records) and the layouts of the universal import of estimates (_KSHSIMP) and of estimate
// changes (_KSHCIMP), which the module fills from the import's memory and does not link.
#pragma once

#include <cstdint>
#include <vector>

#include "velta/abi/fd.h"
#include "velta/abi/utf8.h"

namespace velta::estimates {

// The 26 sum fields of _KSH_IMP, ended by a null entry: the estimate export negates their values
// when asked to.
MeroFD* const* ImportSumFields();

// The codes of a line of the text import (_KSH_IMP), as the layout KSH_TXT.EXT fills them.
struct TextImportCodes {
    int16_t year;
    int8_t fund;
    int32_t kekv;
    int32_t kpk;
    char edrpou[TextBytes(15)];
    int32_t revenueCode;
};
extern TextImportCodes g_textImportCodes;
// Their six fields, which the exports fill as well.
enum TextImportCode { kCodeYear, kCodeFund, kCodeKekv, kCodeKpk, kCodeEdrpou, kCodeRevenue };
MeroFD* TextImportCodeField(TextImportCode code);

std::vector<FdHead*> KshImpEntries();  // _KSH_IMP
// A field of _KSH_IMP by its name; null for a name the layout lacks.
MeroFD* KshImpField(const char* name);
std::vector<FdHead*> EstimateLayoutEntries();  // _KSHSIMP, 37 fields, as the budget module defines it too
std::vector<FdHead*> ChangeLayoutEntries();    // _KSHCIMP, 43 fields

}  // namespace velta::estimates
