// The tables of the obligation registers, defined once for every module that compiles them in
// (each module library gets its own descriptors and record buffers). Field storage is grouped per
// table; tables that share fields (RubFKEK and TRubFKEK, FinAnl and TFinAnl) share the storage.
#pragma once

#include <cstdint>
#include <span>

#include "velta/abi/fd.h"
#include "velta/abi/utf8.h"

namespace velta::obligations {

constexpr int16_t kObligationDocCode = 311;  // RubFin_CdDoc of every financial obligation

struct RubFinRecord {
    int32_t rcd;
    int32_t recRcd;  // the legal commitment
    uint16_t dt;
    int32_t ptnRcd;  // counterparty
    int16_t bnkRcd;
    int8_t stt;      // 1 closed
    int32_t shtRcd;  // counterparty account
    int32_t nmrR;    // register number
    int8_t err;
    uint16_t regDat;
    char regNum[TextBytes(100)];
    int8_t dcTpNum;
    int32_t dcRcd;
    int16_t cdDoc;
    int32_t rcdTo;
    uint16_t rgDocDt;
    int32_t nazn;
    char ptnCd[TextBytes(30)];
    char ptnNm[TextBytes(255)];
    char ptnEg[TextBytes(15)];
    char ptnAcc[TextBytes(30)];
    int8_t zprPbk;
    int8_t mskPrsD;
    int32_t cdUsr;
    uint16_t date;  // note date
    int32_t ifnRcd;
};

// One KEKV line: the stored fields of RubFKEK and the working ones of TRubFKEK.
struct KekvLineRecord {
    int32_t rcd;
    int32_t finRcd;
    int32_t kekRcd;
    int32_t recRcd;
    int16_t kekNpp;
    int16_t year;
    int16_t rcdOu;
    int64_t sm;
    int64_t smOpl;
    int64_t owP;
    int32_t rkRcd;
    int8_t smb;
    uint16_t date;
    // TRubFKEK only
    int64_t smRest;
    int16_t kekvNmr;             // sRub_KEKVNmr
    char kekvCd[TextBytes(50)];  // sRub_KEKVCd
    int32_t rcdScrk;
    int64_t smScrk;
};

// sRub_KEKVNm, shared by TRubFKEK and tmKEKV.
extern char g_kekvName[TextBytes(50)];

struct CommitmentKekvRecord {  // tmKEKV
    char cd[TextBytes(50)];
    int32_t kekRcd;
    int16_t kekvNpp;
    int16_t otz;
    int32_t rcd;
    int64_t sm;
    int64_t paid;
    int64_t rest;
    int64_t owP;
    char regNum[TextBytes(15)];
    uint16_t regDat;
    int8_t eraseFlg;
    int32_t rcdScrk;
    int64_t smScrk;
};

struct RubDRecord {  // RubD2, a register day
    int32_t rcd;
    int16_t ouRcd;
    int16_t year;
    uint16_t date;
    int32_t nmr;
};

struct RubRecRecord {
    int32_t rcd;
    int32_t dRcd;
    int8_t dcTpNum;
    int32_t dcRcd;
    uint16_t dtRub;
    int16_t rcdOu;
    int32_t opRcd;
    char dcCd[TextBytes(100)];
    char kAgNm[TextBytes(50)];
    int32_t grp;
    uint16_t dcDate;
    int64_t dcSm;
    int32_t kAgRcd;
    char kAgEg[TextBytes(15)];
    char cellX[TextBytes(10)];
    char cellY[TextBytes(10)];
    char predm[TextBytes(50)];
    char other[TextBytes(100)];
    uint8_t vc;
    uint16_t dtD;
    uint8_t grpHd;
    int8_t flgCls;
    int8_t err;
    int16_t cdDoc;
    int32_t rcdTo;
    uint16_t dtDBg;
    int32_t cdSte;
    uint8_t prZkp;
    int32_t cdUsr;
    char cdZkp[TextBytes(50)];
};

struct RubKekvRecord {
    int32_t rcd;
    int32_t recRcd;
    int32_t dRcd;
    int32_t kekRcd;
    int64_t kekSm;
    int64_t owP;
    int16_t kekNpp;
    int16_t rcdOu;
    int16_t year;
    int16_t otz;
    char regNum[TextBytes(15)];
    uint16_t regDat;
};

struct BnkDocRecord {
    int32_t rcd;
    int16_t cdDoc;
    int16_t docLnk2;  // 311 single link, 525 group member, 0 none
    int32_t rcdLnk2;
    int8_t stt;  // 1 executed
    // The columns the bank page lists and the bank-document module writes.
    int16_t jrnRcd;  // journal of the payment
    char docNmr[TextBytes(20)];
    uint16_t docDat;
    int64_t sm;
    int32_t cdSte;  // site of the payment, 0 in a single-site installation
    int32_t kpkvk;  // source of financing
};

struct RfoGrpRecord {
    int32_t finRcd;
    int32_t bnkRcd;
    int32_t artRcd;
    int64_t anlRcd;
    int64_t sm;
    int32_t rcd;
};

// The items of a payment group (RfoGrpI, by financial obligation) and their KEKV shares (RfoGrpISh).
struct RfoGrpItemRecord {
    int32_t grpRcd;
    int32_t rfoRcd;  // the financial obligation
    int64_t sm;
};
struct RfoGrpShareRecord {
    int32_t grpRcd;
    int32_t kekRcd;
    int64_t sm;
};

struct FDocSPayRecord {
    int16_t cdDoc;
    int32_t rcd;
    int32_t art;
    int32_t cdSpr;
    int64_t sm;
};

struct FinAnlRecord {
    int16_t cdDoc;
    int32_t docRcd;
    int32_t flowRcd;
    int64_t rcdAnl;
    int64_t sm;
};

struct RubAnlRecord {  // tRubAnl: sums per analytic card and document kind
    int16_t cdDoc;
    int32_t docRcd;
    int64_t rcdAnl;
    int64_t sm;
};

struct AnalyticsTreeRecord {  // SysVFAnlT
    char cdOwn[TextBytes(50)];
    int8_t lvl;
    int64_t own;
    char cd[TextBytes(50)];
    int64_t rcd;  // the analytic card or ancestor
    char nmOwn[TextBytes(10)];
    char nm[TextBytes(256)];
    int32_t rcdR;
    int64_t rcdOwn;  // the parent node
    int64_t sm;      // for an inner node the sum of its subtree; 6 decimals
    int64_t smP;     // paid
    int64_t smR;     // rest
};

struct PrdDocUsrRecord {
    int32_t cd;
    int16_t cdDoc;
    unsigned char block[1024];  // L_PrdDocUsr
};

// The host's settlements with counterparties (AccPlt) and its counterparties (PtnRk), as far as
// the modules read them.
struct AccPltRecord {
    int32_t rcdFlw;  // the paying flow
    int8_t mov;
    int64_t sm;
    int8_t val;
    int64_t valCur;  // 8 decimals
    int8_t type;
    int32_t rcdNAc;
};

struct PtnRkRecord {
    int32_t rcd;
    int16_t type;
    char cd[TextBytes(30)];
    char nmSh[TextBytes(50)];
};

// FinFlow: the flows of funds, with the columns the flows register reads or writes.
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

extern AccPltRecord g_accPlt;
extern PtnRkRecord g_ptnRk;
extern TableDescr g_accPltTable;
extern TableDescr g_ptnRkTable;

extern RubFinRecord g_rubFin;
extern KekvLineRecord g_kekvLine;
extern CommitmentKekvRecord g_commitmentKekv;
extern RubDRecord g_rubD;
extern RubRecRecord g_rubRec;
extern RubKekvRecord g_rubKekv;
extern BnkDocRecord g_bnkDoc;
extern RfoGrpRecord g_rfoGrp;
extern RfoGrpItemRecord g_rfoGrpI;
extern RfoGrpShareRecord g_rfoGrpISh;
extern FDocSPayRecord g_fDocSPay;
extern FinAnlRecord g_finAnl;
extern RubAnlRecord g_rubAnl;
extern AnalyticsTreeRecord g_anlTree;
extern PrdDocUsrRecord g_prdDocUsr;

extern TableDescr g_rubFinTable;
extern TableDescr g_rubFkekTable;
extern TableDescr g_tRubFkekTable;
extern TableDescr g_rubDTable;
extern TableDescr g_rubRecTable;
extern TableDescr g_rubKekvTable;
extern TableDescr g_bnkDocRTable;
extern TableDescr g_rfoGrpTable;
extern TableDescr g_rfoGrpITable;
extern TableDescr g_rfoGrpIShTable;
extern TableDescr g_fDocSPayTable;
extern TableDescr g_finAnlTable;
extern TableDescr g_tFinAnlTable;
extern TableDescr g_prdDocUsrTable;

// Temporary tables are one table per name in the process, and both obligation editors keep a
// tmKEKV, a tRubAnl and a SysVFAnlT while they nest: each module defines these under a name of its
// own, with the fields and indexes below.
constexpr size_t kCommitmentKekvFieldCount = 15;
extern const FieldList<kCommitmentKekvFieldCount> g_commitmentKekvList;  // tmKEKV, the legal commitment's KEKV lines
extern const uint8_t kCommitmentKekvIndexes[];
extern MeroFD* const g_rubAnlList[];  // tRubAnl
extern const uint8_t kRubAnlIndexes[];
constexpr TableDescr CommitmentKekvTable(const char* name) {
    return TableDefinition(name, "Темпо-база КЕКВ", kTableTemporary, g_commitmentKekvList, nullptr,
                           kCommitmentKekvIndexes);
}
constexpr TableDescr AnalyticsSumsTable(const char* name) {
    return TableDefinition(name, "Аналитика обязательств", kTableTemporary, g_rubAnlList, nullptr, kRubAnlIndexes);
}
constexpr size_t kAnalyticsTreeFieldCount = 12;
extern const FieldList<kAnalyticsTreeFieldCount> g_anlTreeList;  // SysVFAnlT, the analytics tree
extern const uint8_t kAnlTreeIndexes[];
constexpr TableDescr AnalyticsTreeTable(const char* name) {
    return TableDefinition(name, "БД трансформации аналитики", kTableTemporary, g_anlTreeList, nullptr,
                           kAnlTreeIndexes);
}
extern TableDescr g_tmKekvTable;
extern TableDescr g_rubAnlTable;
extern TableDescr g_anlTreeTable;

// Field descriptors that code names directly (statement parameters, keys, the parameter block).
extern MeroFD g_rubFinRcdField;
extern MeroFD g_rubFinRecRcdField;
extern MeroFD g_rubFinDtField;
extern MeroFD g_rubFinNmrRField;
extern MeroFD g_kekvSmField;
extern MeroFD g_kekvSmOplField;
extern MeroFD g_kekvSmRestField;
extern MeroFD g_prdDocUsrBlockField;

}  // namespace velta::obligations

namespace velta::obligations {

// The field of that name in the table's field list, or null.
MeroFD* FieldOf(const TableDescr& table, const char* name);
// The field of that name among the fields, or null.
MeroFD* FieldNamed(std::span<MeroFD> fields, const char* name);

}  // namespace velta::obligations
