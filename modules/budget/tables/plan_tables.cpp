// BdjParam: the planned sums of a budget's lines by period; BdjPSld: the plan balances, of the same
// shape without an owner; BdjResult: the stored fact sums of a budget's lines by period.
#include "budget_fields.h"
#include "budget_tables.h"

namespace velta::budget {

// BdjPSld borrows the record type of BdjParam but has a buffer of its own, so a planned sum and a
// balance can be held at once. The owner member of g_bdjPSld is bound to no field there, so
// reading a balance row does not fill it.
BdjParamRecord g_bdjParam;
BdjParamRecord g_bdjPSld;
BdjResultRecord g_bdjResult;

namespace {

// Places count from 0, and the key bytes 0, 3 below pick Bdj_Rcd and BdjCh_Rcd. A field put in
// before BdjCh_Rcd shifts it to 4 and the index must follow.
MeroFD g_paramFields[] = {
    StoredField("Bdj_Rcd", "ИД бюджета", &g_bdjParam.bdjRcd, kInt32),
    StoredField("BdjP_DateB", "Начало периода", &g_bdjParam.dateB, kDate),
    StoredField("BdjP_DateE", "Конец периода", &g_bdjParam.dateE, kDate),
    StoredField("BdjCh_Rcd", "Строка бюджета", &g_bdjParam.chRcd, kInt32),
    BudgetSum("BdjP_Sm", "Сумма", &g_bdjParam.sm),
    StoredField("BdjP_Owner", "Владелец", &g_bdjParam.owner, kInt32),
    TextField("BdjP_Add", "Примечание", g_bdjParam.add),
    StoredField("BdjK_Rcd", "Корректировка", &g_bdjParam.kRcd, kInt32),
    StoredField("BdjP_Anl", "Аналитика", &g_bdjParam.anl, kInt64),
};
constexpr FieldList g_paramList = FieldsOf(g_paramFields);
// 1 Bdj_Rcd, BdjCh_Rcd with duplicates.
constexpr uint8_t kParamIndexes[] = {0x01, 1, Duplicates(2), 0, 3};

MeroFD g_sldFields[] = {
    StoredField("Bdj_Rcd", "ИД бюджета", &g_bdjPSld.bdjRcd, kInt32),
    StoredField("BdjP_DateB", "Начало периода", &g_bdjPSld.dateB, kDate),
    StoredField("BdjP_DateE", "Конец периода", &g_bdjPSld.dateE, kDate),
    StoredField("BdjCh_Rcd", "Строка бюджета", &g_bdjPSld.chRcd, kInt32),
    BudgetSum("BdjP_Sm", "Сумма", &g_bdjPSld.sm),
    TextField("BdjP_Add", "Примечание", g_bdjPSld.add),
    StoredField("BdjK_Rcd", "Корректировка", &g_bdjPSld.kRcd, kInt32),
    StoredField("BdjP_Anl", "Аналитика", &g_bdjPSld.anl, kInt64),
};
constexpr FieldList g_sldList = FieldsOf(g_sldFields);
// BdjCh_Rcd is at place 3 here too, because the owner this table lacks would come after it.
constexpr uint8_t kSldIndexes[] = {0x01, 1, Duplicates(2), 0, 3};

// A result row carries only the start of its period, so BdjCh_Rcd moves up to place 2.
MeroFD g_resultFields[] = {
    StoredField("Bdj_Rcd", "ИД бюджета", &g_bdjResult.bdjRcd, kInt32),
    StoredField("BdjP_DateB", "Начало периода", &g_bdjResult.dateB, kDate),
    StoredField("BdjCh_Rcd", "Строка бюджета", &g_bdjResult.chRcd, kInt32),
    BudgetSum("BdjR_Sm", "Сумма", &g_bdjResult.sm),
};
constexpr FieldList g_resultList = FieldsOf(g_resultFields);
// With 3, as in the two tables above, the key would take BdjR_Sm instead of the line. The dates
// are in no key, so the periods of one line share a key value and a reader has to walk the run and
// compare BdjP_DateB itself.
constexpr uint8_t kResultIndexes[] = {0x01, 1, Duplicates(2), 0, 2};

}  // namespace

TableDescr g_bdjParamTable = TableDefinition("BdjParam", "БД параметров cтроки бюджетной таблицы", kTableFile,
                                             g_paramList, "QZSRV:\\DAT\\BDJPAR.DT", kParamIndexes);
TableDescr g_bdjPSldTable = TableDefinition("BdjPSld", "БД сальдо параметров cтроки бюджетной таблицы", kTableFile,
                                            g_sldList, "QZSRV:\\DAT\\BDJPSLD.DT", kSldIndexes);
TableDescr g_bdjResultTable = TableDefinition("BdjResult", "БД фактических сумм cтроки бюджетной таблицы", kTableFile,
                                              g_resultList, "QZSRV:\\DAT\\BDJRES.DT", kResultIndexes);

}  // namespace velta::budget
