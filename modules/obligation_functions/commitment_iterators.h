// The legal commitments of an org unit in a date range, a commitment's values and its KEKV lines,
// on the register (RubRec, RubKEKV, RubD2) or, for commitment 0, on the open editor's tmKEKV.
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"

namespace velta::keltrin {

int32_t f_Ub_GetFirst_(int16_t orgUnit, uint16_t from, uint16_t to);
int32_t f_Ub_GetNext_();
// The commitment the walk stands on (0: none); the financial obligations walked are its.
int32_t CurrentCommitment();

// 1 when the commitment's row was read into the module's RubRec fields; the table does not move.
bool ReadRubRecRow(int32_t commitment);
int32_t f_Ub_GetKAgId_(int32_t commitment);
const char* f_Ub_GetDcCd_(int32_t commitment);
uint16_t f_Ub_GetDcDate_(int32_t commitment);
MeroFD* f_Ub_GetDcSm_(int32_t commitment);
uint8_t f_Ub_GetDcTpCd_(int32_t commitment);
int32_t f_Ub_GetDcId_(int32_t commitment);
uint16_t f_Ub_GetUbDate_(int32_t commitment);
const char* f_Ub_GetOther_(int32_t commitment);
const char* f_Ub_GetPredm_(int32_t commitment);
int32_t f_Ub_GetRstNmr_(int32_t commitment);
uint8_t f_UB_GetGrpFlag_(int32_t commitment);

}  // namespace velta::keltrin
