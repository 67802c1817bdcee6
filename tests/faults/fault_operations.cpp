/*
 * Holds the table that drives the fault runs: one row for an operation, with the SQL that reads
 * back what it changes. The test in fault_runs_test.cpp is instantiated over this table; it builds
 * a base from a row's setup and inputs, then runs the row's queries on the base, after a whole run
 * and after each faulted one. Results become text rows compared in sequence, so every query has an
 * ORDER BY. Sums go through printf('%.2f', ...) to compare as text with two decimals.
 */
#include "fault_operations.h"

namespace velta::faults {

namespace {

// Both distribution operations read these rows. The export needs them besides its DBF file: a new
// file with the old rows passes as whole, but changed rows beside an old or absent file fail the
// check.
constexpr const char* kDistributions =
    "SELECT Distr_Num, Distr_Dt, Distr_KshRcd, Distr_Fond, Distr_Bjt, Distr_Type, printf('%.2f', Distr_Sum), "
    "Distr_KRK, Distr_LstExp FROM KshDistr ORDER BY Distr_Num";
// The join leads each line with its parent's Distr_Num. As the import is one unit, headers stored
// without their lines match neither the before nor the after rows and fail.
constexpr const char* kDistributionRows =
    "SELECT Distr_Num, DstrDet_KEKVRcd, DstrDet_KPKVRcd, DstrDet_OrgRcd, printf('%.2f', DstrDet_Sum), DstrDet_Cmt "
    "FROM KshDstrDet JOIN KshDistr ON Distr_Rcd = DstrDet_DstrRcd ORDER BY Distr_Num, DstrDet_KEKVRcd";

// Each row's register day first (see closing.setup.scn): a day goes with all under it or stays whole.
const std::vector<const char*> kClosedDays = {
    "SELECT RubD_Rcd, 'day', RubD_Date FROM RubD2 ORDER BY 1",
    "SELECT RubRec_Rcd % 100, 'commitment', RubRec_Rcd FROM RubRec ORDER BY 3",
    "SELECT RubKEK_Rcd / 10 % 100, 'commitment line', RubKEK_Rcd FROM RubKEKV ORDER BY 3",
    "SELECT RubFin_Rcd % 100, 'obligation', RubFin_Rcd FROM RubFin ORDER BY 3",
    "SELECT RubFKEK_Rcd / 10 % 100, 'obligation line', RubFKEK_Rcd FROM RubFKEK ORDER BY 3",
    "SELECT FinAnl_DocRcd % 100, 'analytics', FinAnl_CdDoc, FinAnl_DocRcd FROM FinAnl ORDER BY 3, 4",
    "SELECT RfoGrp_Rcd % 100, 'payment group', RfoGrp_Rcd FROM RfoGrp ORDER BY 3",
    "SELECT RfoGrp_Rcd % 100, 'group item', RfoGrp_Rcd, RfoGrpI_RfoRcd FROM RfoGrpI ORDER BY 3",
    "SELECT RfoGrp_Rcd % 100, 'group share', RfoGrp_Rcd, RfoGrpISh_KEKRcd FROM RfoGrpISh ORDER BY 3"};

// A grouping's KEKV lines with their sums and what the group head owes.
const char* const kGroupedKekvLines =
    "SELECT RubKEK_RecRcd, RubKEK_KEKRcd, RubKEK_KEKNpp, printf('%.2f', RubKEK_KEKSm), printf('%.2f', RubKEK_OwP) "
    "FROM RubKEKV ORDER BY 1, 2";

}  // namespace

const std::vector<Operation> kFaultOperations = {
    {"closing", {"closing.setup.scn"}, {}, "", kClosedDays, true, {}, ""},
    {"grouping",
     {"grouping.setup.scn"},
     {},
     "",
     {"SELECT RubRec_Rcd, printf('%.2f', RubRec_DcSm), RubRec_Grp, RubRec_GrpHd, RubRec_FlgCls FROM RubRec ORDER BY 1",
      kGroupedKekvLines, "SELECT RubFKEK_Rcd, RubFKEK_RecRcd, RubFKEK_RKRcd FROM RubFKEK ORDER BY 1",
      "SELECT RubFin_Rcd, RubFin_RecRcd FROM RubFin ORDER BY 1",
      "SELECT FinAnl_DocRcd, FinAnl_RcdAnl, printf('%.2f', FinAnl_Sm) FROM FinAnl ORDER BY 1"},
     false,
     {},
     ""},
    {"obligation_import",
     {"obligation_import.setup.scn"},
     {"JUR.TXT"},
     "",
     {"SELECT RubD_Rcd, RubD_OuRcd, RubD_Year, RubD_Date, RubD_Nmr FROM RubD2 ORDER BY 1",
      "SELECT RubRec_Rcd, RubRec_DRcd, RubRec_DcCd, printf('%.2f', RubRec_DcSm), RubRec_KAgRcd FROM RubRec ORDER BY 1",
      "SELECT RubKEK_RecRcd, RubKEK_KEKRcd, RubKEK_DRcd, printf('%.2f', RubKEK_KEKSm) FROM RubKEKV ORDER BY 1, 2"},
     false,
     {},
     ""},
    {"distribution_export",
     {"distribution.setup.scn"},
     {},
     "",
     {kDistributions},
     false,
     {"35411001/VDD_00101.DBF"},
     "Экспорт завершен"},
    {"distribution_import",
     {"distribution.setup.scn", "distribution_import.setup.scn"},
     {},
     "",
     {kDistributions, kDistributionRows},
     false,
     {},
     ""},
    {"estimate_import",
     {"estimate_import.setup.scn"},
     {"SMT.TXT"},
     "multi_site = 1\nsite = 3\n",
     {"SELECT Tervane_Nm, Tervane_Detail, Tervane_Fond, Tervane_Budget, Tervane_KRK FROM Tervane ORDER BY Tervane_Nm",
      "SELECT Tervane_Nm, KshDet_KEKVRcd, KshDet_KDBRcd, printf('%.2f', KshDet_Sum1), printf('%.2f', KshDet_SumY) "
      "FROM KshDet JOIN Tervane ON Tervane_Rcd = KshDet_KshRcd ORDER BY Tervane_Nm, KshDet_KEKVRcd, KshDet_KDBRcd"},
     false,
     {},
     ""},
    {"network_import",
     {"network_import.setup.scn"},
     {"FPO.TXT"},
     "multi_site = 1\nsite = 3\n",
     {"SELECT KshOrg_KPOL, KshOrg_KVK, KshOrg_EDRPOU, KshOrg_KRK, KshOrg_DKU, KshOrg_Nm, KshOrg_DtBeg, KshOrg_CdSte "
      "FROM KshOrg ORDER BY KshOrg_KPOL"},
     false,
     {},
     ""},
};

}  // namespace velta::faults
