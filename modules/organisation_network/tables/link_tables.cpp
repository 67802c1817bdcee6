// The five link tables of an organisation (executors, KPKV and KDB codes), accepted and pending:
// one shape, the pending ones with the operation.
#include "table_fields.h"

namespace velta::network {

// The accepted and pending tables have separate buffers of the same type, so a link can be copied
// from one to the other by plain assignment. The oper member is then copied as well, although the
// accepted tables have no column for it.
LinkRecord g_orgKvv;
LinkRecord g_orgKvvEdt;
LinkRecord g_orgKpk;
LinkRecord g_orgKpkEdt;
LinkRecord g_orgKdb;

namespace {

using LinkFields = std::array<MeroFD, 4>;

// Builds the columns of one link table around the given buffer. A null oper leaves the fourth
// element an empty MeroFD, which keeps the array size the same for both kinds of table. The buffer
// is taken by reference because its member addresses go into the result; it must outlive the
// fields, as the globals above do.
constexpr LinkFields Links(const char* rcd, const char* org, const char* linked, const char* oper, LinkRecord& r) {
    return {StoredField(rcd, "ИД", &r.rcd, kInt32), StoredField(org, "ИД организации", &r.idOrg, kInt32),
            StoredField(linked, "ИД связанной записи", &r.idLinked, kInt32),
            oper ? StoredField(oper, "Операция: 1 добавление, 4 удаление", &r.oper, kInt8) : MeroFD{}};
}

LinkFields g_kvvFields = Links("OrgKVV_Rcd", "OrgKVV_IDOrg", "OrgKVV_IDKVV", nullptr, g_orgKvv);
LinkFields g_kvvEdtFields = Links("OrgKVVE_Rcd", "OrgKVVE_IDOrg", "OrgKVVE_IDKVV", "OrgKVVE_Oper", g_orgKvvEdt);
LinkFields g_kpkFields = Links("OrgKPK_Rcd", "OrgKPK_IDOrg", "OrgKPK_IDKPK", nullptr, g_orgKpk);
// The linked column is named OrgKPKE_IDKVV here, while the accepted table has OrgKPK_IDKPK. Both
// are bound to idLinked, so code that goes through the buffers does not depend on the names.
LinkFields g_kpkEdtFields = Links("OrgKPKE_Rcd", "OrgKPKE_IDOrg", "OrgKPKE_IDKVV", "OrgKPKE_Oper", g_orgKpkEdt);
LinkFields g_kdbFields = Links("OrgKDB_Rcd", "OrgKDB_IDOrg", "OrgKDB_IDKDB", nullptr, g_orgKdb);

// The accepted lists name elements 0 to 2 and stop there; taking element 3 as well would put the
// empty field into the table. The pending lists take all four.
constexpr FieldList g_kvvList = FieldsOf(g_kvvFields[0], g_kvvFields[1], g_kvvFields[2]);
constexpr FieldList g_kvvEdtList = FieldsOf(g_kvvEdtFields[0], g_kvvEdtFields[1], g_kvvEdtFields[2], g_kvvEdtFields[3]);
constexpr FieldList g_kpkList = FieldsOf(g_kpkFields[0], g_kpkFields[1], g_kpkFields[2]);
constexpr FieldList g_kpkEdtList = FieldsOf(g_kpkEdtFields[0], g_kpkEdtFields[1], g_kpkEdtFields[2], g_kpkEdtFields[3]);
constexpr FieldList g_kdbList = FieldsOf(g_kdbFields[0], g_kdbFields[1], g_kdbFields[2]);

// 1 the id; 2 the organisation and the linked record.
constexpr uint8_t kIndexes[] = {0x02, 1, Unique(1), 0, 2, Unique(2), 1, 2};

}  // namespace

TableDescr g_kshOrgKvvTable = TableDefinition("KshOrgKVV", "Таблица связей Организация Отв. исполнитель", kTableFile,
                                              g_kvvList, "QZSRV:DAT\\ORGKVV.DT", kIndexes);
// The operation is not part of key 2, so an organisation and a linked record have one pending row
// at most: an addition and a removal of the same link cannot wait side by side.
TableDescr g_kshOrgKvvEdtTable =
    TableDefinition("KshOrgKVVEdt", "Таблица изменений связей Организация Отв. исполнитель", kTableFile, g_kvvEdtList,
                    "QZSRV:DAT\\ORGKVVED.DT", kIndexes);
TableDescr g_kshOrgKpkTable = TableDefinition("KshOrgKPK", "Таблица связей Организация КПКВ", kTableFile, g_kpkList,
                                              "QZSRV:DAT\\ORGKPK.DT", kIndexes);
TableDescr g_kshOrgKpkEdtTable = TableDefinition("KshOrgKPKEdt", "Таблица изменений связей Организация КПКВ",
                                                 kTableFile, g_kpkEdtList, "QZSRV:DAT\\ORGKPKED.DT", kIndexes);
TableDescr g_kshOrgKdbTable = TableDefinition("KshOrgKDB", "Таблица связей Организация КДБ", kTableFile, g_kdbList,
                                              "QZSRV:DAT\\ORGKDB.DT", kIndexes);

}  // namespace velta::network
