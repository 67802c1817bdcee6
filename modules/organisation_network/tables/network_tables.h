// The organisation-network tables: the record buffers and descriptors of the nineteen tables the
// network module keeps, defined once for every module that compiles them in.
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"
#include "velta/abi/utf8.h"

namespace velta::network {

// An organisation, accepted (KshOrg) or pending (KshOrgEdt, with its operation).
struct OrgRecord {
    // In both organisation tables this is column 0 and the only key.
    int32_t rcd;
    int32_t grpRcd;
    int32_t ptnRcd;
    int32_t kpol;  // net code
    // The code is text here but an int32_t in DkuRecord, so comparing the two needs a conversion:
    // the text 00012345 becomes the number 12345 and loses its zeros.
    char edrpou[TextBytes(10)];
    char shNm[TextBytes(255)];
    char nm[TextBytes(255)];
    int8_t srk;  // degree of the fund manager
    // Text as well, while DistrRecord and DstrDetRecord keep the fund manager's code as a number.
    char krk[TextBytes(6)];
    int32_t rgn;
    int32_t dku;
    // Sized for 10 characters, whereas OrgSchRecord::cdKvk is sized for 3; copying from here to
    // there needs a length check.
    char kvk[TextBytes(10)];
    char kvkNm[TextBytes(255)];
    // Dates in these records are 16-bit values bound with kDate, except HistoryRecord::date.
    uint16_t dtBeg;
    uint16_t dtEnd;
    int32_t cdSte;
};

// The organisation is embedded whole, so the same function can describe the columns of both
// tables, and an edit can be copied to or from an accepted record by assigning org. The operation
// stays outside that copy.
struct OrgEdtRecord {
    OrgRecord org;
    int8_t oper;  // 1 add, 3 change, 4 delete
};

// A link of an organisation to an executor, a KPKV or a KDB; pending links carry the operation.
struct LinkRecord {
    int32_t rcd;
    int32_t idOrg;
    int32_t idLinked;
    int8_t oper;  // pending links only: 1 add, 4 remove
};

struct KvvRecord {
    int32_t rcd;
    char num[TextBytes(10)];
    char name[TextBytes(255)];
    // A deletion mark: a marked row is still in the table, so readers that want current entries
    // have to test it.
    int8_t del;
};

struct OrgSchRecord {
    int32_t rcd;
    int32_t rcdOrg;
    // Unique within one organisation, since key 1 joins rcdOrg and npp.
    int32_t npp;
    char sch[TextBytes(30)];
    int16_t bank;
    char cmt[TextBytes(50)];
    int8_t type;
    char cdBdg[TextBytes(10)];
    char nmBdg[TextBytes(255)];
    char cdKvk[TextBytes(3)];
    char nmKvk[TextBytes(255)];
    char cdKpkr[TextBytes(7)];
    // Longer than the other names, which are sized for 255; a copy into one of those can overflow
    // unless it is cut.
    char nmKpkr[TextBytes(512)];
    char cdFnd[TextBytes(2)];
    char nmFnd[TextBytes(255)];
    char cdKfk[TextBytes(6)];
    char nmKfk[TextBytes(255)];
    int8_t isMain;
    int32_t kpkv;
    int32_t ifnRcd;
    int8_t logDel;
};

struct OrgGrpRecord {
    int32_t rcd;
    int32_t upRcd;
    int8_t lev;
    // Unique across all groups by key 3.
    char cd[TextBytes(10)];
    char nm[TextBytes(255)];
};

struct TmpSRecord {
    int32_t rcd;
    // Separates the workstations' entries in the shared file. It leads both keys, so a search for
    // a station's own rows must set it first.
    int32_t station;
    int8_t part;  // 2 KPKV links, 3 KDB links, 20 the main window's organisations
    int32_t idKls;
    int8_t oper;
};

struct DistrRecord {
    int32_t rcd;
    char num[TextBytes(20)];
    uint16_t dt;
    int64_t sum;
    char cmt[TextBytes(255)];
    // 64-bit, unlike the other ids in this record.
    int64_t rcdNmr;
    int8_t view;
    int8_t fond;
    int8_t bjt;
    int8_t type;
    int8_t mType;
    uint16_t lstExp;
    int32_t kshRcd;
    int8_t toDku;
    int8_t stt;
    int32_t krk;
};

struct DstrDetRecord {
    // 64-bit; the bank statement links and the marked cells store it in members of the same width.
    int64_t rcd;
    int32_t dstrRcd;
    int32_t kekvRcd;
    int32_t kpkvRcd;
    int32_t orgRcd;
    int32_t kdbRcd;
    int64_t sum;
    char cmt[TextBytes(255)];
    int8_t autoMark;
    int32_t krk;
    int32_t cdOpr;
    // Holds a date without a time, so two changes on one day cannot be put in order by it.
    uint16_t modDt;
    int32_t modUsr;
    int32_t modSt;
};

struct DkuRecord {
    int32_t rcd;
    char num[TextBytes(10)];
    char name[TextBytes(255)];
    int32_t edrpou;
    uint16_t dtBeg;
    uint16_t dtEnd;
};

// An archived state of a treasury: histRcd identifies the archive row and rcd the treasury, so rcd
// repeats from row to row. The EDRPOU code of DkuRecord has no counterpart here.
struct DkuHistRecord {
    int32_t histRcd;
    int32_t rcd;
    char num[TextBytes(10)];
    char name[TextBytes(255)];
    uint16_t dtBeg;
    uint16_t dtEnd;
};

struct RgnRecord {
    int32_t rcd;
    int32_t num;
    // Text, so it can keep a leading zero, as in 05, which num cannot.
    char shrtNum[TextBytes(2)];
    char name[TextBytes(50)];
};

struct KdbRecord {
    int32_t rcd;
    char num[TextBytes(30)];
    char name[TextBytes(255)];
};

struct NstRecord {
    int32_t orgFlg;
    int32_t kshFlg;
    int32_t disFlg;
};

struct HistoryRecord {
    int32_t idTab;
    int32_t key1;
    int32_t key2;
    int32_t key3;
    char idField[TextBytes(50)];
    char valStr[TextBytes(255)];
    int32_t valNum;
    uint16_t valDate;
    char user[TextBytes(50)];
    // Raw bytes rather than an integer, so it cannot be compared directly with the 16-bit dates.
    uint8_t date[16];  // date and time
    int32_t flag;
};

struct DistrInFlowRecord {
    int64_t rcd;
    int64_t dstrDetRcd;
    int32_t flowRcd;
    int32_t mot;  // 0 expense, 1 income
};

struct DstrDetCelRecord {
    int32_t rcd;
    // Wider than the cell's own id. Columns are bound by member address, so padding before this
    // member does no harm.
    int64_t detRcd;
    int8_t col;  // month 1 to 12, 13 the year
};

// These are single global buffers, shared by all code that works with a table. A nested read of
// the same table replaces the record an outer loop is still using.
extern OrgRecord g_kshOrg;
extern OrgEdtRecord g_kshOrgEdt;
extern KvvRecord g_kshKvv;
extern LinkRecord g_orgKvv;
extern LinkRecord g_orgKvvEdt;
extern LinkRecord g_orgKpk;
extern LinkRecord g_orgKpkEdt;
extern LinkRecord g_orgKdb;
extern OrgSchRecord g_orgSch;
extern OrgGrpRecord g_orgGrp;
extern TmpSRecord g_kshTmpS;
extern DistrRecord g_distr;
extern DstrDetRecord g_dstrDet;
extern DkuRecord g_kshDku;
extern DkuHistRecord g_dkuHist;
extern RgnRecord g_kshRgn;
extern KdbRecord g_kshKdb;
extern NstRecord g_kshNst;
extern HistoryRecord g_kshHistory;
extern DistrInFlowRecord g_distrInFlow;
extern DstrDetCelRecord g_dstrDetCel;

// A descriptor is tied to its buffer through its field list: after reading through g_kshOrgTable,
// look in g_kshOrg.
extern TableDescr g_kshOrgTable;
extern TableDescr g_kshOrgEdtTable;
extern TableDescr g_kshKvvTable;
extern TableDescr g_kshOrgKvvTable;
extern TableDescr g_kshOrgKvvEdtTable;
extern TableDescr g_kshOrgKpkTable;
extern TableDescr g_kshOrgKpkEdtTable;
extern TableDescr g_kshOrgKdbTable;
extern TableDescr g_kshOrgSchTable;
extern TableDescr g_kshOrgGrpTable;
extern TableDescr g_kshTmpSTable;
extern TableDescr g_kshDistrTable;
extern TableDescr g_kshDstrDetTable;
extern TableDescr g_kshDkuTable;
extern TableDescr g_kshDkuHistTable;
extern TableDescr g_kshRgnTable;
extern TableDescr g_kshKdbTable;
extern TableDescr g_kshNstTable;
extern TableDescr g_kshHistoryTable;
extern TableDescr g_kshDistrInFlowTable;
extern TableDescr g_dstrDetCelTable;

// Has no buffer of its own; its records pass through g_orgGrp, as those of g_kshOrgGrpTable do.
extern TableDescr g_aOrgGrpTable;

}  // namespace velta::network
