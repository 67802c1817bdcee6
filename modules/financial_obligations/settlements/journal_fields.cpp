/*
 * Defines the storage that the journal's statements, its table and the script dictionaries share.
 * Each group is a plain global structure with fields that point at its members: C++ code uses the
 * members, the query and script layers reach the same bytes by field name, and nothing is copied
 * between them. There is one set for the whole module, so a new build overwrites the values of the
 * last one and two builds cannot run at once.
 */
#include "journal_fields.h"

#include "table_definition.h"

namespace velta::brasko {
namespace {

namespace ob = obligations;
using ob::StoredField;
using ob::TextField;

// Keeps the 8 decimals of a rate in one place; the type is that of a sum. The caption may be null,
// as it is for the two conversion rates.
constexpr MeroFD RateField(const char* name, const char* caption, int64_t* storage) {
    return DataField(name, storage, ob::kSum, 0, kRateDecimals, caption);
}

}  // namespace

// Zero until the first SetJrnParams, which for the filters means no restriction.
JournalParams g_journalParams;
// The order is binding: Prepared takes the first kStatementParamCount entries by index,
// JrnSQL_DateIn to SQL_MinDat. A new statement parameter has to stand before SQL_CdSte, and both
// counts in the header have to grow with it.
MeroFD g_journalParamFields[kJournalParamCount] = {
    StoredField("JrnSQL_DateIn", "Начало периода", &g_journalParams.dateIn, ob::kDate),
    StoredField("JrnSQL_DateOut", "Конец периода", &g_journalParams.dateOut, ob::kDate),
    StoredField("JrnSQL_RcdCnt", "Контрагент", &g_journalParams.counterparty, ob::kInt32),
    StoredField("JrnSQL_GrpRcd", "Группа контрагентов", &g_journalParams.group, ob::kInt32),
    StoredField("JrnSQL_RegRcd", "Регион", &g_journalParams.region, ob::kInt32),
    StoredField("JrnSQL_RcdAgn", "Агент", &g_journalParams.agent, ob::kInt32),
    StoredField("JrnSQL_CntVOpl", "Вид оплаты контрагента", &g_journalParams.paymentKind, ob::kByte),
    StoredField("JrnSQL_BpIVal", "Национальная валюта", &g_journalParams.national, ob::kByte),
    StoredField("SQL_FCdVal", "Валюта журнала", &g_journalParams.currency, ob::kByte),
    StoredField("SQL_ValAcc", "Точность валюты", &g_journalParams.decimals, ob::kByte),
    StoredField("SQL_MinDat", "Первый учетный период", &g_journalParams.minDate, ob::kDate),
    StoredField("SQL_CdSte", "Площадка", &g_journalParams.site, ob::kInt32),
    StoredField("SQL_CdUsr", "Пользователь", &g_journalParams.user, ob::kInt32),
    StoredField("SQL_CdFirm", "Фирма", &g_journalParams.firm, ob::kInt32),
};

// The one row buffer of the journal table: the journal statement gives the counterparty's details,
// and FillJrnCntRow works out the balances, turnovers and balance days.
JournalRow g_journalRow;
// The type of an entry must match the width of its member: kByte for uint8_t, kDate for uint16_t,
// kInt32 for int32_t, kSum for int64_t. A wider type would reach into the next member. Names are
// looked up by journal_queries.cpp and the dictionaries, so a renamed column has to be changed
// there too.
MeroFD g_journalRowFields[kJournalRowFieldCount] = {
    StoredField("JrnAcn_CntRcd", "Контрагент", &g_journalRow.cntRcd, ob::kInt32),
    TextField("JrnAcn_CntNm", "Краткое наименование", g_journalRow.cntNm),
    StoredField("JrnAcn_BalOut", "Сальдо исходящее", &g_journalRow.balOut, ob::kSum),
    TextField("JrnAcn_CntCdS", "Код сортировки", g_journalRow.cntCdS),
    TextField("JrnAcn_CntCd", "Код", g_journalRow.cntCd),
    TextField("JrnAcn_CntGrp", "Код группы", g_journalRow.cntGrp),
    StoredField("JrnAcn_CntReg", "Регион", &g_journalRow.cntReg, ob::kInt32),
    StoredField("JrnAcn_CntVOpl", "Вид оплаты", &g_journalRow.cntVOpl, ob::kByte),
    StoredField("JrnAcn_DatOtg", "Дата последней отгрузки", &g_journalRow.datOtg, ob::kDate),
    StoredField("JrnAcn_DatPay", "Дата последней оплаты", &g_journalRow.datPay, ob::kDate),
    StoredField("JrnAcn_DatDt", "Дата дебетового сальдо", &g_journalRow.datDt, ob::kDate),
    StoredField("JrnAcn_DatKt", "Дата кредитового сальдо", &g_journalRow.datKt, ob::kDate),
    StoredField("JrnAcn_SmInc", "Оплачено", &g_journalRow.smInc, ob::kSum),
    StoredField("JrnAcn_SmOut", "Отгружено", &g_journalRow.smOut, ob::kSum),
    StoredField("JrnAcn_BalDebt", "Задолженность", &g_journalRow.balDebt, ob::kSum),
    StoredField("JrnAcn_BalInc", "Сальдо входящее", &g_journalRow.balInc, ob::kSum),
    StoredField("JrnAcn_ObrInc", "Оборот приход", &g_journalRow.obrInc, ob::kSum),
    StoredField("JrnAcn_ObrOut", "Оборот расход", &g_journalRow.obrOut, ob::kSum),
    TextField("JrnAcn_CntAdr", "Адрес", g_journalRow.cntAdr),
    TextField("JrnAcn_CntTxt", "Примечание", g_journalRow.cntTxt),
    StoredField("JrnAcn_AgnRcd", "Агент", &g_journalRow.agnRcd, ob::kInt32),
    TextField("tmJrn_CntTel", "Телефон", g_journalRow.cntTel),
    TextField("tmJrn_CntSch", "Расчетный счет", g_journalRow.cntSch),
    TextField("tmJrn_CntBNm", "Банк", g_journalRow.cntBNm),
    TextField("tmJrn_CntBBik", "МФО банка", g_journalRow.cntBBik),
    TextField("tmJrn_CntBCSch", "Корр. счет банка", g_journalRow.cntBCSch),
};
namespace {
// At namespace scope, so that it lives as long as the table defined from it.
constexpr FieldList g_journalRowList = FieldsOf(g_journalRowFields);
}  // namespace
// Its columns are the fields above and so point into g_journalRow.
TableDescr g_jrnCntTable =
    ob::TableDefinition("JrnCnt", "Взаиморасчеты с контрагентами", kTableTemporary, g_journalRowList, nullptr, nullptr);

JournalTotals g_journalTotals;
// The last entry is a rate, not a sum, and needs RateField: 41.5 is stored as 4150000000, which
// would read as 4150 with 6 decimals.
MeroFD g_journalTotalFields[kJournalTotalCount] = {
    StoredField("JrnAcn_BalDt", "Итого дебетовое сальдо", &g_journalTotals.balDt, ob::kSum),
    StoredField("JrnAcn_BalKt", "Итого кредитовое сальдо", &g_journalTotals.balKt, ob::kSum),
    StoredField("JrnAcn_BalIncS", "Итого сальдо входящее", &g_journalTotals.balIncS, ob::kSum),
    StoredField("JrnAcn_ObrIncS", "Итого оборот приход", &g_journalTotals.obrIncS, ob::kSum),
    StoredField("JrnAcn_ObrOutS", "Итого оборот расход", &g_journalTotals.obrOutS, ob::kSum),
    StoredField("JrnAcn_BalOutS", "Итого сальдо исходящее", &g_journalTotals.balOutS, ob::kSum),
    RateField("JrnAcn_ValCur", "Курс", &g_journalTotals.valCur),
};

// Both rates have the same scale, so it cancels out when an amount is multiplied by one and
// divided by the other. The national rate starts at 0, which would turn a converted amount into 0;
// the routines that convert set it to kRateOne first.
ConversionRates g_conversionRates;
MeroFD g_journalRateField = RateField("fdValCur", nullptr, &g_conversionRates.journal);
MeroFD g_nationalRateField = RateField("ValCurNat", nullptr, &g_conversionRates.national);

}  // namespace velta::brasko
