-- The host's tables: counterparties, contracts, store and bank documents, payment codes,
-- organisations, their parameters and dictionaries, document kinds, document journals. A module's descriptor may describe part of one
-- (Brasko's BnkDocR: the link columns); the table here has every column of such a descriptor.
CREATE TABLE PtnRk (bookmark INTEGER PRIMARY KEY, Ptn_Rcd INTEGER, Ptn_Type INTEGER, Ptn_Cd TEXT COLLATE VNOCASE,
  Ptn_CdOKPO TEXT COLLATE VNOCASE, Ptn_Inn TEXT COLLATE VNOCASE, Ptn_RepNm TEXT COLLATE VNOCASE,
  Ptn_NmSh TEXT COLLATE VNOCASE, Ptn_CdSrt TEXT COLLATE VNOCASE, Ptn_CdRgn INTEGER, Ptn_Opl INTEGER,
  Ptn_RcdAgn INTEGER, Ptn_Del INTEGER DEFAULT 0, Ptn_Flg INTEGER DEFAULT 1, PtnGrpk_Rcd INTEGER,
  Ptn_CdCnt INTEGER);
CREATE TABLE ptnschk (bookmark INTEGER PRIMARY KEY, ptn_rcd INTEGER, PtnSch_Rcd INTEGER,
  PtnSch_Nsc TEXT COLLATE VNOCASE, PtnSch_Bnk INTEGER, PtnSch_Main INTEGER, PtnSch_BCd INTEGER);
-- The settlements journal's sources: counterparty groups (a tree through PtnGrpk_RCDP), branches,
-- banks, the settlement register AccPlt, balance equivalents, the sites of a station's list,
-- BRISEL's accounting periods (the first one of a kind) and DEZORAV's currency rates.
CREATE TABLE PtnGrpK (bookmark INTEGER PRIMARY KEY, PtnGrpk_Rcd INTEGER, PtnGrpk_RCDP INTEGER,
  PtnGrp_Cdk TEXT COLLATE VNOCASE);
CREATE TABLE PtnFilK (bookmark INTEGER PRIMARY KEY, Ptn_Rcd INTEGER, Filia_Main INTEGER,
  Filia_Adr TEXT COLLATE VNOCASE, Filia_Phn TEXT COLLATE VNOCASE);
CREATE TABLE Bank (bookmark INTEGER PRIMARY KEY, Bank_Rcd INTEGER, Bank_Nm TEXT COLLATE VNOCASE,
  Bank_Bik TEXT COLLATE VNOCASE, Bank_KorShc TEXT COLLATE VNOCASE);
CREATE TABLE AccPlt (bookmark INTEGER PRIMARY KEY, AccPlt_RcdCnt INTEGER, AccPlt_Dat TEXT, AccPlt_Mov INTEGER,
  AccPlt_VarDoc INTEGER, AccPlt_Sm REAL, AccPlt_Val INTEGER, AccPlt_ValCur REAL, AccPlt_Type INTEGER,
  AccPlt_CdDoc INTEGER, AccPlt_IgnStt INTEGER DEFAULT 0, AccPlt_PrmAcc INTEGER DEFAULT 0, AccPlt_RcdFlw INTEGER,
  AccPlt_RcdNAc INTEGER, AccPlt_CdSte INTEGER);
-- The settlements journal's paths: a counterparty's movements by currency and day, in the order its
-- statements group them; the latest day of a kind of movement.
CREATE INDEX AccPlt_ByCounterparty ON AccPlt (AccPlt_RcdCnt, AccPlt_Val, AccPlt_Dat);
CREATE INDEX AccPlt_ByKind ON AccPlt (AccPlt_RcdCnt, AccPlt_VarDoc, AccPlt_Mov, AccPlt_Dat);
CREATE TABLE BalCnt (bookmark INTEGER PRIMARY KEY, BalCnt_Rcd INTEGER, BalCnt_SmEq REAL, BalCnt_DocDat TEXT,
  BalCnt_DocNmr TEXT, BalCnt_TypDoc INTEGER DEFAULT 0, BalCnt_SmTax REAL DEFAULT 0, BalCnt_Otv INTEGER DEFAULT 0);
CREATE TABLE ListSte (bookmark INTEGER PRIMARY KEY, ListSte_Station INTEGER, ListSte_CdSte INTEGER);
CREATE TABLE AccPeriod (bookmark INTEGER PRIMARY KEY, Prd_Kind INTEGER, Prd_Dat TEXT);
CREATE TABLE ValCurs (bookmark INTEGER PRIMARY KEY, Curs_Val INTEGER, Curs_Type INTEGER, Curs_Dat TEXT,
  Curs_Rate REAL);
CREATE TABLE SVal (bookmark INTEGER PRIMARY KEY, Val_Cd INTEGER, Val_Nm TEXT COLLATE VNOCASE, Val_Mn INTEGER);
CREATE TABLE DOG (bookmark INTEGER PRIMARY KEY, Dog_Rcd INTEGER, Dog_Num TEXT COLLATE VNOCASE, Dog_DtDog TEXT,
  Dog_DatBeg TEXT, Dog_DatEnd TEXT, Dog_Jrn INTEGER DEFAULT 0, Dog_SDoc INTEGER DEFAULT 0, Dog_Otv INTEGER DEFAULT 0);
CREATE TABLE dogside (bookmark INTEGER PRIMARY KEY, dog_rcd INTEGER, dogside_cd INTEGER,
  dogside_cdshr TEXT COLLATE VNOCASE);
CREATE TABLE DogOp (bookmark INTEGER PRIMARY KEY, DogOp_Rcd INTEGER, DogOp_ISm REAL);
CREATE TABLE SklNk (bookmark INTEGER PRIMARY KEY, SklNk_Rcd INTEGER, SklNk_KAgSch TEXT COLLATE VNOCASE,
  SklNk_Stt INTEGER DEFAULT 0);
CREATE TABLE SklAcc (bookmark INTEGER PRIMARY KEY, SklAcc_Rcd INTEGER, SklAcc_KAgRcd INTEGER, SklAcc_Dt TEXT,
  SklAcc_KAgSch INTEGER, SklAcc_Sm REAL);
CREATE TABLE BnkDocR (bookmark INTEGER PRIMARY KEY, BnkDoc_Rcd INTEGER, BnkDoc_CdDoc INTEGER, BnkDoc_DocLnk2 INTEGER,
  BnkDoc_RcdLnk2 INTEGER, BnkDoc_Stt INTEGER, BnkDoc_KPKVK INTEGER, BnkDoc_JrnRcd INTEGER,
  BnkDoc_DocNmr TEXT COLLATE VNOCASE, BnkDoc_DocDat TEXT, BnkDoc_Sm REAL, BnkDoc_CdSte INTEGER);
-- KEKV codes: PayEK_RcdSCRK the aggregating KEKV (0 none), PayEK_RcdPar the parent, PayEK_TypPar the kind bits.
CREATE TABLE payek (bookmark INTEGER PRIMARY KEY, PayEK_Rcd INTEGER, PayEK_RcdSCRK INTEGER,
  payek_cd TEXT COLLATE VNOCASE, PayEK_CdF TEXT COLLATE VNOCASE, PayEK_Nm TEXT COLLATE VNOCASE,
  PayEK_TypPar INTEGER DEFAULT 0, PayEK_RcdPar INTEGER DEFAULT 0, PayEK_Lev INTEGER DEFAULT 1);
-- The imports find a KEKV by its code, the windows by its record number.
CREATE INDEX PayEK_ByCode ON payek (payek_cd);
CREATE INDEX PayEK_ByRecord ON payek (PayEK_Rcd);
CREATE TABLE SOu (bookmark INTEGER PRIMARY KEY, Ou_Rcd INTEGER, Ou_CdSte INTEGER, Ou_Nm TEXT COLLATE VNOCASE,
  Ou_CdTou INTEGER DEFAULT 1, Ou_Flg INTEGER DEFAULT 0);
CREATE TABLE SOuParam (bookmark INTEGER PRIMARY KEY, OuParm_Ou INTEGER, OuParm_Id TEXT COLLATE VNOCASE,
  OuParm_Val TEXT COLLATE VNOCASE);
CREATE TABLE CrtParm (bookmark INTEGER PRIMARY KEY, CrtParm_Id TEXT COLLATE VNOCASE,
  CrtParm_Val TEXT COLLATE VNOCASE);
-- Site parameters of the multi-site mode, per site (Dalpin_Rcd).
CREATE TABLE SteParm (bookmark INTEGER PRIMARY KEY, SteParm_Id TEXT COLLATE VNOCASE,
  SteParm_Val TEXT COLLATE VNOCASE, Dalpin_Rcd INTEGER);
-- Sites of the multi-site mode with their organisation's EDRPOU, level and parent site; the enterprise card of a single site.
CREATE TABLE Dalpin (bookmark INTEGER PRIMARY KEY, Dalpin_Rcd INTEGER, Dalpin_Cd TEXT COLLATE VNOCASE,
  Dalpin_Nm TEXT COLLATE VNOCASE, Dalpin_EDR TEXT COLLATE VNOCASE, Dalpin_Lev INTEGER, Dalpin_Par INTEGER DEFAULT 0);
CREATE TABLE CrtFrm1 (bookmark INTEGER PRIMARY KEY, CrtFrm_Rcd INTEGER, CrtFrm_OKPO TEXT COLLATE VNOCASE);
-- Access rows of document groups: a user's (UsrOu_Role 0) or a role's (1), with the rights UsrDoc_Rt.
-- A user without a row under a business process holds every right on its groups.
CREATE TABLE UserOuDoc (bookmark INTEGER PRIMARY KEY, UsrDoc_Rcd INTEGER, UsrDoc_CdBpr INTEGER,
  UsrOu_Role INTEGER DEFAULT 0, UsrOu_CdUsr INTEGER DEFAULT 0, UsrDoc_Rt INTEGER DEFAULT 0);
-- Access objects: an element UsrObj_Rcd of the access type UsrObj_Type under the business process
-- UsrObj_Bp granted to a user or a role, with the rights UsrObj_Rt. A user without an access object
-- of a type and process holds every right of it.
CREATE TABLE UserOuObj (bookmark INTEGER PRIMARY KEY, UsrObj_Type INTEGER, UsrObj_Bp INTEGER DEFAULT 0,
  UsrObj_Rcd INTEGER DEFAULT 0, UsrOu_Role INTEGER DEFAULT 0, UsrOu_CdUsr INTEGER DEFAULT 0,
  UsrObj_Rt INTEGER DEFAULT 0);
CREATE INDEX UserOuObj_ByObject ON UserOuObj (UsrObj_Type, UsrObj_Bp, UsrObj_Rcd);
-- LANTEM's refused actions on an accounting object for a user or a role (bit 1 insert, 2 edit,
-- 4 delete); a user without a row may do every action.
CREATE TABLE UserOuAct (bookmark INTEGER PRIMARY KEY, UsrAct_Ou INTEGER, UsrOu_Role INTEGER DEFAULT 0,
  UsrOu_CdUsr INTEGER DEFAULT 0, UsrAct_Deny INTEGER DEFAULT 0);
CREATE TABLE UserToRole (bookmark INTEGER PRIMARY KEY, User_Rcd INTEGER, UserRole_Rcd INTEGER, UserRole_Firm INTEGER);
-- The kernel's users and roles, read by the budget card's visa page.
CREATE TABLE "User" (bookmark INTEGER PRIMARY KEY, User_Rcd INTEGER, User_Nm TEXT COLLATE VNOCASE,
  User_FIO TEXT COLLATE VNOCASE);
CREATE TABLE UserRole (bookmark INTEGER PRIMARY KEY, UserRole_Rcd INTEGER, UserRole_Nm TEXT COLLATE VNOCASE);
-- HURNEK's saved selection settings: a window's block, kept whole per user, document kind and window.
CREATE TABLE SelSvPrm (bookmark INTEGER PRIMARY KEY, SelSv_User INTEGER, SelSv_Kind INTEGER, SelSv_Window INTEGER,
  SelSv_Block BLOB);
CREATE UNIQUE INDEX SelSvPrm_ByOwner ON SelSvPrm (SelSv_User, SelSv_Kind, SelSv_Window);
CREATE TABLE SprSpp (bookmark INTEGER PRIMARY KEY, SprSp_Rcd INTEGER, SprSp_Cd TEXT COLLATE VNOCASE,
  SprSp_Nm TEXT COLLATE VNOCASE, SprSP_CdSpr INTEGER, SprSP_Grp INTEGER DEFAULT 0, SprSPP_Lev INTEGER DEFAULT 1);
CREATE TABLE SprF (bookmark INTEGER PRIMARY KEY, SprF_Spr INTEGER, SprF_Rcd INTEGER, SprF_Txt TEXT);
CREATE TABLE vwCrtSch (bookmark INTEGER PRIMARY KEY, CrtSch_Rcd INTEGER, CrtFrm_Rcd INTEGER,
  CrtSch_CdKPKR TEXT COLLATE VNOCASE, CrtSch_CdRecv TEXT COLLATE VNOCASE, CrtSch_CdFND TEXT COLLATE VNOCASE,
  CrtSch_ifnRCD INTEGER, CrtSch_CdKVK TEXT COLLATE VNOCASE, CrtSch_Sch TEXT COLLATE VNOCASE, CrtSch_Type INTEGER,
  CrtSch_Bank INTEGER);
CREATE TABLE TUVELO (bookmark INTEGER PRIMARY KEY, Tuvelo_Rcd INTEGER, Tuvelo_Cd TEXT COLLATE VNOCASE,
  Tuvelo_Nm TEXT COLLATE VNOCASE, Tuvelo_TypPar INTEGER DEFAULT 0, Tuvelo_DatBeg TEXT DEFAULT '1876-12-31',
  Tuvelo_DatEnd TEXT DEFAULT '1876-12-31', Tuvelo_RcdPar INTEGER DEFAULT 0, Tuvelo_Lev INTEGER DEFAULT 1);
-- The chart of accounts: an account's code and the analytic card its postings' items belong to (0 none).
CREATE TABLE Pls (bookmark INTEGER PRIMARY KEY, Pls_Rcd INTEGER, Pls_Cd TEXT COLLATE VNOCASE, Pls_CdAnl INTEGER DEFAULT 0);
-- Analytic cards (AnlCrd_NumLvl levels) and the receiver of each level: its number from 1 and analytics kind.
CREATE TABLE AnlCard (bookmark INTEGER PRIMARY KEY, AnlCrd_Rcd INTEGER, AnlCrd_Cd TEXT COLLATE VNOCASE,
  AnlCrd_NmS TEXT COLLATE VNOCASE, AnlCrd_Nm TEXT COLLATE VNOCASE, AnlCrd_NumLvl INTEGER DEFAULT 0);
CREATE TABLE AnlCrdRcv (bookmark INTEGER PRIMARY KEY, AnlCrdR_Crd INTEGER, AnlCrdR_Type INTEGER, AnlCrdR_Nmr INTEGER,
  AnlCrdR_Nm TEXT COLLATE VNOCASE);
-- Analytic cards with their parent; XANL_KRT is the card file a card belongs to. A card's analytic items: on
-- card XAnl_CdCrd at level XAnl_Lvl, the reference element XAnl_RcdR.
CREATE TABLE XANL (bookmark INTEGER PRIMARY KEY, XANL_RCD INTEGER, XANL_OWN INTEGER, XANL_CD TEXT, XANL_NM TEXT,
  XANL_KRT INTEGER, XAnl_CdCrd INTEGER, XAnl_Lvl INTEGER, XAnl_RcdR INTEGER, XAnl_CdOwn INTEGER, XAnl_Del INTEGER DEFAULT 0);
CREATE UNIQUE INDEX XAnl_ByRecord ON XANL (XANL_RCD);
CREATE INDEX XAnl_ByOwner ON XANL (XANL_OWN);
CREATE UNIQUE INDEX XAnl_ByItem ON XANL (XAnl_CdCrd, XAnl_Lvl, XANL_OWN, XAnl_RcdR);
CREATE INDEX XAnl_ByDeleted ON XANL (XAnl_CdCrd, XAnl_Del);
CREATE INDEX XAnl_ByCode ON XANL (XAnl_CdCrd, XANL_OWN, XANL_CD);
-- The posting state of documents (1 posted in part, 2 in full; no row: not posted), by document code
-- and id, a document posted row by row with its row in Srd_Cdopr: one row per document.
CREATE TABLE Srd (bookmark INTEGER PRIMARY KEY, Srd_CdDoc INTEGER, Srd_DocRcd INTEGER, Srd_Cdopr INTEGER DEFAULT 0,
  Srd_Stt INTEGER, Srd_Rcd INTEGER, Srd_OprNm TEXT COLLATE VNOCASE, Srd_DocNmr TEXT COLLATE VNOCASE);
CREATE UNIQUE INDEX Srd_ByDocument ON Srd (Srd_CdDoc, Srd_DocRcd, Srd_Cdopr);
-- PELDOR's postings generated for the document at hand, and the ledger's postings of stored
-- documents (a document posted row by row keeps the row in Srd_Cdopr, its site in Srd_CdSte).
CREATE TABLE Prw (bookmark INTEGER PRIMARY KEY, Prw_Sm REAL, Prw_Note TEXT COLLATE VNOCASE);
-- A posting (state 0) is on debit account Prw_Dt and credit Prw_Kt with an analytic item on each side, in
-- currency Prw_Val at rate Prw_ValCur, dated Srd_Dat.
CREATE TABLE SrdPrw (bookmark INTEGER PRIMARY KEY, Srd_CdDoc INTEGER, Srd_DocRcd INTEGER, Srd_Cdopr INTEGER,
  Srd_Stt INTEGER DEFAULT 0, Srd_CdSte INTEGER, Prw_Sm REAL, Prw_Note TEXT COLLATE VNOCASE, Srd_Rcd INTEGER,
  Srd_Cd INTEGER DEFAULT 0, Srd_PlsBk INTEGER DEFAULT 0, Srd_DatPer TEXT DEFAULT '1876-12-31',
  Srd_Dat TEXT DEFAULT '1876-12-31', Srd_CdBpr INTEGER DEFAULT 0, Prw_Dt INTEGER DEFAULT 0, Prw_Kt INTEGER DEFAULT 0,
  Prw_RcdCrdDt INTEGER DEFAULT 0, Prw_RcdCrdKt INTEGER DEFAULT 0, Prw_Val INTEGER DEFAULT 0, Prw_ValCur REAL DEFAULT 0,
  Prw_PostCode INTEGER DEFAULT 0, Prw_Mask INTEGER DEFAULT 0);
CREATE INDEX SrdPrw_ByDate ON SrdPrw (Srd_Stt, Srd_Dat);
CREATE TABLE SDoc (bookmark INTEGER PRIMARY KEY, SDoc_Rcd INTEGER, SDoc_NmShort TEXT COLLATE VNOCASE);
-- The chart of accounts: the postings view names a posting's accounts, the usage check reads the card
-- an account is bound to.
CREATE TABLE SprPls (bookmark INTEGER PRIMARY KEY, SprPls_Rcd INTEGER, SprPls_Sch TEXT COLLATE VNOCASE,
  SprPls_CdAnl INTEGER DEFAULT 0);
CREATE TABLE JR (bookmark INTEGER PRIMARY KEY, JR_Rcd INTEGER, JR_CdBpr INTEGER, JR_CdDoc INTEGER, JR_Ou INTEGER,
  JR_Nm TEXT COLLATE VNOCASE, JR_Cd TEXT COLLATE VNOCASE);
-- Scripted host behaviour: journal rights PORVEK6 refuses, and the edits the payment editor saves.
CREATE TABLE JRDeny (bookmark INTEGER PRIMARY KEY, JRDeny_Jrn INTEGER, JRDeny_Action INTEGER);
CREATE TABLE BnkDocEdit (bookmark INTEGER PRIMARY KEY, BnkEdit_Rcd INTEGER, BnkEdit_Sm REAL);
-- QUENTAR's marked records put to the server, per mark set and station.
-- KELVOS's estimate records and the documents' links to them (by document kind and record).
CREATE TABLE SmtRec (bookmark INTEGER PRIMARY KEY, SmtRec_Rcd INTEGER);
CREATE TABLE SmtLnk (bookmark INTEGER PRIMARY KEY, SmtLnk_Kind INTEGER, SmtLnk_Rcd INTEGER, SmtLnk_Smt INTEGER);
CREATE TABLE SrvMarks (bookmark INTEGER PRIMARY KEY, Mark_Set INTEGER, Mark_Station INTEGER, Mark_Rcd INTEGER);
-- The server's marks under the names the export statements read.
CREATE VIEW ServerMrk AS SELECT Mark_Rcd AS ServerMrk_Rcd, Mark_Station AS ServerMrk_Sess, Mark_Set AS ServerMrk_Type
  FROM SrvMarks;
-- KPKV codes of the budget classification with their budget code (1 state, 2 local, 0 any budget),
-- validity (the open date 1876-12-31 for none) and SysKbk_Prz 1 for a programme code.
CREATE TABLE SysKbk (bookmark INTEGER PRIMARY KEY, SysKbk_Rcd INTEGER, SysKbk_Cd TEXT COLLATE VNOCASE,
  SysKbk_Nm TEXT COLLATE VNOCASE, SysKbk_BCd INTEGER DEFAULT 0, SysKbk_DatBeg TEXT DEFAULT '1876-12-31',
  SysKbk_DatEnd TEXT DEFAULT '1876-12-31', SysKbk_KCd TEXT COLLATE VNOCASE, SysKbk_KB TEXT COLLATE VNOCASE,
  SysKbk_Prz INTEGER DEFAULT 0);
-- Departmental classification (KVK) codes and names by dictionary type.
CREATE TABLE SYSKPK (bookmark INTEGER PRIMARY KEY, SysKpk_Cd TEXT COLLATE VNOCASE, SYSKPK_NM TEXT COLLATE VNOCASE,
  SYSKPK_TYPE INTEGER);
-- Cash orders, as the advance report's orders read them.
CREATE TABLE CashDocR (bookmark INTEGER PRIMARY KEY, CashDoc_Rcd INTEGER, CashDoc_CdDoc INTEGER,
  CashDoc_DocDat TEXT DEFAULT '1876-12-31', CashDoc_DocNmr TEXT COLLATE VNOCASE, CashDoc_Sm REAL DEFAULT 0);
-- Advance reports: their journal.
CREATE TABLE avnr (bookmark INTEGER PRIMARY KEY, Avn_Rcd INTEGER, Avn_JrnRcd INTEGER DEFAULT 0);
-- The operation lines of advance reports (Avn_Rcd the report) and the taxes of each line.
CREATE TABLE AvnOpr (bookmark INTEGER PRIMARY KEY, Avn_Rcd INTEGER, AvnOpr_Rcd INTEGER,
  AvnOpr_Dat TEXT DEFAULT '1876-12-31', AvnOpr_DocNmr TEXT COLLATE VNOCASE DEFAULT '', AvnOpr_Val INTEGER DEFAULT 0,
  AvnOpr_ValCur REAL DEFAULT 0, AvnOpr_SmVal REAL DEFAULT 0, AvnOpr_Sm REAL DEFAULT 0, AvnOpr_SmU REAL DEFAULT 0,
  AvnOpr_Note TEXT COLLATE VNOCASE DEFAULT '', AvnOpr_Art INTEGER DEFAULT 0, AvnOpr_CdSpr INTEGER DEFAULT 0,
  AvnOpr_Sch INTEGER DEFAULT 0, AvnOpr_SchACrd INTEGER DEFAULT 0, AvnOpr_TaxMdl INTEGER DEFAULT 0,
  AvnOpr_SmTax REAL DEFAULT 0, AvnOpr_CntRcd INTEGER DEFAULT 0, AvnOpr_CdSch INTEGER DEFAULT 0,
  AvnOpr_DayCnt INTEGER DEFAULT 0);
CREATE TABLE AvnOprTax (bookmark INTEGER PRIMARY KEY, AvnOpr_Rcd INTEGER, AvnOpr_TaxCd INTEGER DEFAULT 0,
  AvnOpr_TaxRate INTEGER DEFAULT 0, AvnOpr_TaxSm REAL DEFAULT 0, AvnOpr_TaxSmT REAL DEFAULT 0);
-- Payroll-list rows: the list, the employee, the department and the sums.
CREATE TABLE Lp (bookmark INTEGER PRIMARY KEY, Lp_Rcd INTEGER, LpCt_Rcd INTEGER, Lp_Tn INTEGER DEFAULT 0,
  Lp_SmKVp REAL DEFAULT 0, Lp_SmPrv REAL DEFAULT 0, Lp_Pdr TEXT COLLATE VNOCASE);
-- KAVUNE's audit list of users' actions on documents.
CREATE TABLE PrtLevel1 (bookmark INTEGER PRIMARY KEY, Prt_Action INTEGER, Prt_Type INTEGER, Prt_Text TEXT,
  Prt_Rcd INTEGER, Prt_User INTEGER);
-- BRISEL's number registers: a numbered document table and the last number it proposed.
CREATE TABLE NmrReg (bookmark INTEGER PRIMARY KEY, NmrReg_Rcd INTEGER, NmrReg_Table TEXT COLLATE VNOCASE,
  NmrReg_Last INTEGER DEFAULT 0);
-- The numbers a register gave, each under its record: held by a document, or given back (NmrNum_Free 1).
CREATE TABLE NmrNum (bookmark INTEGER PRIMARY KEY, NmrNum_Rcd INTEGER, NmrNum_Reg INTEGER, NmrNum_Nmr INTEGER,
  NmrNum_Free INTEGER DEFAULT 0);
-- The system dictionaries: rows of a dictionary number in a language.
CREATE TABLE SSpr (bookmark INTEGER PRIMARY KEY, SprSpr_Cd INTEGER, Spr_CdLng INTEGER, Spr_Cd INTEGER, Spr_Rcd INTEGER,
  Spr_Nm TEXT COLLATE VNOCASE, Spr_NmShort TEXT COLLATE VNOCASE, Spr_NmLong TEXT COLLATE VNOCASE);
-- Site cards: the KVK code of each site.
CREATE TABLE SteFrm (bookmark INTEGER PRIMARY KEY, Dalpin_Rcd INTEGER, SteFrm_KVK TEXT COLLATE VNOCASE);
-- The enterprise cards (CrtFrm_Card 0 the current one, in force with the open date 1876-12-31) of the
-- sites in CrtFrm_CdSte: names, KVK and signatories; the export's and signatories' statements key them by
-- site through CrtFrm_Rcd. Their phones and addresses by kind (CrtAdr_Cd 1 the address, 5 the phones).
CREATE TABLE vwCrtFrm (bookmark INTEGER PRIMARY KEY, CrtFrm_Rcd INTEGER, CrtFrm_CdSte INTEGER,
  CrtFrm_Dat TEXT DEFAULT '1876-12-31', CrtFrm_Card INTEGER DEFAULT 0,
  CrtFrm_Nm TEXT COLLATE VNOCASE, CrtFrm_NmFull TEXT COLLATE VNOCASE, CrtFrm_KVK TEXT COLLATE VNOCASE,
  CrtFRM_RkFIO TEXT COLLATE VNOCASE, CrtFRM_RkDol TEXT COLLATE VNOCASE, CrtFRM_FnFIO TEXT COLLATE VNOCASE,
  CrtFRM_FnDol TEXT COLLATE VNOCASE);
CREATE TABLE vwCrtTlf (bookmark INTEGER PRIMARY KEY, CrtFrm_Rcd INTEGER, CrtFrm_Card INTEGER DEFAULT 0,
  CrtAdr_Cd INTEGER, CrtTlf_Cd INTEGER DEFAULT 0, CrtTlf_Nmr TEXT COLLATE VNOCASE);
CREATE TABLE vwCrtAdr (bookmark INTEGER PRIMARY KEY, CrtFrm_Rcd INTEGER, CrtFrm_Card INTEGER DEFAULT 0,
  CrtAdr_Cd INTEGER, CrtAdr_Cntr TEXT COLLATE VNOCASE, CrtAdr_Town TEXT COLLATE VNOCASE,
  CrtAdr_Str TEXT COLLATE VNOCASE, CrtAdr_Hs TEXT COLLATE VNOCASE);
-- The signature sets of a site and module, and their entries (code 2 the head, 3 the chief accountant).
CREATE TABLE SprSign (bookmark INTEGER PRIMARY KEY, SprSign_Rcd INTEGER, SprSign_Nm TEXT COLLATE VNOCASE,
  SprSign_CdSte INTEGER, SprSign_Bp INTEGER);
CREATE TABLE SprSignS (bookmark INTEGER PRIMARY KEY, SprSignS_Sign INTEGER, SprSignS_Code INTEGER,
  SprSignS_FIO TEXT COLLATE VNOCASE, SprSignS_DolNm TEXT COLLATE VNOCASE);
-- What refers to an analytic item: budget variables and document analytics (and SprPls above).
CREATE TABLE Vbl (bookmark INTEGER PRIMARY KEY, Vbl_Rcd INTEGER, Vbl_Anl INTEGER DEFAULT 0);
CREATE TABLE FclDocAnl2 (bookmark INTEGER PRIMARY KEY, FclDocAnl_Rcd INTEGER, FclDocAnl_Crd INTEGER DEFAULT 0);
