// The network's own dictionaries: executors, treasuries and the treasuries' archive, regions and
// KDB codes.
#include "table_fields.h"

namespace velta::network {

// Each buffer holds one record of its dictionary at a time. The columns below are bound to
// addresses inside these buffers, so code that needs two records of the same table at once must
// copy the first before it reads the second.
KvvRecord g_kshKvv;
DkuRecord g_kshDku;
DkuHistRecord g_dkuHist;
RgnRecord g_kshRgn;
KdbRecord g_kshKdb;

namespace {

// The aliases refer to the global buffers themselves: &k.rcd is the address of g_kshKvv.rcd, so no
// copy gets bound.
KvvRecord& k = g_kshKvv;
DkuRecord& d = g_kshDku;
DkuHistRecord& h = g_dkuHist;
RgnRecord& g = g_kshRgn;
KdbRecord& b = g_kshKdb;

// A column's position in its array, counted from 0, is the number the index bytes use for it. The
// type code and the member are given separately and must agree: kInt32 with int32_t, kInt8 with
// int8_t, kDate with uint16_t.
MeroFD g_kvvFields[] = {
    StoredField("KshKVV_Rcd", "ИД", &k.rcd, kInt32),
    TextField("KshKVV_Num", "Код", k.num),
    TextField("KshKVV_Name", "Наименование", k.name),
    StoredField("KshKVV_Del", "Удален", &k.del, kInt8),
};
// The archive below reuses names such as KshDKU_Rcd, so a column name alone does not tell the two
// tables apart.
MeroFD g_dkuFields[] = {
    StoredField("KshDKU_Rcd", "ИД", &d.rcd, kInt32),
    TextField("KshDKU_Num", "Код", d.num),
    TextField("KshDKU_Name", "Наименование", d.name),
    StoredField("KshDKU_EDRPOU", "Код ЕДРПОУ", &d.edrpou, kInt32),
    StoredField("KshDKU_DtBeg", "Дата начала", &d.dtBeg, kDate),
    StoredField("KshDKU_DtEnd", "Дата окончания", &d.dtEnd, kDate),
};
// The archive repeats the treasury's columns under their own names.
MeroFD g_dkuHistFields[] = {
    StoredField("DKUHist_Rcd", "ИД", &h.histRcd, kInt32),
    StoredField("KshDKU_Rcd", "ИД ДКУ", &h.rcd, kInt32),
    TextField("KshDKU_Num", "Код", h.num),
    TextField("KshDKU_Name", "Наименование", h.name),
    StoredField("KshDKU_DtBeg", "Дата начала", &h.dtBeg, kDate),
    StoredField("KshDKU_DtEnd", "Дата окончания", &h.dtEnd, kDate),
};

MeroFD g_rgnFields[] = {
    StoredField("KshRgn_Rcd", "ИД", &g.rcd, kInt32),
    StoredField("KshRgn_Num", "Код", &g.num, kInt32),
    TextField("KshRgn_ShrtNum", "Код (2 знака)", g.shrtNum),
    TextField("KshRgn_Name", "Наименование", g.name),
};
MeroFD g_kdbFields[] = {
    StoredField("KshKDB_Rcd", "ИД", &b.rcd, kInt32),
    TextField("KshKDB_Num", "Код", b.num),
    TextField("KshKDB_Name", "Наименование", b.name),
};

constexpr FieldList g_kvvList = FieldsOf(g_kvvFields);
constexpr FieldList g_dkuList = FieldsOf(g_dkuFields);
constexpr FieldList g_dkuHistList = FieldsOf(g_dkuHistFields);
constexpr FieldList g_rgnList = FieldsOf(g_rgnFields);
constexpr FieldList g_kdbList = FieldsOf(g_kdbFields);

// The first byte is the number of keys. Each key then gives its own number, its uniqueness with
// the count of its columns, and the column numbers. Here that is one key, number 1, unique over
// one column, column 0, so the record id must stay first in each array that uses it.
constexpr uint8_t kById[] = {0x01, 1, Unique(1), 0};
// 1 the archive row; 2 the treasury and its closing date.
constexpr uint8_t kHistIndexes[] = {0x02, 1, Unique(1), 0, 2, Unique(2), 1, 5};

}  // namespace

TableDescr g_kshKvvTable =
    TableDefinition("KshKVV", "Справочник Отв.исполнителей", kTableFile, g_kvvList, "QZSRV:DAT\\KSHKVV.DT", kById);
TableDescr g_kshDkuTable =
    TableDefinition("KshDKU", "Справочник ДКУ", kTableFile, g_dkuList, "QZSRV:DAT\\KSHDKU.DT", kById);
// Key 2 takes columns 1 and 5, KshDKU_Rcd and KshDKU_DtEnd. A treasury can therefore have several
// archive rows, but only one for each closing date.
TableDescr g_kshDkuHistTable = TableDefinition("KshDKUHist", "Справочник ДКУ (Архив)", kTableFile, g_dkuHistList,
                                               "QZSRV:DAT\\KSHDKUHS.DT", kHistIndexes);
// Regions and KDB codes: files named after the tables, key 1 on the record id.
TableDescr g_kshRgnTable =
    TableDefinition("KshRgn", "Справочник областей", kTableFile, g_rgnList, "QZSRV:DAT\\KSHRGN.DT", kById);
TableDescr g_kshKdbTable =
    TableDefinition("KshKDB", "Справочник КДБ", kTableFile, g_kdbList, "QZSRV:DAT\\KSHKDB.DT", kById);

}  // namespace velta::network
