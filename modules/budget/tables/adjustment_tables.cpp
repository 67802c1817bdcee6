// BdjK: the adjustments of planned sums, each with its old and new sum, document and posting date.
#include "budget_fields.h"
#include "budget_tables.h"

namespace velta::budget {

// One shared buffer holds the current adjustment, so values needed after moving to another row
// have to be copied.
BdjKRecord g_bdjK;

namespace {

// Both sums are integers scaled by 10^6, so 1234.5 is held as 1234500000. The index key is
// position 0, so BdjK_Rcd has to stay first.
MeroFD g_adjustmentFields[] = {
    StoredField("BdjK_Rcd", "ИД корректировки", &g_bdjK.rcd, kInt32),
    StoredField("BdjK_OpDat", "Дата корректировки", &g_bdjK.opDat, kDate),
    BudgetSum("BdjK_OdlSm", "Сумма до корректировки", &g_bdjK.oldSm),
    BudgetSum("BdjK_NewSm", "Сумма после корректировки", &g_bdjK.newSm),
    TextField("BdjK_Nmr", "Номер документа", g_bdjK.nmr),
    StoredField("BdjK_Jrn", "Журнал", &g_bdjK.jrn, kInt32),
    StoredField("BdjK_User", "Пользователь", &g_bdjK.user, kInt32),
    StoredField("BdjK_Stat", "Статус", &g_bdjK.stat, kInt8),
    StoredField("BdjK_EnDat", "Дата проведения", &g_bdjK.enDat, kDate),
    TextField("BdjK_Add", "Примечание", g_bdjK.add),
};
constexpr FieldList g_adjustmentList = FieldsOf(g_adjustmentFields);
// 1 BdjK_Rcd.
constexpr uint8_t kAdjustmentIndexes[] = {0x01, 1, Unique(1), 0};

}  // namespace

// The descriptor ties the field list, file path and index together; BdjK_Rcd is unique, so one id
// finds at most one adjustment.
TableDescr g_bdjKTable = TableDefinition("BdjK", "Корректировки бюджетов", kTableFile, g_adjustmentList,
                                         "QZSRV:\\DAT\\BDJK.DT", kAdjustmentIndexes);

}  // namespace velta::budget
