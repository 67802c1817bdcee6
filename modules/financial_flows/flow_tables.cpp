// The four tables of the flows register whose columns this module does not read: it only keeps
// them open for the host.
#include "flow_tables.h"

#include "table_definition.h"

namespace velta::dobrant {

namespace {

using obligations::kInt32;
using obligations::StoredField;

// The tables kept open for the host: a record number each, their other columns are not read here.
struct RecordOnly {
    int32_t rcd;
};
RecordOnly g_flowPay;
RecordOnly g_avnFlw;
RecordOnly g_finRTr;
RecordOnly g_finRTrW;

MeroFD g_flowPayFields[] = {StoredField("FlowP_Rcd", "Rcd", &g_flowPay.rcd, kInt32)};
MeroFD g_avnFlwFields[] = {StoredField("AvnFlw_Rcd", "Rcd", &g_avnFlw.rcd, kInt32)};
MeroFD g_finRTrFields[] = {StoredField("FinRTr_Rcd", "Rcd", &g_finRTr.rcd, kInt32)};
MeroFD g_finRTrWFields[] = {StoredField("FinRTrW_Rcd", "Rcd", &g_finRTrW.rcd, kInt32)};
constexpr FieldList g_flowPayList = FieldsOf(g_flowPayFields);
constexpr FieldList g_avnFlwList = FieldsOf(g_avnFlwFields);
constexpr FieldList g_finRTrList = FieldsOf(g_finRTrFields);
constexpr FieldList g_finRTrWList = FieldsOf(g_finRTrWFields);
constexpr uint8_t kRecordIndexes[] = {1, 1, Duplicates(1), 0};

}  // namespace

TableDescr g_flowPayTable = TableDefinition("FlowPay", "Разноска по шифрам платежей/поступлений", kTableFile,
                                            g_flowPayList, "QZSRV:\\DAT\\FLOWP.DT", kRecordIndexes);
TableDescr g_avnFlwTable = TableDefinition("AvnFlw", "Отчет (Кассовые ордера)", kTableFile, g_avnFlwList,
                                           "QZSRV:\\DAT\\AVNFLW.DT", kRecordIndexes);
TableDescr g_finRTrTable =
    TableDefinition("FinRTr", "Реестр ведомостей", kTableFile, g_finRTrList, "QZSRV:\\DAT\\FINRTR.DT", kRecordIndexes);
TableDescr g_finRTrWTable = TableDefinition("FinRTrW", "Список документов", kTableFile, g_finRTrWList,
                                            "QZSRV:\\DAT\\FINRTRW.DT", kRecordIndexes);

}  // namespace velta::dobrant
