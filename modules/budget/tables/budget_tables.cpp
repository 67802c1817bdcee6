// Bdj: the budgets; BdjNst: each user's filter settings of a budget.
#include "budget_tables.h"
#include "budget_fields.h"

namespace velta::budget {

// Holds one budget at a time; the columns of the table read and write these members directly by
// address.
BdjRecord g_bdj;
BdjNstRecord g_bdjNst;

namespace {

// Each type constant has to match the width of its member: Bdj_Jrn is 16 bits, so binding it as
// kInt32 would reach past jrn. The indexes use positions 0 and 1, so the first two columns must
// keep their places.
MeroFD g_bdjFields[] = {
    StoredField("Bdj_Rcd", "ИД бюджета", &g_bdj.rcd, kInt32),
    StoredField("BdjStr_Rcd", "ИД шаблона", &g_bdj.strRcd, kInt32),
    StoredField("Bdj_Jrn", "Журнал", &g_bdj.jrn, kInt16),
    StoredField("Bdj_DatStart", "Дата начала", &g_bdj.datStart, kDate),
    StoredField("Bdj_DatEnd", "Дата окончания", &g_bdj.datEnd, kDate),
    TextField("Bdj_Nmr", "Номер", g_bdj.nmr),
    TextField("Bdj_Add", "Примечание", g_bdj.add),
    StoredField("Bdj_Tmpl", "Сводный бюджет", &g_bdj.tmpl, kInt32),
    StoredField("Bdj_CO", "Центр ответственности", &g_bdj.co, kInt16),
    StoredField("Bdj_Cntr", "Контролирующий бюджет", &g_bdj.cntr, kInt32),
    StoredField("Bdj_Stat", "Статус", &g_bdj.stat, kInt32),
    StoredField("Bdj_FltCRC", "Фильтр", &g_bdj.fltCrc, kInt8),
    StoredField("Bdj_IsCheck", "Проверен", &g_bdj.isCheck, kInt8),
};
constexpr FieldList g_bdjList = FieldsOf(g_bdjFields);
// 1 Bdj_Rcd; 2 BdjStr_Rcd with duplicates.
constexpr uint8_t kBdjIndexes[] = {0x02, 1, Unique(1), 0, 2, Duplicates(1), 1};

// Budget and user lead the list because the unique key is made of positions 0 and 1. It allows one
// settings row per budget and user, so a changed setting must update the existing row rather than
// add another.
MeroFD g_nstFields[] = {
    StoredField("Bdj_Rcd", "ИД бюджета", &g_bdjNst.bdjRcd, kInt32),
    StoredField("BdjNst_Usr", "Пользователь", &g_bdjNst.usr, kInt32),
    StoredField("BdjNst_AccVd", "Вид фильтра", &g_bdjNst.accVd, kInt32),
    StoredField("BdjNst_FltCRC", "Фильтр включен", &g_bdjNst.fltCrc, kInt8),
};
constexpr FieldList g_nstList = FieldsOf(g_nstFields);
// 1 Bdj_Rcd, BdjNst_Usr.
constexpr uint8_t kNstIndexes[] = {0x01, 1, Unique(2), 0, 1};

}  // namespace

TableDescr g_bdjTable =
    TableDefinition("Bdj", "БД бюджетов", kTableFile, g_bdjList, "QZSRV:\\DAT\\BDJ.DT", kBdjIndexes);
TableDescr g_bdjNstTable =
    TableDefinition("BdjNst", " Настройки бюджета", kTableFile, g_nstList, "QZSRV:\\DAT\\BDJNST.DT", kNstIndexes);

}  // namespace velta::budget
