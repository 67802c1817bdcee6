// The tables of the flows register beside FinFlow: the breakdown of a flow by cash-flow items,
// and the cash-order reports and statements whose columns the line-by-line postings read.
#include "flow_tables.h"

#include "table_definition.h"

namespace velta::dobrant {

// One buffer per table: the field lists below point into these records, so they hold a single row
// each. Copy out what you need before reading another row of the same table.
FlowPayRecord g_flowPay;
AvnFlwRecord g_avnFlw;
StatementRecord g_statement;
StatementLineRecord g_statementLine;

namespace {

namespace ob = obligations;
using ob::kByte;
using ob::kDate;
using ob::kInt32;
using ob::kInt64;
using ob::kSum;
using ob::StoredField;

// Each entry ties a column to the address of a member of g_flowPay, and the type at the end has to
// match that member's width: kInt32 for int32_t, kSum for the int64_t sums.
MeroFD g_flowPayFields[] = {
    StoredField("FlowP_Rcd", "Rcd", &g_flowPay.rcd, kInt32),
    StoredField("Flow_Art", "Статья", &g_flowPay.art, kInt32),
    StoredField("Flow_CdSpr", "Шифр", &g_flowPay.cdSpr, kInt32),
    StoredField("Flow_SmPay", "Сумма", &g_flowPay.smPay, kSum),
    StoredField("Flow_SmPayU", "Сумма в валюте учета", &g_flowPay.smPayU, kSum),
};
// A constexpr list over an array that is not const can hold its address and length but not its
// contents, so the array must stay at namespace scope for as long as the table uses it.
constexpr FieldList g_flowPayList = FieldsOf(g_flowPayFields);
// Shared by FlowPay, AvnFlw and FinRTr, so a change here alters the indexes of all three.
// Duplicates are allowed because one flow, for example, can have several breakdown rows under the
// same FlowP_Rcd.
constexpr uint8_t kRecordIndexes[] = {1, 1, Duplicates(1), 0};

AvnFlwRecord& a = g_avnFlw;
MeroFD g_avnFlwFields[] = {
    StoredField("Avn_Rcd", "Авансовый отчет", &a.rcd, kInt32),
    StoredField("Avn_TypeDoc", "Тип документа", &a.typeDoc, kByte),
    StoredField("Avn_RcdFlw", "Движение", &a.rcdFlw, kInt32),
    StoredField("Avn_SttRP", "Приход/расход", &a.sttRP, kByte),
    StoredField("Avn_TypePay", "Вид оплаты", &a.typePay, kByte),
    StoredField("Avn_RcdDoc", "Кассовый ордер", &a.rcdDoc, kInt32),
    StoredField("Avn_OprDat", "Дата операции", &a.oprDat, kDate),
    StoredField("Avn_SmPayPO", "Сумма оплаты", &a.smPayPO, kSum),
};
constexpr FieldList g_avnFlwList = FieldsOf(g_avnFlwFields);

StatementRecord& r = g_statement;
MeroFD g_statementFields[] = {
    StoredField("FinRTr_Rcd", "Ведомость", &r.rcd, kInt32),
    StoredField("FinRTr_DocDat", "Дата ведомости", &r.docDat, kDate),
};
constexpr FieldList g_statementList = FieldsOf(g_statementFields);

StatementLineRecord& w = g_statementLine;
// The index list after this array names fields by their place in it, for instance 1 for the
// statement and 3 for the employee. A new field inserted in the middle would shift the keys
// without any error.
MeroFD g_lineFields[] = {
    StoredField("FinRTrW_Rcd", "Строка", &w.rcd, kInt32),
    StoredField("FinRTrW_RcdR", "Ведомость", &w.statement, kInt32),
    StoredField("FinRTrW_Tn", "Табельный номер", &w.tn, kInt32),
    StoredField("FinRTrW_RcdCnt", "Сотрудник", &w.rcdCnt, kInt32),
    StoredField("FinRTrW_Sch", "Счет", &w.sch, kInt32),
    StoredField("FinRTrW_RcdCh", "Аналитическая карточка", &w.rcdCh, kInt64),
    StoredField("FinRTrW_SmV", "Сумма", &w.smV, kSum),
};
constexpr FieldList g_lineList = FieldsOf(g_lineFields);
// 1 the line, 2 the statement's lines, 4 a statement's line of an employee.
constexpr uint8_t kLineIndexes[] = {3, 1, Unique(1), 0, 2, Duplicates(1), 1, 4, Duplicates(2), 1, 3};

}  // namespace

// The four definitions have external linkage because flow_tables.h declares them extern; the field
// and index lists they use stay private to this source.
TableDescr g_flowPayTable = TableDefinition("FlowPay", "Разноска по шифрам платежей/поступлений", kTableFile,
                                            g_flowPayList, "QZSRV:\\DAT\\FLOWP.DT", kRecordIndexes);
TableDescr g_avnFlwTable = TableDefinition("AvnFlw", "Отчет (Кассовые ордера)", kTableFile, g_avnFlwList,
                                           "QZSRV:\\DAT\\AVNFLW.DT", kRecordIndexes);
TableDescr g_finRTrTable = TableDefinition("FinRTr", "Реестр ведомостей", kTableFile, g_statementList,
                                           "QZSRV:\\DAT\\FINRTR.DT", kRecordIndexes);
TableDescr g_finRTrWTable =
    TableDefinition("FinRTrW", "Список документов", kTableFile, g_lineList, "QZSRV:\\DAT\\FINRTRW.DT", kLineIndexes);

}  // namespace velta::dobrant
