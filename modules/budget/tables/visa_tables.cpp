/*
 * Binds the two visa tables to global record buffers: field descriptors take the addresses of the
 * members, a field list gathers them, and the table definition joins that list with a file and its
 * index bytes. A mark carries a budget number and a visa number, and the visa number leads to its
 * row in BdjVisaDepend through the unique first index.
 */
#include "visa_tables.h"

#include "budget_fields.h"

namespace velta::budget {

BdjVisaDependRecord g_bdjVisaDepend;
BdjVisaMarksRecord g_bdjVisaMarks;

namespace {

// The indexes use places 0, 1 and 4; index 3 on BdjV_Own finds the visas directly below a given
// one, and the value 0 finds the highest ones.
MeroFD g_dependFields[] = {
    StoredField("BdjV_Rcd", "ИД визы", &g_bdjVisaDepend.rcd, kInt32),
    StoredField("BdjStr_Rcd", "ИД записи", &g_bdjVisaDepend.strRcd, kInt32),
    StoredField("BdjV_URcd", "ИД пользователя", &g_bdjVisaDepend.uRcd, kInt32),
    StoredField("BdjV_URole", "Флаг роли", &g_bdjVisaDepend.uRole, kInt32),
    StoredField("BdjV_Own", "ИД родителя визы", &g_bdjVisaDepend.own, kInt32),
    TextField("BdjV_Cd", "Доп. код пользователя", g_bdjVisaDepend.cd),
    TextField("BdjV_AddInfo", "Доп. информация", g_bdjVisaDepend.addInfo),
};
constexpr FieldList g_dependList = FieldsOf(g_dependFields);
// 1 BdjV_Rcd; 2 BdjStr_Rcd and 3 BdjV_Own with duplicates.
constexpr uint8_t kDependIndexes[] = {0x83, 1, Unique(1), 0, 2, Duplicates(1), 1, 3, Duplicates(1), 4};

// Budget and visa together may repeat, so a lookup can meet several marks for one pair.
MeroFD g_markFields[] = {
    StoredField("Bdj_Rcd", "ИД записи", &g_bdjVisaMarks.bdjRcd, kInt32),
    StoredField("BdjV_Rcd", "ИД визы", &g_bdjVisaMarks.rcd, kInt32),
    StoredField("BdjV_Visa", "Виза", &g_bdjVisaMarks.visa, kInt8),
    TextField("BdjVM_AddInfo", "Доп. информация", g_bdjVisaMarks.addInfo),
};
constexpr FieldList g_markList = FieldsOf(g_markFields);
// 1 Bdj_Rcd, BdjV_Rcd with duplicates.
constexpr uint8_t kMarkIndexes[] = {0x01, 1, Duplicates(2), 0, 1};

}  // namespace

TableDescr g_bdjVisaDependTable = TableDefinition("BdjVisaDepend", "БД настройки зависимости виз пользователей",
                                                  kTableFile, g_dependList, "QZSRV:\\DAT\\BDJVISAD.DT", kDependIndexes);
TableDescr g_bdjVisaMarksTable = TableDefinition("BdjVisaMarks", "БД установленных виз бюджетов", kTableFile,
                                                 g_markList, "QZSRV:\\DAT\\BDJVISAM.DT", kMarkIndexes);

}  // namespace velta::budget
