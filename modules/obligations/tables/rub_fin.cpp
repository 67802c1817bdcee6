// RubFin: the register of financial obligations.
#include "obligation_tables.h"
#include "table_definition.h"

namespace velta::obligations {

// The one shared buffer for a row of the table: every field descriptor below points into it, so
// reading or filling a field means working on this record, and a second row replaces the first.
RubFinRecord g_rubFin;

namespace {
// A short name for the record, used to take the addresses of its members in the descriptors below.
RubFinRecord& r = g_rubFin;
}  // namespace

// These four descriptors stand outside the unnamed namespace and so have external linkage, unlike
// the fields in g_fields, which can be named in this file alone.
MeroFD g_rubFinRcdField = StoredField("RubFin_Rcd", "Rcd ", &r.rcd, kInt32);
MeroFD g_rubFinRecRcdField = StoredField("RubFin_RecRcd", "Rcd юридического обязательства", &r.recRcd, kInt32);
MeroFD g_rubFinDtField = StoredField("RubFin_Dt", "Дата финансового обязательства", &r.dt, kDate);
MeroFD g_rubFinNmrRField = StoredField("RubFin_NmrR", "Номер реестра фин.обязательств", &r.nmrR, kInt32);

namespace {

// g_list picks these by subscript, so an entry inserted in the middle shifts every later one; the
// list must then be renumbered with it.
MeroFD g_fields[] = {
    StoredField("RubFin_PtnRcd", "Rcd контрагента", &r.ptnRcd, kInt32),
    StoredField("RubFin_BnkRcd", "Rcd банка", &r.bnkRcd, kInt16),
    StoredField("RubFin_Stt", "Статус", &r.stt, kInt8),
    StoredField("RubFin_ShtRcd", "Rcd расчетного счета", &r.shtRcd, kInt32),
    StoredField("RubFin_Err", "Ошибка в записи фин. обязательства", &r.err, kInt8),
    StoredField("RubFin_RegDat", "Дата документа регистрации", &r.regDat, kDate),
    TextField("RubFin_RegNum", "Номер документа регистрации", r.regNum),
    StoredField("RubFin_DcTpNum", "Номер типа документа-основания фин обязательства", &r.dcTpNum, kInt8),
    StoredField("RubFin_DcRcd", "ИД документа-основания фин обязательства", &r.dcRcd, kInt32),
    StoredField("RubFin_CdDoc", "Код документа", &r.cdDoc, kInt16),
    StoredField("RubFin_RcdTo", "Id типовой операции", &r.rcdTo, kInt32),
    StoredField("RubFin_RgDocDt", "Дата регистрации документа фин.об.", &r.rgDocDt, kDate),
    StoredField("RubFin_Nazn", "Назначение платежа", &r.nazn, kInt32),
    TextField("RubFin_PtnCd", "Код контрагента", r.ptnCd),
    TextField("RubFin_PtnNm", "Наименование кагента юр обязательства", r.ptnNm),
    TextField("RubFin_PtnEg", "ЕГРПОУ контрагента", r.ptnEg),
    TextField("RubFin_PtnAcc", "Р/С контрагента", r.ptnAcc),
    StoredField("RubFin_ZprPbk", "Запрет публикации  ", &r.zprPbk, kInt8),
    StoredField("RubFin_MskPrsD", "маскировка персональных данных", &r.mskPrsD, kInt8),
    StoredField("RubFin_CdUsr", "Код пользователя", &r.cdUsr, kInt32),
    StoredField("RubFin_Date", "Примечание (Дата)", &r.date, kDate),
    StoredField("RubFin_IFNRcd", "Код источника финансирования", &r.ifnRcd, kInt32),
};

// The order here gives the zero-based positions that kIndexes uses: RubFin_Rcd is 0, RubFin_RecRcd
// 1, RubFin_Dt 2, and RubFin_NmrR 7, since four entries of g_fields come before it. In kIndexes
// the first 5 is the number of indexes; then each index has its number, its kind with the count of
// its parts, and the positions of those parts. So "3, Duplicates(1), 7" is index 3 over
// RubFin_NmrR. Moving a field ahead of any of these means changing the positions too.
constexpr FieldList g_list =
    FieldsOf(g_rubFinRcdField, g_rubFinRecRcdField, g_rubFinDtField, g_fields[0], g_fields[1], g_fields[2], g_fields[3],
             g_rubFinNmrRField, g_fields[4], g_fields[5], g_fields[6], g_fields[7], g_fields[8], g_fields[9],
             g_fields[10], g_fields[11], g_fields[12], g_fields[13], g_fields[14], g_fields[15], g_fields[16],
             g_fields[17], g_fields[18], g_fields[19], g_fields[20], g_fields[21]);

// 1 RubFin_Rcd; 2 RubFin_RecRcd, RubFin_Dt; 3 RubFin_NmrR; 4 RubFin_RecRcd, RubFin_Rcd;
// 5 RubFin_Dt, RubFin_RecRcd, RubFin_Rcd.
constexpr uint8_t kIndexes[] = {
    5, 1, Unique(1), 0, 2, Duplicates(2), 1, 2, 3, Duplicates(1), 7, 4, Duplicates(2), 1, 0, 5, Duplicates(3), 2, 1, 0};

}  // namespace

TableDescr g_rubFinTable =
    TableDefinition("RubFin", "Записи фин. обязательств", kTableFile, g_list, "QZSRV:DAT\\RUBFIN.DT", kIndexes);

}  // namespace velta::obligations
