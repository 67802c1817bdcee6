// KshChngDet: the rows of the change certificates.
#include "table_fields.h"

namespace velta::estimates {

// Lays the column descriptions of the change rows over one global record and passes them, with the
// index bytes, to the table definition. The columns point into g_chngDet, so code that uses the
// table shares this one buffer. Keys, sums and tail are joined in that order, and a column's place
// in the joined list, counted from 0, is the number the index bytes use.
ChngDetRecord g_chngDet;

namespace {

ChngDetRecord& r = g_chngDet;

MeroFD g_keys[] = {
    StoredField("ChngDet_Rcd", "ИД строки", &r.rcd, kInt64),
    StoredField("ChngDet_ChngRcd", "ИД справки", &r.chngRcd, kInt32),
    StoredField("ChngDet_KshRcd", "ИД сметы", &r.kshRcd, kInt32),
    StoredField("ChngDet_KEKVRcd", "ИД КЭКР", &r.kekvRcd, kInt32),
    StoredField("ChngDet_KPKVRcd", "ИД КПКВ", &r.kpkvRcd, kInt32),
    StoredField("ChngDet_OrgRcd", "ИД организации", &r.orgRcd, kInt32),
    StoredField("ChngDet_KDBRcd", "ИД кода доходов", &r.kdbRcd, kInt32),
};

// SumFields pairs names with sums by position: 0 to 11 are the months, 12 the year, 13 the total.
// A missing or extra name does not compile, but two swapped names do.
constexpr const char* kSumNames[] = {"ChngDet_Sum1",  "ChngDet_Sum2",  "ChngDet_Sum3", "ChngDet_Sum4", "ChngDet_Sum5",
                                     "ChngDet_Sum6",  "ChngDet_Sum7",  "ChngDet_Sum8", "ChngDet_Sum9", "ChngDet_Sum10",
                                     "ChngDet_Sum11", "ChngDet_Sum12", "ChngDet_SumY", "ChngDet_SumI"};
std::array<MeroFD, kMonths + 2> g_sums = SumFields(kSumNames, r.sums);

MeroFD g_tail[] = {
    StoredField("ChngDet_ChngDt", "Дата изменения", &r.chngDt, kDate),
    StoredField("ChngDet_SRK", "Уровень распорядителя", &r.srk, kInt8),
    StoredField("ChngDet_KRK", "Сетевой код распорядителя, внесшего строку", &r.krk, kInt32),
    StoredField("ChngDet_CdOpr", "Код операции (для главной книги)", &r.cdOpr, kInt32),
    StoredField("ChngDet_ModDt", "Дата последнего изменения", &r.modDt, kDate),
    StoredField("ChngDet_ModUsr", "Пользователь последнего изменения", &r.modUsr, kInt32),
    StoredField("ChngDet_ModSt", "Рабочая станция последнего изменения", &r.modSt, kInt32),
};

constexpr auto g_list = JoinFields(g_keys, g_sums, g_tail);

// 1 ChngDet_Rcd.
constexpr uint8_t kIndexes[] = {0x81, 1, Unique(1), 0};

}  // namespace

TableDescr g_kshChngDetTable =
    TableDefinition("KshChngDet", "Строки Изменения к смете", kTableFile, g_list, "QZSRV:DAT\\KSHCHDET.DT", kIndexes);

}  // namespace velta::estimates
