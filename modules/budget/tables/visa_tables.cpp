#include "visa_tables.h"

#include "budget_fields.h"

namespace velta::budget {

BdjVisaDependRecord g_bdjVisaDepend;
BdjVisaMarksRecord g_bdjVisaMarks;

namespace {

MeroFD g_dependFields[] = {
    StoredField("BdjV_Rcd", "ИД визы", &g_bdjVisaDepend.rcd, kInt32),
    StoredField("BdjStr_Rcd", "ИД шаблона", &g_bdjVisaDepend.strRcd, kInt32),
    StoredField("BdjV_Own", "Подчинена визе", &g_bdjVisaDepend.own, kInt32),
    StoredField("BdjV_URcd", "Пользователь или роль", &g_bdjVisaDepend.uRcd, kInt32),
    StoredField("BdjV_URole", "Роль", &g_bdjVisaDepend.uRole, kInt8),
};
constexpr FieldList g_dependList = FieldsOf(g_dependFields);
// 1 BdjV_Rcd; 2 BdjStr_Rcd with duplicates.
constexpr uint8_t kDependIndexes[] = {0x02, 1, Unique(1), 0, 2, Duplicates(1), 1};

MeroFD g_markFields[] = {
    StoredField("BdjV_Rcd", "ИД визы", &g_bdjVisaMarks.rcd, kInt32),
    StoredField("Bdj_Rcd", "ИД бюджета", &g_bdjVisaMarks.bdjRcd, kInt32),
    StoredField("BdjV_Visa", "Виза", &g_bdjVisaMarks.visa, kInt8),
};
constexpr FieldList g_markList = FieldsOf(g_markFields);
// 1 Bdj_Rcd, BdjV_Rcd.
constexpr uint8_t kMarkIndexes[] = {0x01, 1, Unique(2), 1, 0};

}  // namespace

TableDescr g_bdjVisaDependTable = TableDefinition("BdjVisaDepend", "Визы шаблона", kTableFile, g_dependList,
                                                  "QZSRV:\\DAT\\BDJVISAD.DT", kDependIndexes);
TableDescr g_bdjVisaMarksTable =
    TableDefinition("BdjVisaMarks", "Визы бюджета", kTableFile, g_markList, "QZSRV:\\DAT\\BDJVISAM.DT", kMarkIndexes);

}  // namespace velta::budget
