// RubD2, RubRec and RubKEKV: the register days, the legal commitments entered into them and their
// KEKV lines, as the register of legal commitments lays them out.
#include "obligation_tables.h"
#include "table_definition.h"

namespace velta::obligations {

// The three buffers form a chain: RubRec_DRcd leads from a commitment to its day, and
// RubKEK_RecRcd from a KEKV line to its commitment. They are separate objects, so a day, one of
// its commitments and one of its lines can be current at the same time.
RubDRecord g_rubD;
RubRecRecord g_rubRec;
// The members are not in the order of g_kekvFields: dRcd is third here and sixth there.
// Descriptors are bound by address, so members may be moved freely, while moving descriptors
// changes the positions that the indexes use.
RubKekvRecord g_rubKekv;

namespace {

RubDRecord& d = g_rubD;
RubRecRecord& r = g_rubRec;
RubKekvRecord& k = g_rubKekv;

// The register date and the accounting object appear again in RubRec, and the year and the object
// in RubKEKV, where indexes are built on them. Code that changes a day has to keep those columns
// in step, or searches by them will miss its entries.
MeroFD g_dayFields[] = {
    StoredField("RubD_Rcd", "Rcd", &d.rcd, kInt32),
    StoredField("RubD_OuRcd", "Ид объекта учета", &d.ouRcd, kInt16),
    StoredField("RubD_Year", "Год", &d.year, kInt16),
    StoredField("RubD_Date", "Дата реестра", &d.date, kDate),
    StoredField("RubD_Nmr", "Номер реестра", &d.nmr, kInt32),
};
// Written out as plain pointers, so the closing null has to be given by hand: FieldOf walks a list
// until it meets one. Positions 1 to 4 make the unique key, so number 15 may occur again on
// another date or for another accounting object, but not twice on the same date for the same
// object.
MeroFD* const g_dayList[] = {&g_dayFields[0], &g_dayFields[1], &g_dayFields[2],
                             &g_dayFields[3], &g_dayFields[4], nullptr};
// 1 OuRcd, Year, Date, Nmr (unique); 2 Rcd (unique); 3 OuRcd, Date, Nmr.
constexpr uint8_t kDayIndexes[] = {3, 1, Unique(4), 1, 2, 3, 4, 2, Unique(1), 0, 3, Duplicates(3), 1, 3, 4};

// The indexes use positions 0 to 9, RubRec_Rcd to RubRec_Grp. A column put in among these shifts
// the numbers after it and kRecIndexes must follow; one added after them leaves the index bytes
// valid. RubRec_DcTpNum and RubRec_DcRcd name the base document together: the indexes have the
// type first, so a search by the id alone has none to use.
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
    TextField("RubRec_CellX", "Ячейка X", r.cellX),
    TextField("RubRec_CellY", "Ячейка Y", r.cellY),
    TextField("RubRec_Predm", "Предмет", r.predm),
    TextField("RubRec_Other", "Другие существенные условия", r.other),
    StoredField("RubRec_Vc", "Признаки", &r.vc, kByte),
    StoredField("RubRec_DtD", "Действует до", &r.dtD, kDate),
    StoredField("RubRec_GrpHd", "Заголовок группы", &r.grpHd, kByte),
    StoredField("RubRec_FlgCls", "Флаг закрытия", &r.flgCls, kInt8),
    StoredField("RubRec_Err", "Ошибка в записи", &r.err, kInt8),
    StoredField("RubRec_CdDoc", "Код документа", &r.cdDoc, kInt16),
    StoredField("RubRec_RcdTo", "Id типовой операции", &r.rcdTo, kInt32),
    StoredField("RubRec_DtDBg", "Действует с", &r.dtDBg, kDate),
    StoredField("RubRec_CdSte", "Код площадки", &r.cdSte, kInt32),
    StoredField("RubRec_PrZkp", "Процедура закупки", &r.prZkp, kByte),
    StoredField("RubRec_CdUsr", "Код пользователя", &r.cdUsr, kInt32),
    TextField("RubRec_CdZkp", "Код закупки", r.cdZkp),
};
// Positions equal places in the array. In kRecIndexes the run 4, Duplicates(3), 2, 3, 6 is index 4
// over RubRec_DcTpNum, RubRec_DcRcd and RubRec_OpRcd, which narrows index 3 by the operation.
// Several commitments may share a base document, so a search by it has to expect more than one
// row.
constexpr FieldList g_recList = FieldsOf(g_recFields);
// 1 DRcd, DcTpNum, DcCd; 2 Rcd (unique); 3 DcTpNum, DcRcd; 4 DcTpNum, DcRcd, OpRcd; 5 KAgNm; 6 DtRub;
// 7 RcdOU, DtRub; 8 Grp.
constexpr uint8_t kRecIndexes[] = {8,
                                   1,
                                   Duplicates(3),
                                   1,
                                   2,
                                   7,
                                   2,
                                   Unique(1),
                                   0,
                                   3,
                                   Duplicates(2),
                                   2,
                                   3,
                                   4,
                                   Duplicates(3),
                                   2,
                                   3,
                                   6,
                                   5,
                                   Duplicates(1),
                                   8,
                                   6,
                                   Duplicates(1),
                                   4,
                                   7,
                                   Duplicates(2),
                                   5,
                                   4,
                                   8,
                                   Duplicates(1),
                                   9};

// RubKEK_DRcd repeats the day that could be reached through the commitment, which lets index 3
// find the lines of a day directly. Both references therefore have to be set when a line is
// written, and must agree.
MeroFD g_kekvFields[] = {
    StoredField("RubKEK_Rcd", "Rcd", &k.rcd, kInt32),
    StoredField("RubKEK_RecRcd", "Rcd юр обязательства", &k.recRcd, kInt32),
    StoredField("RubKEK_KEKRcd", "Rcd кекв", &k.kekRcd, kInt32),
    StoredField("RubKEK_KEKNpp", "Номер КЕКВ", &k.kekNpp, kInt16),
    StoredField("RubKEK_Year", "Год", &k.year, kInt16),
    StoredField("RubKEK_DRcd", "Rcd дня реестра", &k.dRcd, kInt32),
    StoredField("RubKEK_RcdOU", "Ид объекта учета", &k.rcdOu, kInt16),
    StoredField("RubKEK_Otz", "Отзыв", &k.otz, kInt16),
    StoredField("RubKEK_KEKSm", "Сумма по КЕКВ", &k.kekSm, kSum),
    StoredField("RubKEK_OwP", "В т.ч. предоплата", &k.owP, kSum),
    TextField("RubKEK_RegNum", "Номер регистрации", k.regNum),
    StoredField("RubKEK_RegDat", "Дата регистрации", &k.regDat, kDate),
};
// RubKEK_Rcd is the one unique key. A commitment may hold several lines of the same KEKV, since
// index 1 allows duplicates, so code that looks up by commitment and KEKV must go through the
// matches. Index 6 is index 4 without its leading accounting object, for searches across objects.
constexpr FieldList g_kekvList = FieldsOf(g_kekvFields);
// 1 RecRcd, KEKRcd; 2 Rcd (unique); 3 DRcd, KEKRcd; 4 RcdOU, Year, KEKNpp, Otz; 5 KEKNpp;
// 6 Year, KEKNpp, Otz; 7 RecRcd, KEKNpp; 8 KEKRcd.
constexpr uint8_t kKekvIndexes[] = {8,
                                    1,
                                    Duplicates(2),
                                    1,
                                    2,
                                    2,
                                    Unique(1),
                                    0,
                                    3,
                                    Duplicates(2),
                                    5,
                                    2,
                                    4,
                                    Duplicates(4),
                                    6,
                                    4,
                                    3,
                                    7,
                                    5,
                                    Duplicates(1),
                                    3,
                                    6,
                                    Duplicates(3),
                                    4,
                                    3,
                                    7,
                                    7,
                                    Duplicates(2),
                                    1,
                                    3,
                                    8,
                                    Duplicates(1),
                                    2};

}  // namespace

// The table is RubD2, but its fields start with RubD_: FieldOf finds "RubD_Rcd" in it, and
// "RubD2_Rcd" gives null.
TableDescr g_rubDTable =
    TableDefinition("RubD2", "Дни юр обязательств", kTableFile, g_dayList, "QZSRV:DAT\\RUBD2.DT", kDayIndexes);
TableDescr g_rubRecTable =
    TableDefinition("RubRec", "Записи юр обязательств", kTableFile, g_recList, "QZSRV:DAT\\RUBREC.DT", kRecIndexes);
// Here too the field prefix is shorter than the table name: RubKEK_, not RubKEKV_.
TableDescr g_rubKekvTable = TableDefinition("RubKEKV", "Разноска по КЕКВ юр обязательств", kTableFile, g_kekvList,
                                            "QZSRV:DAT\\RUBKEKV.DT", kKekvIndexes);

}  // namespace velta::obligations
