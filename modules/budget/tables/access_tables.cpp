// BdjAcc: the budget paths each filter view lets a user see; BdjAccVd: the filter views.
#include "budget_fields.h"
#include "budget_tables.h"

namespace velta::budget {

// The column definitions below store the addresses of these buffers, so they need static storage.
BdjAccRecord g_bdjAcc;
// BdjAcc_Rcd and BdjAcc_Nm occur in both tables but are bound to separate buffers; which one a
// name means depends on the table it is looked up in.
BdjAccVdRecord g_bdjAccVd;

namespace {

// The order matters: the index names its key columns by position counted from 0, so a column
// inserted before BdjAcc_CRCRcd would shift the key.
MeroFD g_accFields[] = {
    StoredField("BdjAcc_Rcd", "ИД доступа", &g_bdjAcc.rcd, kInt32),
    StoredField("BdjAcc_Usr", "Вид фильтра", &g_bdjAcc.usr, kInt32),
    StoredField("BdjAcc_BdjRcd", "ИД бюджета", &g_bdjAcc.bdjRcd, kInt32),
    StoredField("BdjAcc_CRCRcd", "Строка бюджета", &g_bdjAcc.crcRcd, kInt32),
    TextField("BdjAcc_Nm", "Наименование", g_bdjAcc.nm),
};
constexpr FieldList g_accList = FieldsOf(g_accFields);
// 1 BdjAcc_Usr, BdjAcc_BdjRcd, BdjAcc_CRCRcd.
constexpr uint8_t kAccIndexes[] = {0x01, 1, Duplicates(3), 1, 2, 3};

// Here the second index lists position 1 before 0, which groups the views by budget first.
MeroFD g_vdFields[] = {
    StoredField("BdjAcc_Rcd", "ИД фильтра", &g_bdjAccVd.rcd, kInt32),
    StoredField("Bdj_Rcd", "ИД бюджета", &g_bdjAccVd.bdjRcd, kInt32),
    TextField("BdjAcc_Nm", "Наименование", g_bdjAccVd.nm),
};
constexpr FieldList g_vdList = FieldsOf(g_vdFields);
// 1 BdjAcc_Rcd; 2 Bdj_Rcd, BdjAcc_Rcd with duplicates.
constexpr uint8_t kVdIndexes[] = {0x02, 1, Duplicates(1), 0, 2, Duplicates(2), 1, 0};

}  // namespace

TableDescr g_bdjAccTable = TableDefinition("BdjAcc", "Доступы на просмотр записей бюджетов", kTableFile, g_accList,
                                           "QZSRV:\\DAT\\BDJACC.DT", kAccIndexes);
TableDescr g_bdjAccVdTable = TableDefinition("BdjAccVd", "Виды фильтров записей бюджетов", kTableFile, g_vdList,
                                             "QZSRV:\\DAT\\BDJACCVD.DT", kVdIndexes);

}  // namespace velta::budget
