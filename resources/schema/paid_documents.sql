-- What the flows register reads of the host: the documents a payment or receipt settles (accounts,
-- invoices, consignments, contracts), the settlement columns that name them, the paid documents of
-- a flow per station, and a currency's short name.
ALTER TABLE AccPlt ADD COLUMN AccPlt_RcdAcc INTEGER DEFAULT 0;
ALTER TABLE AccPlt ADD COLUMN AccPlt_RcdCon INTEGER DEFAULT 0;
ALTER TABLE AccPlt ADD COLUMN AccPlt_RcdDog INTEGER DEFAULT 0;
ALTER TABLE AccPlt ADD COLUMN AccPlt_RcdPut INTEGER DEFAULT 0;
ALTER TABLE AccPlt ADD COLUMN AccPlt_RcdOpr INTEGER DEFAULT 0;
CREATE TABLE Acc (bookmark INTEGER PRIMARY KEY, Acc_Rcd INTEGER, Acc_Dat TEXT, Acc_Nmr TEXT COLLATE VNOCASE,
  Acc_NmrExt TEXT COLLATE VNOCASE, Acc_ValCd INTEGER, Acc_SumVal REAL, Acc_SumPlt REAL, Acc_ValKotCd INTEGER DEFAULT 0);
ALTER TABLE SklNk ADD COLUMN SklNk_Type INTEGER DEFAULT 0;
ALTER TABLE SklNk ADD COLUMN SklNk_Dat TEXT;
ALTER TABLE SklNk ADD COLUMN SklNk_Nmr TEXT COLLATE VNOCASE;
ALTER TABLE SklNk ADD COLUMN SklNk_NmrExt TEXT COLLATE VNOCASE;
ALTER TABLE SklNk ADD COLUMN SklNk_ValCd INTEGER;
ALTER TABLE SklNk ADD COLUMN SklNk_Sum REAL;
ALTER TABLE SklNk ADD COLUMN SklNk_SumPlt REAL;
ALTER TABLE SklNk ADD COLUMN SklNk_ValKotCd INTEGER DEFAULT 0;
CREATE TABLE Consg (bookmark INTEGER PRIMARY KEY, Consg_Rcd INTEGER, Consg_DocDat TEXT, Consg_Nmr TEXT COLLATE VNOCASE,
  Consg_NmrExt TEXT COLLATE VNOCASE, Consg_Val INTEGER, Consg_Sm REAL, Consg_SmPlt REAL);
ALTER TABLE DOG ADD COLUMN Dog_OutNum TEXT COLLATE VNOCASE;
ALTER TABLE DOG ADD COLUMN Dog_Val INTEGER;
ALTER TABLE DOG ADD COLUMN Dog_Sym REAL;
ALTER TABLE DOG ADD COLUMN Dog_Kur INTEGER DEFAULT 0;
-- OSKELD's contract operations: what an operation is worth and what is paid of it.
ALTER TABLE DogOp ADD COLUMN DogOp_SmPay REAL DEFAULT 0;
CREATE TABLE svl (bookmark INTEGER PRIMARY KEY, svl_rcd INTEGER, svl_nm TEXT COLLATE VNOCASE,
  Svl_Cd TEXT COLLATE VNOCASE);
CREATE TABLE T_FlwAcc (bookmark INTEGER PRIMARY KEY, FlwAcc_CdSt INTEGER, FlwAcc_RcdFlw INTEGER, FlwAcc_CType INTEGER,
  FlwAcc_AccStt INTEGER, FlwAcc_TypDoc INTEGER, FlwAcc_Rcd INTEGER, FlwAcc_OprRcd INTEGER, FlwAcc_Dat TEXT,
  FlwAcc_Nmr TEXT COLLATE VNOCASE, FlwAcc_NmrE TEXT COLLATE VNOCASE, FlwAcc_Val INTEGER, FlwAcc_ValCur REAL,
  FlwAcc_Sm REAL, FlwAcc_SmPay REAL, FlwAcc_SmKOp REAL, FlwAcc_SvStt INTEGER, FlwAcc_LockStt INTEGER,
  FlwAcc_DogRcd INTEGER, FlwAcc_DogRcdO INTEGER, FlwAcc_Npp INTEGER);
CREATE INDEX T_FlwAcc_ByStation ON T_FlwAcc (FlwAcc_CdSt, FlwAcc_RcdFlw, FlwAcc_CType, FlwAcc_AccStt);
-- A currency's short name, by which a flow's script names it.
ALTER TABLE SVal ADD COLUMN Val_Sh TEXT COLLATE VNOCASE;
