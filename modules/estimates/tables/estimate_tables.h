// The estimate tables: the record buffers and descriptors of the eight tables that the estimate
// module keeps, defined once for every module that compiles them in.
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"
#include "velta/abi/utf8.h"

namespace velta::estimates {

// The twelve month sums, the year sum and the row total of a detail row, in column order.
constexpr int kMonths = 12;
struct RowSums {
    int64_t month[kMonths];
    int64_t year;
    int64_t total;
};

struct TervaneRecord {
    int32_t rcd;
    int8_t mov;
    uint16_t dat;
    char nm[TextBytes(255)];
    int16_t year;
    int8_t detail;  // 1 annual, 0 monthly
    int8_t view;    // 0 allotments, 1 plan of use
    int8_t fond;
    int8_t bjt;
    int8_t stt;
    int8_t ei;
    int8_t glPlan;
    int8_t orPlan;
    uint16_t lstExp;
    int8_t sKekv;  // kept by shortened KEKV
    int8_t kekv;
    int8_t kKekv;  // kept by KEKV of credits
    int8_t noKekv;
    int8_t est;
    int8_t budget;
    int8_t type;
    int16_t cdDoc;
    int32_t cdUsr;
    char cmt[TextBytes(255)];
    int32_t cdSte;
    int32_t krk;
    int16_t anlKrt;
    int8_t kdb;
    int32_t kekvDop;
    int8_t nKekv;  // granting of credits
};

struct KshDetRecord {
    int64_t rcd;
    int32_t kshRcd;
    int32_t kekvRcd;
    int32_t kpkvRcd;
    int32_t orgRcd;
    int32_t kdbRcd;
    RowSums sums;
    int8_t srk;
    int32_t krk;
    int32_t cdOpr;
    uint16_t modDt;
    int32_t modUsr;
    int32_t modSt;
};

struct KshChangesRecord {
    int32_t rcd;
    int32_t kshRcd;
    int8_t sprType;
    char portion[TextBytes(20)];
    char numRst[TextBytes(10)];
    int16_t nr;
    uint16_t dt;
    char reason[TextBytes(1000)];
    char cmt[TextBytes(255)];
    int8_t mType;
    int64_t oSum;
    uint16_t lstExp;
    int32_t krk;
    int64_t rcdNmr;
    int16_t cdDoc;
    int8_t stt;
};

struct ChngDetRecord {
    int64_t rcd;
    int32_t chngRcd;
    int32_t kshRcd;
    int32_t kekvRcd;
    int32_t kpkvRcd;
    int32_t orgRcd;
    int32_t kdbRcd;
    RowSums sums;
    uint16_t chngDt;
    int8_t srk;
    int32_t krk;
    int32_t cdOpr;
    uint16_t modDt;
    int32_t modUsr;
    int32_t modSt;
};

struct DetSttRecord {
    int32_t cdUsr;
    int8_t typDc;
    int32_t docRcd;
    int32_t kekvRcd;
    int32_t kpkvRcd;
    int32_t orgRcd;
    int32_t kdbRcd;
    int32_t queryId;
    int32_t isUser;
};

// A marked cell of an estimate row or a change row.
struct CellRecord {
    int32_t rcd;
    int64_t detRcd;
    int8_t col;  // month 1 to 12, 13 the year
};

struct KshTmpDRecord {
    int32_t rcd;
    int32_t station;
    int64_t parRcd;
    int8_t typDoc;  // 1 estimate, 2 change certificate, 3 distribution of funds
    int32_t docRcd;
    int32_t kekvRcd;
    int32_t kpkvRcd;
    int32_t orgRcd;
    int32_t kdbRcd;
    RowSums sums;
    int32_t cdOpr;
    char cmt[TextBytes(255)];
    int8_t mod;
    int8_t mod2;
    int8_t autoMark;
};

extern TervaneRecord g_tervane;
extern KshDetRecord g_kshDet;
extern KshChangesRecord g_kshChanges;
extern ChngDetRecord g_chngDet;
extern DetSttRecord g_detStt;
extern CellRecord g_kshCel;
extern CellRecord g_chngCel;
extern KshTmpDRecord g_kshTmpD;

extern TableDescr g_tervaneTable;
extern TableDescr g_kshDetTable;
extern TableDescr g_kshChangesTable;
extern TableDescr g_kshChngDetTable;
extern TableDescr g_kshDetSttTable;
extern TableDescr g_kshCelTable;
extern TableDescr g_chngCelTable;
extern TableDescr g_kshTmpDTable;

// The key of the estimate headers, which DEZORAV's table-value service writes by.
extern MeroFD g_tervaneRcdField;

}  // namespace velta::estimates
