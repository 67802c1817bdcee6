// BdjStr: the budget structures; their receivers, account schemes and account lines.
#include <array>

#include "budget_fields.h"
#include "budget_tables.h"

namespace velta::budget {

// One buffer per table: the current structure can stay loaded while the rows of its receivers,
// schemes and account lines are read, since those carry BdjStr_Rcd in records of their own.
BdjStrRecord g_bdjStr;
BdjStrRcvRecord g_bdjStrRcv;
// Debit and credit have separate buffers of one type, so a row of each can be held at the same
// time.
BdjStrSchRecord g_bdjStrSchD;
BdjStrSchRecord g_bdjStrSchK;
BdjStrSchPrRecord g_bdjStrSchPr;

namespace {

// The code is place 1 and the record number place 0. Codes may repeat under index 1, so only
// BdjStr_Rcd, unique under index 2, identifies a structure, and the tables below refer to it by
// that number.
MeroFD g_strFields[] = {
    StoredField("BdjStr_Rcd", "ИД шаблона", &g_bdjStr.rcd, kInt32),
    TextField("BdjStr_Cd", "Код", g_bdjStr.cd),
    TextField("BdjStr_Nm", "Наименование", g_bdjStr.nm),
    StoredField("BdjStr_Grp", "Группа", &g_bdjStr.grp, kInt32),
    StoredField("BdjStr_Type", "Тип", &g_bdjStr.type, kInt32),
    StoredField("BdjStr_PerTypG", "Горизонт", &g_bdjStr.perTypG, kInt32),
    StoredField("BdjStr_PerTypP", "Период колонок", &g_bdjStr.perTypP, kInt32),
    StoredField("BdjStr_Val", "Валюта", &g_bdjStr.val, kInt8),
    StoredField("BdjStr_AnlCrd", "Аналитическая картотека", &g_bdjStr.anlCrd, kInt32),
    StoredField("BdjStr_Tmpl", "Шаблон", &g_bdjStr.tmpl, kInt32),
    TextField("BdjStr_Add", "Примечание", g_bdjStr.add),
    StoredField("BdjStr_CurTyp", "Тип курса", &g_bdjStr.curTyp, kInt32),
    StoredField("BdjStr_Control", "Контроль", &g_bdjStr.control, kInt32),
    StoredField("BdjStr_Stat", "Статус", &g_bdjStr.stat, kInt32),
};
constexpr FieldList g_strList = FieldsOf(g_strFields);
// 1 BdjStr_Cd; 2 BdjStr_Rcd.
constexpr uint8_t kStrIndexes[] = {0x02, 1, Duplicates(1), 1, 2, Unique(1), 0};

// The structure and the level form a unique key, so a structure has at most one receiver at a
// level, and walking the index gives its receivers in level order.
MeroFD g_rcvFields[] = {
    StoredField("BdjStr_Rcd", "ИД шаблона", &g_bdjStrRcv.strRcd, kInt32),
    StoredField("BdjSR_RcvNpp", "Уровень", &g_bdjStrRcv.rcvNpp, kInt16),
    StoredField("BdjSR_Rcv", "Вид реквизита", &g_bdjStrRcv.rcv, kInt16),
    TextField("BdjSR_Nm", "Наименование", g_bdjStrRcv.nm),
    StoredField("BdjSR_Place", "Размещение", &g_bdjStrRcv.place, kInt8),
};
constexpr FieldList g_rcvList = FieldsOf(g_rcvFields);
// 1 BdjStr_Rcd, BdjSR_RcvNpp.
constexpr uint8_t kRcvIndexes[] = {0x01, 1, Unique(2), 0, 1};

// The debit and credit schemes share one shape.
constexpr std::array<MeroFD, 4> SchemeFields(BdjStrSchRecord& record) {
    // The descriptors are returned by value but point into the record passed in, so that record
    // must outlive them; both callers pass a global.
    return {StoredField("BdjStr_Rcd", "ИД шаблона", &record.strRcd, kInt32),
            StoredField("BdjSS_Sch", "Счет", &record.sch, kInt32),
            StoredField("BdjSPr_Npp", "Строка счетов", &record.npp, kInt16),
            StoredField("BdjSS_Anl", "Аналитическая картотека", &record.anl, kInt32)};
}
// Each call binds the same four field names to a different buffer. A fifth field needs the array
// size changed in the function and in both of these lines.
std::array<MeroFD, 4> g_schDFields = SchemeFields(g_bdjStrSchD);
std::array<MeroFD, 4> g_schKFields = SchemeFields(g_bdjStrSchK);
// The elements are handed over one by one, so a field missing from this call is missing from the
// table even if the array has it. Their order sets the places that kSchIndexes uses.
constexpr FieldList g_schDList = FieldsOf(g_schDFields[0], g_schDFields[1], g_schDFields[2], g_schDFields[3]);
constexpr FieldList g_schKList = FieldsOf(g_schKFields[0], g_schKFields[1], g_schKFields[2], g_schKFields[3]);
// 1 BdjStr_Rcd, BdjSS_Sch.
constexpr uint8_t kSchIndexes[] = {0x01, 1, Duplicates(2), 0, 1};

// BdjSPr_Npp joins an account line to the scheme rows with the same number. It is unique within a
// structure here, while the schemes are indexed by account, so collecting the accounts of one line
// means walking the structure's scheme rows and comparing the number.
MeroFD g_prFields[] = {
    StoredField("BdjStr_Rcd", "ИД шаблона", &g_bdjStrSchPr.strRcd, kInt32),
    StoredField("BdjSPr_Npp", "Строка счетов", &g_bdjStrSchPr.npp, kInt16),
    TextField("BdjSPr_Nm", "Наименование", g_bdjStrSchPr.nm),
    StoredField("BdjSPr_HideDl", "Скрыть отклонение", &g_bdjStrSchPr.hideDl, kInt8),
    StoredField("BdjSPr_TCfg", "Настройка", &g_bdjStrSchPr.tCfg, kInt32),
};
constexpr FieldList g_prList = FieldsOf(g_prFields);
// 1 BdjStr_Rcd, BdjSPr_Npp.
constexpr uint8_t kPrIndexes[] = {0x01, 1, Unique(2), 0, 1};

}  // namespace

TableDescr g_bdjStrTable = TableDefinition("BdjStr", "БД шаблонов бюджетных таблиц", kTableFile, g_strList,
                                           "QZSRV:\\DAT\\BDJSTR.DT", kStrIndexes);
TableDescr g_bdjStrRcvTable = TableDefinition("BdjStrRcv", "БД реквизитов cтроки бюджетной таблицы", kTableFile,
                                              g_rcvList, "QZSRV:\\DAT\\BDJSR.DT", kRcvIndexes);
// Debit and credit pass the same kSchIndexes, which holds only while SchemeFields gives both the
// same field order; a change to the index changes both tables.
TableDescr g_bdjStrSchDTable = TableDefinition("BdjStrSchD", "БД счетов cтроки бюджетной таблицы дебет", kTableFile,
                                               g_schDList, "QZSRV:\\DAT\\BDJSSD.DT", kSchIndexes);
TableDescr g_bdjStrSchKTable = TableDefinition("BdjStrSchK", "БД счетов cтроки бюджетной таблицы кредит", kTableFile,
                                               g_schKList, "QZSRV:\\DAT\\BDJSSK.DT", kSchIndexes);
TableDescr g_bdjStrSchPrTable = TableDefinition("BdjStrSchPr", "БД реквизитов счетов cтроки бюджетной таблицы",
                                                kTableFile, g_prList, "QZSRV:\\DAT\\BDJSPR.DT", kPrIndexes);

}  // namespace velta::budget
