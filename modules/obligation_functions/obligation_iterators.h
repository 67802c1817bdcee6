// The financial obligations of the current legal commitment, an obligation's values, its KEKV
// lines (on RubFKEK, or on the open editor's TRubFKEK for obligation 0) and a bank document's.
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"

namespace velta::keltrin {

int32_t FB_GetFirst_();
int32_t f_Fb_GetNext_();

// 1 when the obligation's row was read into the module's RubFin fields; the table does not move.
bool ReadRubFinRow(int32_t obligation);
uint16_t f_Fb_GetFbDate_(int32_t obligation);
int32_t f_Fb_GetKAgId_(int32_t obligation);
int32_t f_Fb_GetUbID_(int32_t obligation);
uint16_t f_Fb_GetFbRegDat_(int32_t obligation);
const char* f_Fb_GetFbRegNum_(int32_t obligation);
int32_t f_Fb_GetRstNmr_(int32_t obligation);

int32_t f_Fb_GetFirstKEKV_(int32_t obligation);
int32_t f_Fb_GetNextKEKV_();
const char* FB_GetKEKVCd_(int32_t line);
uint16_t FB_GetKEKVNpp_(int32_t line);
MeroFD* f_Fb_GetKEKVSm_(int32_t obligation, MeroFD* key);
MeroFD* f_Fb_GetKEKVSmOpl_(int32_t line);
MeroFD* f_FB_GetBnkDocInfo_(int32_t bankDocument, uint8_t mode);

}  // namespace velta::keltrin
