// The distributions of funds: headers, rows, their links to bank statements and marked cells. The
// table service receives the key counts with their flag 0x80 as they stand.
#include "table_fields.h"

namespace velta::network {

// One buffer serves each table. A row and its distribution can be held together because they lie
// in separate buffers, but two rows of one distribution cannot, unless the first is copied out.
DistrRecord g_distr;
DstrDetRecord g_dstrDet;
DistrInFlowRecord g_distrInFlow;
DstrDetCelRecord g_dstrDetCel;

namespace {

DistrRecord& d = g_distr;
DstrDetRecord& r = g_dstrDet;
DistrInFlowRecord& f = g_distrInFlow;
DstrDetCelRecord& c = g_dstrDetCel;

// The 8-byte integer of a marked cell's row, under its own type code.
constexpr uint32_t kRowInteger = 0x15;

// Column order matters to the keys below: Distr_Num is column 1 and Distr_KRK is column 15. A
// column inserted between them would move Distr_KRK to 16, and key 3 would then silently sort by
// Distr_Stt. New columns belong at the end, or the index bytes must change with them.
MeroFD g_distrFields[] = {
    StoredField("Distr_Rcd", "ИД", &d.rcd, kInt32),
    TextField("Distr_Num", "Номер", d.num),
    StoredField("Distr_Dt", "Дата", &d.dt, kDate),
    StoredField("Distr_Sum", "Сумма", &d.sum, kSum),
    TextField("Distr_Cmt", "Комментарий", d.cmt),
    StoredField("Distr_RcdNmr", "ИД автонумерации", &d.rcdNmr, kInt64),
    StoredField("Distr_View", "Вид: 0 ассигнования, 1 план использования", &d.view, kInt8),
    StoredField("Distr_Fond", "Фонд: 0 общий, 1 специальный", &d.fond, kInt8),
    StoredField("Distr_Bjt", "Бюджет: 1 государственный, 2 местный", &d.bjt, kInt8),
    StoredField("Distr_Type", "Тип: 1 перечисление, 2 оплата счетов", &d.type, kInt8),
    StoredField("Distr_MType", "Средства: 0 ассигнования, 1 кредиты", &d.mType, kInt8),
    StoredField("Distr_LstExp", "Дата последнего экспорта", &d.lstExp, kDate),
    StoredField("Distr_KshRcd", "ИД сметы", &d.kshRcd, kInt32),
    StoredField("Distr_ToDKU", "Передано в ДКУ", &d.toDku, kInt8),
    StoredField("Distr_Stt", "Состояние", &d.stt, kInt8),
    StoredField("Distr_KRK", "Код распорядителя", &d.krk, kInt32),
};
// The row's own id is 64-bit while the id of its distribution is 32-bit, matching Distr_Rcd. Code
// that passes row ids around must keep them in int64_t, or large ids lose their upper half.
MeroFD g_detFields[] = {
    StoredField("DstrDet_Rcd", "ИД", &r.rcd, kInt64),
    StoredField("DstrDet_DstrRcd", "ИД распределения", &r.dstrRcd, kInt32),
    StoredField("DstrDet_KEKVRcd", "ИД КЭКР", &r.kekvRcd, kInt32),
    StoredField("DstrDet_KPKVRcd", "ИД КПКВ", &r.kpkvRcd, kInt32),
    StoredField("DstrDet_OrgRcd", "ИД организации", &r.orgRcd, kInt32),
    StoredField("DstrDet_KDBRcd", "ИД КДБ", &r.kdbRcd, kInt32),
    StoredField("DstrDet_Sum", "Сумма", &r.sum, kSum),
    TextField("DstrDet_Cmt", "Комментарий", r.cmt),
    StoredField("DstrDet_Auto", "Распределено автоматически", &r.autoMark, kInt8),
    StoredField("DstrDet_KRK", "Код распорядителя", &r.krk, kInt32),
    StoredField("DstrDet_CdOpr", "Код операции", &r.cdOpr, kInt32),
    StoredField("DstrDet_ModDt", "Дата изменения", &r.modDt, kDate),
    StoredField("DstrDet_ModUsr", "Пользователь", &r.modUsr, kInt32),
    StoredField("DstrDet_ModSt", "Станция", &r.modSt, kInt32),
};
// FlwDstr_DstrDetRcd refers to DstrDet_Rcd and has the same 64-bit width. The direction in
// FlwDstr_Mot belongs to no key.
MeroFD g_flowFields[] = {
    StoredField("FlwDstr_Rcd", "ИД", &f.rcd, kInt64),
    StoredField("FlwDstr_DstrDetRcd", "ИД строки распределения", &f.dstrDetRcd, kInt64),
    StoredField("FlwDstr_FlowRcd", "ИД банковской выписки", &f.flowRcd, kInt32),
    StoredField("FlwDstr_Mot", "Движение: 0 расход, 1 приход", &f.mot, kInt32),
};
// The row id and the column number must stay at positions 1 and 2, because this table shares its
// index bytes with the bank statement links.
MeroFD g_celFields[] = {
    StoredField("DstrDetCel_Rcd", "ИД", &c.rcd, kInt32),
    StoredField("DstrDetCel_DetRcd", "ИД строки", &c.detRcd, kRowInteger),
    StoredField("DstrDetCel_Col", "Колонка: месяц 1-12, 13 год", &c.col, kInt8),
};

// The lists are built from the arrays above and passed to the descriptors, so the order of an
// array is also the column order of its table.
constexpr FieldList g_distrList = FieldsOf(g_distrFields);
constexpr FieldList g_detList = FieldsOf(g_detFields);
constexpr FieldList g_flowList = FieldsOf(g_flowFields);
constexpr FieldList g_celList = FieldsOf(g_celFields);

// 1 the id; 2 the number, repeated; 3 fund manager and number, repeated.
constexpr uint8_t kDistrIndexes[] = {0x83, 1, Unique(1), 0, 2, Duplicates(1), 1, 3, Duplicates(2), 15, 1};
// The count byte 0x81 is the flag 0x80 plus one key; in the same way 0x83 above stands for three
// keys and 0x82 below for two. Adding a key means raising the low part and keeping the flag. The
// id is the only key here, so there is none that leads from a distribution to its rows.
constexpr uint8_t kDetIndexes[] = {0x81, 1, Unique(1), 0};
// 1 the id; 2 the row and the bank statement (or the cell's column).
constexpr uint8_t kPairIndexes[] = {0x82, 1, Unique(1), 0, 2, Unique(2), 1, 2};

}  // namespace

// Numbers may repeat, alone and within one fund manager, so a search by number can find several
// distributions; only Distr_Rcd identifies one.
TableDescr g_kshDistrTable = TableDefinition("KshDistr", "Распределения (реестр)", kTableFile, g_distrList,
                                             "QZSRV:DAT\\KSHDISTR.DT", kDistrIndexes);
TableDescr g_kshDstrDetTable =
    TableDefinition("KshDstrDet", "Строки Распределения", kTableFile, g_detList, "QZSRV:DAT\\KSHDSDET.DT", kDetIndexes);
// With key 2 unique over row and statement, a statement is linked to a row once at most. The same
// pair cannot be stored a second time with the other direction.
TableDescr g_kshDistrInFlowTable = TableDefinition("KshDistrInFlow", "Банковские выписки для распределений", kTableFile,
                                                   g_flowList, "QZSRV:DAT\\DISTRFLW.DT", kPairIndexes);
// The same bytes make the pair of row and column unique here: row 500 can have column 3 and column
// 13 marked, but not column 3 twice.
TableDescr g_dstrDetCelTable =
    TableDefinition("DstrDetCel", "Ячейки сметы", kTableFile, g_celList, "QZSRV:DAT\\DSTRCEL.DT", kPairIndexes);

}  // namespace velta::network
