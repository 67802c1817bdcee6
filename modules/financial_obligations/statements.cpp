#include "statements.h"

namespace velta::brasko::sql {

const Statement kRegisterDay = {
    "RubDSQL",
    " SELECT RubD_Date RubDDate, RubD_Year RubDYear, RubD_OuRcd RubDOuRcd  FROM RubD2 WHERE RubD_Rcd = :RubRec_DRcd "};

const Statement kPaymentDocuments = {
    "BnkDocSQL",
    " SELECT BnkDoc_Rcd FROM BnkDocR WHERE BnkDoc_DocLnk2 = 311 AND BnkDoc_RcdLnk2 = :RubFin_Rcd  OR BnkDoc_Rcd IN "
    "(SELECT RfoGrp_BnkRcd FROM RfoGrp WHERE RfoGrp_FinRcd =:RubFin_Rcd) "};

// Every stored line of the obligation with its KEKV code and name (empty when the dictionary lacks
// the KEKV: the save writes back what was loaded, so no line may be left out), the legal
// commitment's line number, and the sums paid by executed payment documents.
const Statement kKekvLines = {
    "RubFKEKSQL",
    "SELECT RubFKEK_KEKRcd, RubFKEK_KEKNpp, RubFKEK_Rcd, RubFKEK_FinRcd, RubFKEK_Year, RubFKEK_Sm, "
    "{fn IFNULL( KEKPaid ,0)} RubFKEK_SmOpl, RubFKEK_OwP, RubFKEK_RKRcd, RubFKEK_RecRcd, "
    "RubFKEK_Sm - {fn IFNULL( KEKPaid ,0)} RubFKEK_SmRest, RubFKEK_Smb, RubFKEK_Date, "
    "{fn IFNULL(RubKEK_KEKNpp,0)} sRub_KEKVNmr, {fn IFNULL(SprSp_Cd, '')} sRub_KEKVCd, "
    "{fn IFNULL(SprSp_Nm, '')} sRub_KEKVNm "
    "FROM RubFKEK LEFT JOIN SprSpp ON RubFKEK_KEKRcd = SprSp_Rcd "
    "LEFT JOIN RubKEKV ON RubKEK_Rcd = RubFKEK_RKRcd "
    "LEFT JOIN (SELECT PaidArt, Sum(PaidSm) KEKPaid FROM ("
    "SELECT FDocSPay_Art PaidArt, FDocSPay_Sm PaidSm FROM FDocSPay INNER JOIN BnkDocR ON FDocSPay_Rcd = BnkDoc_Rcd "
    "WHERE FDocSPay_CdDoc = 1 AND BnkDoc_DocLnk2 = 311 AND BnkDoc_RcdLnk2 = :RubFin_Rcd AND BnkDoc_Stt = 1 "
    "UNION ALL SELECT RfoGrp_ArtRcd PaidArt, RfoGrp_Sm PaidSm FROM RfoGrp INNER JOIN BnkDocR ON RfoGrp_BnkRcd = "
    "BnkDoc_Rcd WHERE RfoGrp_FinRcd = :RubFin_Rcd AND RfoGrp_ArtRcd <> 0 AND BnkDoc_Stt = 1) PaidRows "
    "GROUP BY PaidArt) PaidSums ON PaidArt = RubFKEK_KEKRcd "
    "WHERE RubFKEK_FinRcd = :RubFin_Rcd AND RubFKEK_RecRcd = :RubFin_RecRcd"};

// Per other date, the largest register number of the date; every obligation of the date itself.
const Statement kRegisterNumbers = {
    "RubFinSQL",
    "SELECT Ou_Rcd tOuRcd, RubFin_Dt, Max(RubFin_NmrR) RubFin_NmrR FROM RubFin "
    "INNER JOIN RubRec ON RubRec_Rcd=RubFin_RecRcd INNER JOIN RubD2 ON RubRec_DRcd=RubD_Rcd "
    "INNER JOIN SOu ON RubD_OuRcd=Ou_Rcd WHERE RubD_Year = :sFinPrmYear "
    "AND (RubD_OuRcd = :sFinPrmOuRcd OR :tPrm=1) AND Ou_CdSte=:tCdSte AND RubFin_Dt <> :sFinPrmPerDat "
    "group by ou_rcd, RubFin_Dt "
    "UNION SELECT Ou_Rcd tOuRcd, RubFin_Dt, RubFin_NmrR FROM RubFin "
    "INNER JOIN RubRec ON RubRec_Rcd=RubFin_RecRcd INNER JOIN RubD2 ON RubRec_DRcd=RubD_Rcd "
    "INNER JOIN SOu ON RubD_OuRcd=Ou_Rcd WHERE RubD_Year = :sFinPrmYear "
    "AND (RubD_OuRcd = :RubDOuRcd OR :tPrm=1) AND Ou_CdSte=:tCdSte AND RubFin_Dt = :sFinPrmPerDat "
    "ORDER BY RubFin_Dt, RubFin_NmrR"};

const Statement kEstimateParams = {
    "qwGetParams",
    "SELECT CrtSch_CdKPKR vwCrtSch_CdKPKR, CrtSch_CdRecv vwCrtSch_CdKPOL, CrtSch_CdFND vwCrtSch_CdFND, "
    "Tuvelo_Cd vwTuvelo_Cd FROM SOUPARAM INNER JOIN sou ON ou_rcd=ouparm_ou "
    "INNER JOIN vwCrtSch ON CrtFrm_Rcd=Ou_CdSte and crtsch_rcd=ouparm_val "
    "LEFT JOIN TUVELO ON CrtSch_ifnRCD = Tuvelo_Rcd WHERE Ouparm_Ou = :RubRec_RcdOU and Ouparm_Id = 'X60_BSCd'"};

const Statement kTakenByCode = {
    "qwGetSummRubKek",
    "select sum(RubFKEK_SM) KEKVFIN_SM from rubfin inner join rubfkek on rubfin_rcd = rubfkek_FinRcd "
    "inner join sprspp on RubfKEK_KEKRcd = Sprsp_Rcd where RubFin_Rcd != :RubFin_Rcd "
    "and RubFKEK_RcdOU = :RubRec_RcdOU and RubFin_Dt >= :dateStartYear and RubFin_Dt <= :CurrentDate "
    "and ltrim(SPRSP_CD) = :sRub_KEKVCd"};

const Statement kTakenByGroup = {
    "qwGetSummRubKekGr",
    "select sum(RubFKEK_SM) KEKVFIN_SM from rubfin inner join rubfkek on rubfin_rcd = rubfkek_FinRcd "
    "inner join sprspp on RubfKEK_KEKRcd = Sprsp_Rcd where RubFin_Rcd != :RubFin_Rcd "
    "and RubFKEK_RcdOU = :RubRec_RcdOU and RubFin_Dt >= :dateStartYear and RubFin_Dt <= :CurrentDate "
    "and ltrim(SPRSP_CD) in (select payek_cd from PAYEK where PAYEK_RcdSCRK = "
    "(select min(PAYEK_RcdSCRK) from PAYEK where payek_cd=:sRub_KEKVCd))"};

const Statement kStoreAccount = {"pQwStore", "select SklNk_KAgSch gsDocPtnSch from SklNk where SklNk_Rcd=:RubRec_DcRcd"};

const Statement kContractAccount = {
    "pQwContract", "select dogside_cdshr gsDocPtnSch from dogside where dogside_cd = 2 and dog_rcd=:RubRec_DcRcd"};

// Limited to the payment tBnkrRcd, or all payments with 0; a payment shared by several
// obligations keeps its article groups.
const Statement kGroupArticleSums = {
    "UpdRfoSm",
    "MERGE RfoGrp AS g USING (SELECT grp.bookmark bm, {fn IFNULL(pay.PaySm, 0)} Sm FROM RfoGrp grp /*NOLOCK*/ "
    "LEFT JOIN (SELECT FDocSPay_Rcd, FDocSPay_Art, Sum(FDocSPay_Sm) PaySm FROM FDocSPay /*NOLOCK*/ "
    "WHERE FDocSPay_CdDoc = 1 GROUP BY FDocSPay_Rcd, FDocSPay_Art) pay "
    "ON pay.FDocSPay_Rcd = grp.RfoGrp_BnkRcd AND pay.FDocSPay_Art = grp.RfoGrp_ArtRcd "
    "WHERE grp.RfoGrp_AnlRcd = 0 AND grp.RfoGrp_ArtRcd > 0 AND (:tBnkrRcd = 0 OR grp.RfoGrp_BnkRcd = :tBnkrRcd) "
    "AND grp.RfoGrp_BnkRcd IN (SELECT pairs.RfoGrp_BnkRcd FROM (SELECT DISTINCT RfoGrp_BnkRcd, RfoGrp_FinRcd "
    "FROM RfoGrp /*NOLOCK*/) pairs GROUP BY pairs.RfoGrp_BnkRcd HAVING count(*) = 1)) AS s ON g.bookmark = s.bm "
    "WHEN MATCHED AND g.RfoGrp_Sm <> s.Sm THEN UPDATE SET g.RfoGrp_Sm = s.Sm;"};

const Statement kGroupCardSums = {
    "qRfoGrpAnlSm",
    "MERGE RfoGrp AS g USING (SELECT grp.bookmark bm, {fn IFNULL(anl.AnlSm, 0)} Sm FROM RfoGrp grp /*NOLOCK*/ "
    "LEFT JOIN (SELECT FinAnl_DocRcd, FinAnl_RcdAnl, Sum(FinAnl_Sm) AnlSm FROM FinAnl /*NOLOCK*/ "
    "WHERE FinAnl_CdDoc = 1 GROUP BY FinAnl_DocRcd, FinAnl_RcdAnl) anl "
    "ON anl.FinAnl_DocRcd = grp.RfoGrp_BnkRcd AND anl.FinAnl_RcdAnl = grp.RfoGrp_AnlRcd "
    "WHERE grp.RfoGrp_AnlRcd > 0 AND (:tBnkrRcd = 0 OR grp.RfoGrp_BnkRcd = :tBnkrRcd)) AS s "
    "ON g.bookmark = s.bm WHEN MATCHED AND g.RfoGrp_Sm <> s.Sm THEN UPDATE SET g.RfoGrp_Sm = s.Sm;"};

const Statement kStaleCardGroups = {
    "qRfoGrpAnlDel",
    "DELETE FROM RfoGrp WHERE RfoGrp_AnlRcd > 0 AND (:tBnkrRcd = 0 OR RfoGrp_BnkRcd = :tBnkrRcd) AND NOT EXISTS "
    "(SELECT 1 FROM FinAnl /*NOLOCK*/ WHERE FinAnl_CdDoc = 1 AND FinAnl_DocRcd = RfoGrp_BnkRcd "
    "AND FinAnl_RcdAnl = RfoGrp_AnlRcd)"};

const Statement kOrphanAnalytics = {
    "qFinAnlGone",
    "DELETE FROM FinAnl WHERE FinAnl_CdDoc IN (1, 2, 3, 4, 5, 6, 7, 8, 9, 14, 34, 33, 30, 15, 101) "
    "AND FinAnl_DocRcd > 0 AND (:tBnkrRcd = 0 OR FinAnl_DocRcd = :tBnkrRcd) AND NOT EXISTS "
    "(SELECT 1 FROM BnkDocR /*NOLOCK*/ WHERE BnkDoc_CdDoc = FinAnl_CdDoc AND BnkDoc_Rcd = FinAnl_DocRcd)"};

// Of equal groups the one with the greatest bookmark stays.
const Statement kDuplicateGroups = {
    "UpdRfoSmDup",
    "DELETE FROM RfoGrp WHERE (:tBnkrRcd = 0 OR RfoGrp_BnkRcd = :tBnkrRcd) AND EXISTS (SELECT 1 FROM RfoGrp d "
    "/*NOLOCK*/ WHERE d.RfoGrp_FinRcd = RfoGrp.RfoGrp_FinRcd AND d.RfoGrp_BnkRcd = RfoGrp.RfoGrp_BnkRcd "
    "AND d.RfoGrp_ArtRcd = RfoGrp.RfoGrp_ArtRcd AND d.RfoGrp_AnlRcd = RfoGrp.RfoGrp_AnlRcd "
    "AND d.RfoGrp_Sm = RfoGrp.RfoGrp_Sm AND d.RfoGrp_Rcd = RfoGrp.RfoGrp_Rcd AND d.bookmark > RfoGrp.bookmark)"};

const Statement* const kAll[] = {&kRegisterDay,  &kPaymentDocuments, &kKekvLines,    &kRegisterNumbers,
                                 &kEstimateParams, &kTakenByCode,    &kTakenByGroup, &kStoreAccount,
                                 &kContractAccount, &kGroupArticleSums, &kGroupCardSums, &kStaleCardGroups,
                                 &kOrphanAnalytics, &kDuplicateGroups, nullptr};

}  // namespace velta::brasko::sql
