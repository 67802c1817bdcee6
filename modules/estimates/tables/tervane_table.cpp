// Tervane: the estimate headers.
#include "table_fields.h"

namespace velta::estimates {

// Describes the estimate headers over the shared buffer g_tervane and builds their table from a
// key field and an array of the other columns. Other code reads the current estimate straight from
// the buffer: the text import takes rcd as the estimate of its new rows, passes over lines whose
// fund differs from fond, and fills the month sums only when detail is 0. The header must
// therefore be in the buffer before such code runs.
TervaneRecord g_tervane;

namespace {
// The unnamed namespace closes again right after this alias because the key field that follows
// needs external linkage.
TervaneRecord& r = g_tervane;
}  // namespace

// Kept out of g_fields so that other code can refer to the key by name; estimate_tables.h declares
// it extern.
MeroFD g_tervaneRcdField = StoredField("Tervane_Rcd", "ИД сметы", &r.rcd, kInt32);

namespace {

MeroFD g_fields[] = {
    StoredField("Tervane_Mov", "Направление движения", &r.mov, kInt8),
    StoredField("Tervane_Dat", "Дата документа", &r.dat, kDate),
    TextField("Tervane_Nm", "Наименование", r.nm),
    StoredField("Tervane_Year", "Год", &r.year, kInt16),
    StoredField("Tervane_Detail", "Детализация: 1 годовая, 0 помесячная", &r.detail, kInt8),
    StoredField("Tervane_View", "Вид средств: 0 ассигнования, 1 план использования", &r.view, kInt8),
    StoredField("Tervane_Fond", "Фонд бюджета: 0 общий, 1 специальный", &r.fond, kInt8),
    StoredField("Tervane_Bjt", "Бюджет: 1 государственный, 2 местный", &r.bjt, kInt8),
    StoredField("Tervane_Stt", "Статус: 0 не утверждена, 1 утверждена", &r.stt, kInt8),
    StoredField("Tervane_EI", "Единица измерения", &r.ei, kInt8),
    StoredField("Tervane_GlPlan", "Главный план", &r.glPlan, kInt8),
    StoredField("Tervane_OrPlan", "Первоначальный план", &r.orPlan, kInt8),
    StoredField("Tervane_LstExp", "Дата последнего экспорта", &r.lstExp, kDate),
    StoredField("Tervane_SKEKV", "Ведется по сокращенному КЭКР", &r.sKekv, kInt8),
    StoredField("Tervane_KEKV", "Ведется по детальному КЭКР", &r.kekv, kInt8),
    StoredField("Tervane_KKEKV", "Ведется по КЭКР кредитования", &r.kKekv, kInt8),
    StoredField("Tervane_NoKEKV", "Только доходы", &r.noKekv, kInt8),
    StoredField("Tervane_Est", "Учреждений", &r.est, kInt8),
    StoredField("Tervane_Budget", "Доходы бюджета", &r.budget, kInt8),
    StoredField("Tervane_Type", "Тип", &r.type, kInt8),
    StoredField("Tervane_CdDoc", "Код типа документа", &r.cdDoc, kInt16),
    StoredField("Tervane_CdUsr", "Код пользователя", &r.cdUsr, kInt32),
    TextField("Tervane_Cmt", "Комментарий", r.cmt),
    StoredField("Tervane_CdSte", "ИД структурного подразделения", &r.cdSte, kInt32),
    StoredField("Tervane_KRK", "Сетевой код распорядителя", &r.krk, kInt32),
    StoredField("Tervane_AnlKrt", "ИД аналитической карточки", &r.anlKrt, kInt16),
    StoredField("Tervane_KDB", "С кодами доходов: 0 без, 1 с ними", &r.kdb, kInt8),
    StoredField("Tervane_KEKVDop", "Дополнительный КЭКР", &r.kekvDop, kInt32),
    StoredField("Tervane_NKEKV", "Предоставление кредитов", &r.nKekv, kInt8),
};

// The key comes first, so g_fields[n] is column n + 1: Tervane_Mov is g_fields[0] and column 1,
// the number that indexes 2 and 3 use. The elements are listed one by one, so a field added to
// g_fields joins the table only once it is named here as well. Adding it at the end leaves the
// existing column numbers as they are.
constexpr FieldList g_list = FieldsOf(
    g_tervaneRcdField, g_fields[0], g_fields[1], g_fields[2], g_fields[3], g_fields[4], g_fields[5], g_fields[6],
    g_fields[7], g_fields[8], g_fields[9], g_fields[10], g_fields[11], g_fields[12], g_fields[13], g_fields[14],
    g_fields[15], g_fields[16], g_fields[17], g_fields[18], g_fields[19], g_fields[20], g_fields[21], g_fields[22],
    g_fields[23], g_fields[24], g_fields[25], g_fields[26], g_fields[27], g_fields[28]);

// 1 Tervane_Rcd; 2 Tervane_Rcd, Tervane_Mov (the table service's flag 0x20 with it); 3 Tervane_Mov.
constexpr uint8_t kIndexes[] = {0x03, 1, Unique(1), 0, 2, 0x20 | Unique(2), 0, 1, 3, Duplicates(1), 1};

}  // namespace

TableDescr g_tervaneTable =
    TableDefinition("Tervane", "Ведение сметы", kTableFile, g_list, "QZSRV:DAT\\TERVANE.DT", kIndexes);

}  // namespace velta::estimates
