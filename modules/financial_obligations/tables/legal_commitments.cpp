// RubRec and RubKEKV: the legal commitments and their KEKV lines, read by the obligation editor.
#include "obligation_tables.h"
#include "table_definition.h"

namespace velta::obligations {

// The one row buffer of RubRec. The fields below keep addresses inside it, so it holds a single
// row at a time, and values needed after moving to another row must be copied out first.
RubRecRecord g_rubRec;
RubKekvRecord g_rubKekv;

namespace {

// Short aliases for the field lists. They must stay above the arrays, which take the addresses of
// members through them.
RubRecRecord& r = g_rubRec;
RubKekvRecord& k = g_rubKekv;

// Order matters: the index bytes below name columns by position from 0, so 5, 4 means
// RubRec_RcdOU, then RubRec_DtRub. A column inserted earlier shifts them. RubRec_DcRcd identifies
// a document only together with RubRec_DcTpNum, and the end date RubRec_DtD comes before the start
// date RubRec_DtDBg.
MeroFD g_recFields[] = {
    StoredField("RubRec_Rcd", "Rcd", &r.rcd, kInt32),
    StoredField("RubRec_DRcd", "Rcd дня реестра", &r.dRcd, kInt32),
    StoredField("RubRec_DcTpNum", "Номер типа документа-основания", &r.dcTpNum, kInt8),
    StoredField("RubRec_DcRcd", "ИД документа-основания", &r.dcRcd, kInt32),
    StoredField("RubRec_DtRub", "Дата реестра", &r.dtRub, kDate),
    StoredField("RubRec_RcdOU", "Ид объекта учета", &r.rcdOu, kInt16),
    StoredField("RubRec_OpRcd", "Id операции", &r.opRcd, kInt32),
    TextField("RubRec_DcCd", "Номер документа-основания", r.dcCd),
    TextField("RubRec_KAgNm", "Наименование контрагента", r.kAgNm),
    StoredField("RubRec_Grp", "Группа", &r.grp, kInt32),
    StoredField("RubRec_DcDate", "Дата документа-основания", &r.dcDate, kDate),
    StoredField("RubRec_DcSm", "Сумма документа-основания", &r.dcSm, kSum),
    StoredField("RubRec_KAgRcd", "Rcd контрагента", &r.kAgRcd, kInt32),
    TextField("RubRec_KAgEg", "ЕГРПОУ контрагента", r.kAgEg),
    StoredField("RubRec_CellX", "Ячейка X", &r.cellX, kInt16),
    StoredField("RubRec_CellY", "Ячейка Y", &r.cellY, kInt16),
    TextField("RubRec_Predm", "Предмет", r.predm),
    TextField("RubRec_Other", "Другие существенные условия", r.other),
    StoredField("RubRec_Vc", "Признаки", &r.vc, kInt16),
    StoredField("RubRec_DtD", "Действует до", &r.dtD, kDate),
    StoredField("RubRec_DtDBg", "Действует с", &r.dtDBg, kDate),
    StoredField("RubRec_GrpHd", "Заголовок группы", &r.grpHd, kInt32),
    StoredField("RubRec_FlgCls", "Флаг закрытия", &r.flgCls, kInt8),
    StoredField("RubRec_Err", "Ошибка в записи", &r.err, kInt8),
    StoredField("RubRec_CdDoc", "Код документа", &r.cdDoc, kInt16),
    StoredField("RubRec_RcdTo", "Id типовой операции", &r.rcdTo, kInt32),
    StoredField("RubRec_CdUsr", "Код пользователя", &r.cdUsr, kInt32),
    StoredField("RubRec_CdSte", "Код площадки", &r.cdSte, kInt32),
};
constexpr FieldList g_recList = FieldsOf(g_recFields);
// 2 RubRec_Rcd (unique); 3 RubRec_DcTpNum, RubRec_DcRcd; 7 RubRec_RcdOU, RubRec_DtRub.
constexpr uint8_t kRecIndexes[] = {3, 2, Unique(1), 0, 3, Duplicates(2), 2, 3, 7, Duplicates(2), 5, 4};

// Positions count here too: 1, 3 in the index bytes are RubKEK_RecRcd and RubKEK_KEKRcd. By its
// caption RubKEK_OwP is a part of RubKEK_KEKSm, not an addition: a sum of 100 with a prepayment of
// 30 is still 100.
MeroFD g_kekvFields[] = {
    StoredField("RubKEK_Rcd", "Rcd", &k.rcd, kInt32),
    StoredField("RubKEK_RecRcd", "Rcd юр обязательства", &k.recRcd, kInt32),
    StoredField("RubKEK_DRcd", "Rcd дня реестра", &k.dRcd, kInt32),
    StoredField("RubKEK_KEKRcd", "Rcd кекв", &k.kekRcd, kInt32),
    StoredField("RubKEK_KEKSm", "Сумма по КЕКВ", &k.kekSm, kSum),
    StoredField("RubKEK_OwP", "В т.ч. предоплата", &k.owP, kSum),
    StoredField("RubKEK_KEKNpp", "Номер КЕКВ", &k.kekNpp, kInt16),
    StoredField("RubKEK_RcdOU", "Ид объекта учета", &k.rcdOu, kInt16),
    StoredField("RubKEK_Year", "Год", &k.year, kInt16),
    StoredField("RubKEK_Otz", "Отзыв", &k.otz, kInt16),
    TextField("RubKEK_RegNum", "Номер регистрации", k.regNum),
    StoredField("RubKEK_RegDat", "Дата регистрации", &k.regDat, kDate),
};
constexpr FieldList g_kekvList = FieldsOf(g_kekvFields);
// 1 RubKEK_RecRcd, RubKEK_KEKRcd; 2 RubKEK_Rcd (unique).
constexpr uint8_t kKekvIndexes[] = {2, 1, Duplicates(2), 1, 3, 2, Unique(1), 0};

}  // namespace

// Defined outside the unnamed namespace so that other files can use the table, while its fields
// and indexes stay private. Index numbers are not consecutive: code selects 2, 3 or 7, not a place
// in the list.
TableDescr g_rubRecTable = TableDefinition("RubRec", "Записи юр обязательств", kTableFile, g_recList,
                                           "QZSRV:DAT\\RUBREC.DT", kRecIndexes);
// Lines belong to a commitment through RubKEK_RecRcd. Index 1 allows duplicates, so a commitment
// may carry the same KEKV more than once; only RubKEK_Rcd, by index 2, singles out a line.
TableDescr g_rubKekvTable = TableDefinition("RubKEKV", "Разноска по КЕКВ юр обязательств", kTableFile, g_kekvList,
                                            "QZSRV:DAT\\RUBKEKV.DT", kKekvIndexes);

}  // namespace velta::obligations
