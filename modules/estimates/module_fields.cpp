/*
 * Defines the module's shared variables and the named fields through which statements reach them.
 * A field holds the address of its g_values member, so code assigns the member and a query binds
 * the field without copying between the two.
 */
#include "module_fields.h"

#include "table_definition.h"

namespace velta::estimates {

ModuleValues g_values;

MeroFD g_prmKshKEKV = DataField("prmKshKEKV", &g_values.kekv, kTypeInt32, 0, 0, "Фильтр по КЭКР");
MeroFD g_prmKshKPKV = DataField("prmKshKPKV", &g_values.kpkv, kTypeInt32, 0, 0, "Фильтр по КПКВ");
MeroFD g_prmKshOrg = DataField("prmKshOrg", &g_values.org, kTypeInt32, 0, 0, "Фильтр по организации");
MeroFD g_prmKshKDB = DataField("prmKshKDB", &g_values.kdb, kTypeInt32, 0, 0, "Фильтр по коду доходов");
MeroFD g_prmKshMyNetCd = DataField("prmKshMyNetCd", &g_values.myNetCd, kTypeInt32, 0, 0, "Собственный сетевой код");
// The field type has to match the member's width: year is an int16_t, while its neighbours are
// int32_t.
MeroFD g_prmKshYear = DataField("prmKshYear", &g_values.year, kTypeInt16, 0, 0, "Год");
MeroFD g_prmKshStation = DataField("prmKshStation", &g_values.station, kTypeInt32, 0, 0, "Рабочая станция");
MeroFD g_prmKshDocRcd = DataField("prmKshDocRcd", &g_values.docRcd, kTypeInt32, 0, 0, "Открытый документ");
MeroFD g_prmKshLast = DataField("prmKshLast", &g_values.last, obligations::kByte, 0, 0, "Вид сметы");
// The buffer is sized by TextBytes for the same 255 characters that the field below declares;
// change both together.
char g_newPlanName[TextBytes(255)];
MeroFD g_sKshNewPlnNm = DataField("sKshNewPlnNm", g_newPlanName, kTypeText, 255, 0, "Наименование копии");
MeroFD g_prmDocRcd = DataField("prmDocRcd", &g_values.docOfList, kTypeInt32, 0, 0, "Документ обновляемой строки");

}  // namespace velta::estimates
