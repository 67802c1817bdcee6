// KshDet: the rows of the estimates.
#include "table_fields.h"

namespace velta::estimates {

// Describes the estimate rows over the shared buffer g_kshDet and builds their table, joining
// keys, sums and tail into one column list. The text import shows the buffer at work: it fills
// g_kshDet, looks for an existing row, numbers the record and then inserts it. It also selects
// index 2 by number while it runs, so the order of the indexes matters outside these definitions.
KshDetRecord g_kshDet;

namespace {

KshDetRecord& r = g_kshDet;

MeroFD g_keys[] = {
    StoredField("KshDet_Rcd", "ИД строки", &r.rcd, kInt64),
    StoredField("KshDet_KshRcd", "ИД сметы", &r.kshRcd, kInt32),
    StoredField("KshDet_KEKVRcd", "ИД КЭКР", &r.kekvRcd, kInt32),
    StoredField("KshDet_KPKVRcd", "ИД КПКВ", &r.kpkvRcd, kInt32),
    StoredField("KshDet_OrgRcd", "ИД организации", &r.orgRcd, kInt32),
    StoredField("KshDet_KDBRcd", "ИД кода доходов", &r.kdbRcd, kInt32),
};

constexpr const char* kSumNames[] = {"KshDet_Sum1",  "KshDet_Sum2",  "KshDet_Sum3", "KshDet_Sum4", "KshDet_Sum5",
                                     "KshDet_Sum6",  "KshDet_Sum7",  "KshDet_Sum8", "KshDet_Sum9", "KshDet_Sum10",
                                     "KshDet_Sum11", "KshDet_Sum12", "KshDet_SumY", "KshDet_SumI"};
std::array<MeroFD, kMonths + 2> g_sums = SumFields(kSumNames, r.sums);

MeroFD g_tail[] = {
    StoredField("KshDet_SRK", "Уровень распорядителя", &r.srk, kInt8),
    StoredField("KshDet_KRK", "Сетевой код распорядителя, внесшего строку", &r.krk, kInt32),
    StoredField("KshDet_CdOpr", "Код операции (для главной книги)", &r.cdOpr, kInt32),
    StoredField("KshDet_ModDt", "Дата последнего изменения", &r.modDt, kDate),
    StoredField("KshDet_ModUsr", "Пользователь последнего изменения", &r.modUsr, kInt32),
    StoredField("KshDet_ModSt", "Рабочая станция последнего изменения", &r.modSt, kInt32),
};

// Six keys and fourteen sums take positions 0 to 19, so KshDet_SRK is 20 and KshDet_KRK is 21, the
// first column of index 2. One more key field would move both up by one.
constexpr auto g_list = JoinFields(g_keys, g_sums, g_tail);

// 1 KshDet_Rcd; 2 KshDet_KRK, KshDet_KshRcd, KshDet_KEKVRcd, KshDet_KPKVRcd, KshDet_OrgRcd, KshDet_KDBRcd:
// one row per spending unit, estimate and code combination.
constexpr uint8_t kIndexes[] = {0x82, 1, Unique(1), 0, 2, Unique(6), 21, 1, 2, 3, 4, 5};

}  // namespace

TableDescr g_kshDetTable =
    TableDefinition("KshDet", "Строки смет", kTableFile, g_list, "QZSRV:DAT\\KSHDET.DT", kIndexes);

}  // namespace velta::estimates
