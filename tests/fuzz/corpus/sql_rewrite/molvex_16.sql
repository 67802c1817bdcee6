Select 0 IMPORG_RM, KshOrg_KVK IMPORG_KVK, KshOrg_Rgn IMPORG_KOBL, KshOrg_KPOL IMPORG_KPOL,  CrtParm_Val IMPORG_BUDGET,{fn IFNULL(OrgKVV_IDKVV, 0)} IMPORG_KFK, 0 IMPORG_KEKV, 0 IMPORG_SUMA, 0 IMPORG_MFO, '' IMPORG_NLS,  :pDate IMPORG_DOK, '' IMPORG_KS, 1 IMPORG_IPS  From KshOrg  Left Join KshOrgKVV On OrgKVV_IDOrg = KshOrg_Rcd  Left Join (Select CrtParm_Val From CrtParm Where CrtParm_Id = 'KshBgCode') CrtParmBg On (1 = 1)  Where (KshOrg_KRK = :prmKshSelKRK OR KshOrg_KPOL = :prmKshSelKRK /*cast(:prmKshSelKRK as int)*/) 
 And KshOrg_DtBeg <= :KshChanHistoryDate/*:prmOrgDtExp*/ 
 And (KshOrg_DtEnd = {d '1876-12-31'} Or KshOrg_DtEnd >= :KshChanHistoryDate/*:prmOrgDtExp*/) 
 And KshOrg_KVK = :KshChanHistoryKVK 
