// _RUB_P, the report dictionary both print plug-ins fill: one data field per variable, made at
// load from one table of names, types and captions, and the setters the jobs write them with.
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"

namespace velta::report_print {

// In the dictionary's order.
enum RubVar : uint8_t {
    kBnMfo,
    kBnNm,
    kBnSch,
    kCd,
    kDate,
    kDay,
    kDcCd,
    kDcDate,
    kDgtr,
    kDtd,
    kDtdBg,
    kEgrpoy,
    kFbRstNmr,
    kFinNpp,
    kId,
    kIdf,
    kIn,
    kIsm,
    kKagEg,
    kKagNm,
    kKagNmFull,
    kKekvCd,
    kKekvFowp,
    kKekvOwp,
    kKekvPdt,
    kKekvRdt,
    kKekvRnum,
    kKekvRz,
    kKekvSm,
    kMonth,
    kNmOu,
    kNpp,
    kOther,
    kOuNm,
    kOuSch,
    kOut,
    kPredm,
    kPrzObn,
    kPrzPk,
    kPtnCd,
    kPtnNm,
    kPtnNmFull,
    kRcdAnl,
    kRegDat,
    kRegNum,
    kRgDocDt,
    kRpDate,
    kRpNpp,
    kRtaf,
    kRtbf,
    kSm,
    kSmAnl,
    kTotal,
    kUbRstNmr,
    kYear,
    kRubVarCount
};

MeroFD* Var(RubVar var);
// The dictionary, for the module's frame.
PIC* RubDictionary();

// Writers by the field's type: a whole number into an integer or date field, a text cut to the
// field's length, another field's value converted (XFldAssign); Clear empties one variable.
void Put(RubVar var, int64_t value);
void PutText(RubVar var, const char* text);
void PutField(RubVar var, const MeroFD* source);
void Clear(RubVar var);
// A sum through DEZORAV's f_GetValSm_ in the national currency; null source: 0.
void PutSum(RubVar var, const MeroFD* source);
// The text of a text variable.
const char* Text(RubVar var);

}  // namespace velta::report_print
