// The tables of the flows register that only this module describes: the flows themselves, their
// payment-code breakdown, cash-order reports and the registers of statements.
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"
#include "velta/abi/utf8.h"

namespace velta::dobrant {

// The columns of a flow this module reads or writes.
struct FlowRecord {
    uint32_t rcd;
    int16_t cdOu;
    uint8_t cdTpl;
    uint8_t stt;
    uint8_t type;  // flag bits: 1 closed, 2 return, 3 budget
    int16_t cdOuTrn;
    uint16_t oprDat;
    int16_t ptnTyp;
    int32_t ptnRcd;
    char ptnCd[TextBytes(30)];
    char ptnNm[TextBytes(50)];
    int16_t cdDoc;
    int32_t docRcd;
    char docNmr[TextBytes(20)];
    uint16_t docDat;
    int64_t sm;
    int64_t smTrn;
    int64_t smTrnN;
    int64_t smWr;
    int64_t smWrIn;
    int64_t smWrDf;
    int64_t smTax;
    int64_t smCom;
    int64_t smRem;
    uint8_t flgTou;
    uint8_t cdTou;
    uint8_t cdAct;
    int32_t cntRcd;
    uint8_t val;
    uint8_t curTyp;
    int64_t valCur;
    uint8_t valWr;
    int64_t valCurWr;
    uint8_t cVal;
    int64_t valCurOuT;
    int64_t valCurEn;
    int32_t rcdTo;
    int32_t rcdOu;
    int32_t taxMdl;
    int32_t ciph;
    int32_t rcdFlwTrn;
    char note[TextBytes(255)];
    int32_t cdUsr;
    int16_t anlKrt;
    int16_t otv;
};

extern FlowRecord g_flow;

extern TableDescr g_finFlowTable;
extern TableDescr g_flowPayTable;
extern TableDescr g_avnFlwTable;
extern TableDescr g_finRTrTable;
extern TableDescr g_finRTrWTable;

}  // namespace velta::dobrant
