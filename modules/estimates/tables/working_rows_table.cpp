// KshTmpD: the workstations' working copies of detail rows.
#include "table_fields.h"

namespace velta::estimates {

// Describes the working copies of detail rows over the shared buffer g_kshTmpD and builds their
// table, joining keys, sums and tail into one column list. One table serves several document
// types: typDoc and docRcd together name the document, so estimate 40 and change certificate 40
// stay apart. The link to the permanent row, parRcd, is 64 bits wide like the row ids of KshDet
// and KshChngDet, while the copy's own id has 32.
KshTmpDRecord g_kshTmpD;

namespace {

KshTmpDRecord& r = g_kshTmpD;

MeroFD g_keys[] = {
    StoredField("KshTmpD_Rcd", "ИД записи", &r.rcd, kInt32),
    StoredField("KshTmpD_Station", "Рабочая станция", &r.station, kInt32),
    StoredField("KshTmpD_ParRcd", "ИД постоянной строки", &r.parRcd, kInt64),
    StoredField("KshTmpD_TypDoc", "Тип документа", &r.typDoc, kInt8),
    StoredField("KshTmpD_DocRcd", "ИД документа", &r.docRcd, kInt32),
    StoredField("KshTmpD_KEKVRcd", "ИД КЭКР", &r.kekvRcd, kInt32),
    StoredField("KshTmpD_KPKVRcd", "ИД КПКВ", &r.kpkvRcd, kInt32),
    StoredField("KshTmpD_OrgRcd", "ИД организации", &r.orgRcd, kInt32),
    StoredField("KshTmpD_KDBRcd", "ИД кода доходов", &r.kdbRcd, kInt32),
};

constexpr const char* kSumNames[] = {"KshTmpD_Sum1",  "KshTmpD_Sum2",  "KshTmpD_Sum3", "KshTmpD_Sum4", "KshTmpD_Sum5",
                                     "KshTmpD_Sum6",  "KshTmpD_Sum7",  "KshTmpD_Sum8", "KshTmpD_Sum9", "KshTmpD_Sum10",
                                     "KshTmpD_Sum11", "KshTmpD_Sum12", "KshTmpD_SumY", "KshTmpD_SumI"};
std::array<MeroFD, kMonths + 2> g_sums = SumFields(kSumNames, r.sums);

MeroFD g_tail[] = {
    StoredField("KshTmpD_CdOpr", "Код операции (для главной книги)", &r.cdOpr, kInt32),
    TextField("KshTmpD_Cmt", "Комментарий", r.cmt),
    StoredField("KshTmpD_Mod", "Строка изменена", &r.mod, kInt8),
    StoredField("KshTmpD_Mod2", "Вторая отметка изменения", &r.mod2, kInt8),
    StoredField("KshTmpD_Auto", "Отметка строки", &r.autoMark, kInt8),
};

constexpr auto g_list = JoinFields(g_keys, g_sums, g_tail);

// 1 KshTmpD_Station, KshTmpD_TypDoc, KshTmpD_DocRcd, KshTmpD_OrgRcd, KshTmpD_KEKVRcd, KshTmpD_KPKVRcd,
// KshTmpD_KDBRcd; 2 KshTmpD_Rcd, duplicates allowed.
constexpr uint8_t kIndexes[] = {0x02, 1, Unique(7), 1, 3, 4, 7, 5, 6, 8, 2, Duplicates(1), 0};

}  // namespace

// The station leads the unique index, so stations 3 and 4 can each hold a copy of the same row,
// while one station cannot hold two copies with the same document and codes. KshTmpD_Rcd may
// repeat, so it does not identify a copy by itself.
TableDescr g_kshTmpDTable =
    TableDefinition("KshTmpD", "Временная таблица строк", kTableFile, g_list, "QZSRV:DAT\\KSHTMPD.DT", kIndexes);

}  // namespace velta::estimates
