// FinFlow: the flows of funds. The flows register keeps them; the register of legal commitments
// asks which payment orders a flow refers to.
#include "obligation_tables.h"
#include "table_definition.h"

namespace velta::obligations {

// The descriptors in g_flowFields hold addresses inside this object, so the table works with one
// current flow at a time. Code that needs two flows together has to copy the first one out before
// loading the second.
FlowRecord g_flow;

namespace {

// Rates are integers scaled by ten to the eighth: 41.25 is held as 4125000000. An int64_t then has
// room for rates up to about 92 billion.
constexpr uint8_t kRateDecimals = 8;

// A rate has the same kSum type as an amount and differs from it by its decimals, so they are
// passed explicitly. A rate column declared with StoredField would not carry the scale of eight.
constexpr MeroFD RateField(const char* name, const char* caption, int64_t* storage) {
    return DataField(name, storage, kSum, 0, kRateDecimals, caption);
}

// The type code has to agree with the width of the member behind it: kByte goes with uint8_t,
// kDate with uint16_t, kSum with int64_t. The place in this array also matters, because the index
// bytes refer to fields by position; Flow_Rcd has to stay first.
MeroFD g_flowFields[] = {
    StoredField("Flow_Rcd", "Rcd", &g_flow.rcd, kInt32),
    StoredField("Flow_CdOu", "Объект учета", &g_flow.cdOu, kInt16),
    StoredField("Flow_CdTpl", "Шаблон операции", &g_flow.cdTpl, kByte),
    StoredField("Flow_Stt", "Направление", &g_flow.stt, kByte),
    StoredField("Flow_Type", "Признаки", &g_flow.type, kByte),
    StoredField("Flow_CdOuTrn", "Корреспондирующий объект учета", &g_flow.cdOuTrn, kInt16),
    StoredField("Flow_OprDat", "Дата операции", &g_flow.oprDat, kDate),
    StoredField("Flow_PtnTyp", "Вид дебитора/кредитора", &g_flow.ptnTyp, kInt16),
    StoredField("Flow_PtnRcd", "Rcd дебитора/кредитора", &g_flow.ptnRcd, kInt32),
    TextField("Flow_PtnCd", "Код дебитора/кредитора", g_flow.ptnCd),
    TextField("Flow_PtnNm", "Наименование дебитора/кредитора", g_flow.ptnNm),
    StoredField("Flow_CdDoc", "Вид документа", &g_flow.cdDoc, kInt16),
    StoredField("Flow_DocRcd", "Rcd документа-основания", &g_flow.docRcd, kInt32),
    TextField("Flow_DocNmr", "Номер документа-основания", g_flow.docNmr),
    StoredField("Flow_DocDat", "Дата документа-основания", &g_flow.docDat, kDate),
    StoredField("Flow_Sm", "Сумма", &g_flow.sm, kSum),
    StoredField("Flow_SmTrn", "Сумма на подотчетное лицо", &g_flow.smTrn, kSum),
    StoredField("Flow_SmTrnN", "Дополнительная сумма на подотчетное лицо", &g_flow.smTrnN, kSum),
    StoredField("Flow_SmWr", "Списанная сумма", &g_flow.smWr, kSum),
    StoredField("Flow_SmWrIn", "Доход", &g_flow.smWrIn, kSum),
    StoredField("Flow_SmWrDf", "Курсовая разница", &g_flow.smWrDf, kSum),
    StoredField("Flow_SmTax", "Налоги", &g_flow.smTax, kSum),
    StoredField("Flow_SmCom", "Комиссия", &g_flow.smCom, kSum),
    StoredField("Flow_SmRem", "Остаток", &g_flow.smRem, kSum),
    StoredField("Flow_FlgTou", "Признаки вида объекта учета", &g_flow.flgTou, kByte),
    StoredField("Flow_CdTou", "Вид объекта учета", &g_flow.cdTou, kByte),
    StoredField("Flow_CdAct", "Операция", &g_flow.cdAct, kByte),
    StoredField("Flow_CntRcd", "Плательщик/получатель", &g_flow.cntRcd, kInt32),
    StoredField("Flow_Val", "Валюта", &g_flow.val, kByte),
    StoredField("Flow_CurTyp", "Вид котировки", &g_flow.curTyp, kByte),
    RateField("Flow_ValCur", "Курс", &g_flow.valCur),
    StoredField("Flow_ValWr", "Списанная валюта", &g_flow.valWr, kByte),
    RateField("Flow_ValCurWr", "Курс списанной валюты", &g_flow.valCurWr),
    StoredField("Flow_cVal", "Валюта комиссии", &g_flow.cVal, kByte),
    RateField("Flow_ValCurOuT", "Курс корреспондирующего объекта", &g_flow.valCurOuT),
    RateField("Flow_ValCurEn", "Курс зачисленной валюты", &g_flow.valCurEn),
    StoredField("Flow_RcdTo", "Типовая операция", &g_flow.rcdTo, kInt32),
    StoredField("Flow_RcdOu", "Связанная операция", &g_flow.rcdOu, kInt32),
    StoredField("Flow_TaxMdl", "Налоговая модель", &g_flow.taxMdl, kInt32),
    StoredField("Flow_Ciph", "Шифр назначения", &g_flow.ciph, kInt32),
    StoredField("Flow_RcdFlwTrn", "Операция зачисления", &g_flow.rcdFlwTrn, kInt32),
    TextField("Flow_Note", "Основание", g_flow.note),
    StoredField("Flow_CdUsr", "Пользователь", &g_flow.cdUsr, kInt32),
    StoredField("Flow_AnlKrt", "Картотека аналитики", &g_flow.anlKrt, kInt16),
    StoredField("Flow_Otv", "Центр ответственности", &g_flow.otv, kInt16),
};
// The number of fields is deduced from the array, and positions follow its order, so position 0 is
// Flow_Rcd.
constexpr FieldList g_flowList = FieldsOf(g_flowFields);
// Reads as: one index; index 1, unique, with one part; that part is field 0, Flow_Rcd. A search by
// another column, such as the base document, has no index here to use.
constexpr uint8_t kFlowIndexes[] = {1, 1, Unique(1), 0};

}  // namespace

TableDescr g_finFlowTable =
    TableDefinition("FinFlow", "Движение средств", kTableFile, g_flowList, "QZSRV:\\DAT\\FINFLOW.DT", kFlowIndexes);

}  // namespace velta::obligations
