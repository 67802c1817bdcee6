#include "fault_operations.h"

namespace velta::faults {

namespace {

constexpr const char* kDistributions =
    "SELECT Distr_Num, Distr_Dt, Distr_KshRcd, Distr_Fond, Distr_Bjt, Distr_Type, printf('%.2f', Distr_Sum), "
    "Distr_KRK, Distr_LstExp FROM KshDistr ORDER BY Distr_Num";
constexpr const char* kDistributionRows =
    "SELECT Distr_Num, DstrDet_KEKVRcd, DstrDet_KPKVRcd, DstrDet_OrgRcd, printf('%.2f', DstrDet_Sum), DstrDet_Cmt "
    "FROM KshDstrDet JOIN KshDistr ON Distr_Rcd = DstrDet_DstrRcd ORDER BY Distr_Num, DstrDet_KEKVRcd";

}  // namespace

const std::vector<Operation> kFaultOperations = {
    {"distribution_export",
     {"distribution.setup.scn"},
     {},
     "",
     {kDistributions},
     {"35411001/VDD_00101.DBF"},
     "Экспорт завершен"},
    {"distribution_import",
     {"distribution.setup.scn", "distribution_import.setup.scn"},
     {},
     "",
     {kDistributions, kDistributionRows},
     {},
     ""},
    {"estimate_import",
     {"estimate_import.setup.scn"},
     {"SMT.TXT"},
     "multi_site = 1\nsite = 3\n",
     {"SELECT Tervane_Nm, Tervane_Detail, Tervane_Fond, Tervane_Budget, Tervane_KRK FROM Tervane ORDER BY Tervane_Nm",
      "SELECT Tervane_Nm, KshDet_KEKVRcd, KshDet_KDBRcd, printf('%.2f', KshDet_Sum1), printf('%.2f', KshDet_SumY) "
      "FROM KshDet JOIN Tervane ON Tervane_Rcd = KshDet_KshRcd ORDER BY Tervane_Nm, KshDet_KEKVRcd, KshDet_KDBRcd"},
     {},
     ""},
    {"network_import",
     {"network_import.setup.scn"},
     {"FPO.TXT"},
     "multi_site = 1\nsite = 3\n",
     {"SELECT KshOrg_KPOL, KshOrg_KVK, KshOrg_EDRPOU, KshOrg_KRK, KshOrg_DKU, KshOrg_Nm, KshOrg_DtBeg, KshOrg_CdSte "
      "FROM KshOrg ORDER BY KshOrg_KPOL"},
     {},
     ""},
};

}  // namespace velta::faults
