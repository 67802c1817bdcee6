// The budget module's bases: the record buffers and descriptors of the tables it keeps open, with the
// fields that its routines read. Amounts are 64-bit integers scaled by 10^6, stored exactly.
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"
#include "velta/abi/utf8.h"

namespace velta::budget {

struct BdjRecord {
    int32_t rcd;
    int32_t strRcd;
    int16_t jrn;
    uint16_t datStart;
    uint16_t datEnd;
    char nmr[TextBytes(255)];
    char add[TextBytes(255)];
    int32_t tmpl;
    int16_t co;
    int32_t cntr;
    int32_t stat;
    int8_t fltCrc;
    int8_t isCheck;
};

struct BdjStrRecord {
    int32_t rcd;
    char cd[TextBytes(20)];
    char nm[TextBytes(255)];
    int32_t grp;
    int32_t type;  // 0 detailed, 1 summary
    int32_t perTypG;
    int32_t perTypP;
    int8_t val;
    int32_t anlCrd;
    int32_t tmpl;
    char add[TextBytes(255)];
    int32_t curTyp;
    int32_t control;
    int32_t stat;
};

// A receiver (analytics level) of a structure.
struct BdjStrRcvRecord {
    int32_t strRcd;
    int16_t rcvNpp;
    uint16_t rcv;
    char nm[TextBytes(50)];
    int8_t place;
};

// An account of a structure's debit or credit scheme, with its account line.
struct BdjStrSchRecord {
    int32_t strRcd;
    int32_t sch;
    int16_t npp;
    int32_t anl;
};

// An account line of a structure.
struct BdjStrSchPrRecord {
    int32_t strRcd;
    int16_t npp;
    char nm[TextBytes(50)];
    int8_t hideDl;
    int32_t tCfg;
};

// A planned sum of a budget line and period; a plan balance has no owner.
struct BdjParamRecord {
    int32_t bdjRcd;
    uint16_t dateB;
    uint16_t dateE;
    int32_t chRcd;
    int64_t sm;
    int32_t owner;
    char add[TextBytes(255)];
    int32_t kRcd;
    int64_t anl;
};

// A stored fact sum of a budget line and period.
struct BdjResultRecord {
    int32_t bdjRcd;
    uint16_t dateB;
    int32_t chRcd;
    int64_t sm;
};

struct BdjAccRecord {
    int32_t rcd;
    int32_t usr;
    int32_t bdjRcd;
    int32_t crcRcd;
    char nm[TextBytes(50)];
};

struct BdjAccVdRecord {
    int32_t rcd;
    int32_t bdjRcd;
    char nm[TextBytes(50)];
};

struct BdjNstRecord {
    int32_t bdjRcd;
    int32_t usr;
    int32_t accVd;
    int8_t fltCrc;
};

// A report row and a report sum of a workstation.
struct BdjRepExRecord {
    int32_t station;
    int32_t bdjRcd;
    int32_t strRcd;
    int32_t crcRcd;
    int32_t crcPRcd;
    int32_t crcFLev;
    int32_t fRcd;
    int32_t fOwn;
    char cd[TextBytes(50)];
    char nm[TextBytes(200)];
    int64_t anlTL;
    int32_t lev;
    int32_t treeLev;
    int32_t typ;
    int32_t sprId;
};

struct BdjRepSmRecord {
    int32_t station;
    int32_t bdjRcd;
    int32_t strRcd;
    int32_t crcRcd;
    uint16_t dtBeg;
    uint16_t dtEnd;
    int64_t smP;
    int64_t smF;
    int8_t nppF;
};

// An adjustment of a planned sum, which the plan rows name by BdjK_Rcd.
struct BdjKRecord {
    int32_t rcd;
    uint16_t opDat;
    int64_t oldSm;
    int64_t newSm;
    char nmr[TextBytes(50)];
    int32_t jrn;
    int32_t user;
    int8_t stat;
    uint16_t enDat;
    char add[TextBytes(255)];
};

extern BdjRecord g_bdj;
extern BdjStrRecord g_bdjStr;
extern BdjStrRcvRecord g_bdjStrRcv;
extern BdjStrSchRecord g_bdjStrSchD;
extern BdjStrSchRecord g_bdjStrSchK;
extern BdjStrSchPrRecord g_bdjStrSchPr;
extern BdjParamRecord g_bdjParam;
extern BdjParamRecord g_bdjPSld;
extern BdjResultRecord g_bdjResult;
extern BdjAccRecord g_bdjAcc;
extern BdjAccVdRecord g_bdjAccVd;
extern BdjNstRecord g_bdjNst;
extern BdjRepExRecord g_bdjRepEx;
extern BdjRepSmRecord g_bdjRepSm;
extern BdjKRecord g_bdjK;

extern TableDescr g_bdjTable;
extern TableDescr g_bdjStrTable;
extern TableDescr g_bdjStrRcvTable;
extern TableDescr g_bdjStrSchDTable;
extern TableDescr g_bdjStrSchKTable;
extern TableDescr g_bdjStrSchPrTable;
extern TableDescr g_bdjParamTable;
extern TableDescr g_bdjAccTable;
extern TableDescr g_bdjAccVdTable;
extern TableDescr g_bdjNstTable;
extern TableDescr g_bdjPSldTable;
extern TableDescr g_bdjResultTable;
extern TableDescr g_bdjRepExTable;
extern TableDescr g_bdjRepSmTable;
extern TableDescr g_bdjKTable;

}  // namespace velta::budget
