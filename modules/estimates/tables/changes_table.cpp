// KshChanges: the change certificates of the estimates.
#include "table_fields.h"

namespace velta::estimates {

// Describes the columns of the change certificates over the shared buffer g_kshChanges and builds
// their table from them. A certificate names its estimate in kshRcd, and its rows in KshChngDet
// name the certificate in chngRcd. One array holds all the fields, so no joining is needed.
KshChangesRecord g_kshChanges;

namespace {

KshChangesRecord& r = g_kshChanges;

MeroFD g_fields[] = {
    StoredField("KshChng_Rcd", "ИД справки", &r.rcd, kInt32),
    StoredField("KshChng_KshRcd", "ИД сметы", &r.kshRcd, kInt32),
    StoredField("KshChng_SprType", "Вид справки", &r.sprType, kInt8),
    TextField("KshChng_Portion", "Номер справки", r.portion),
    TextField("KshChng_NumRst", "Номер реестра (текст)", r.numRst),
    StoredField("KshChng_NR", "Номер реестра", &r.nr, kInt16),
    StoredField("KshChng_Dt", "Дата изменения", &r.dt, kDate),
    TextField("KshChng_Reason", "Основание", r.reason),
    TextField("KshChng_Cmt", "Комментарий", r.cmt),
    StoredField("KshChng_MType", "Вид средств: 0 ассигнования, 1 кредиты", &r.mType, kInt8),
    StoredField("KshChng_OSum", "Сумма изменения", &r.oSum, kSum),
    StoredField("KshChng_LstExp", "Дата последнего экспорта", &r.lstExp, kDate),
    StoredField("KshChng_KRK", "Сетевой код распорядителя", &r.krk, kInt32),
    StoredField("KshChng_RcdNmr", "Запись автонумерации", &r.rcdNmr, kInt64),
    StoredField("KshChng_CdDoc", "Код типа документа", &r.cdDoc, kInt16),
    StoredField("KshChng_Stt", "Статус: 0 не утверждена, 1 утверждена", &r.stt, kInt8),
};

// The place in g_fields, counted from 0, is the column number in kIndexes: index 3 lists 1, 12 and
// 3. A field put in before KshChng_KRK would move it from 12 to 13, so the index bytes must change
// with it.
constexpr FieldList g_list = FieldsOf(g_fields);

// 1 KshChng_Rcd; 2 KshChng_Portion; 3 KshChng_KshRcd, KshChng_KRK, KshChng_Portion.
constexpr uint8_t kIndexes[] = {0x03, 1, Unique(1), 0, 2, Duplicates(1), 3, 3, Duplicates(3), 1, 12, 3};

}  // namespace

TableDescr g_kshChangesTable =
    TableDefinition("KshChanges", "Изменения к смете", kTableFile, g_list, "QZSRV:DAT\\KSHCHNGS.DT", kIndexes);

}  // namespace velta::estimates
