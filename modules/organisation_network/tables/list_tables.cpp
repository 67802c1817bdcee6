// The organisation's accounts, the group tree and the workstations' working list.
#include "table_fields.h"

namespace velta::network {

// g_orgGrp is the buffer of two tables, the group file and the tree root's work base, while the
// other two buffers serve one table each.
OrgSchRecord g_orgSch;
OrgGrpRecord g_orgGrp;
TmpSRecord g_kshTmpS;

namespace {

OrgSchRecord& s = g_orgSch;
OrgGrpRecord& g = g_orgGrp;
TmpSRecord& t = g_kshTmpS;

// The account carries codes and names as text beside the numeric columns OrgSch_KPKV and
// OrgSch_IFNRcd. Columns 0 to 3 are used in the keys and must keep their places; the later ones
// are not.
MeroFD g_schFields[] = {
    StoredField("OrgSch_Rcd", "ИД", &s.rcd, kInt32),
    StoredField("OrgSch_RcdOrg", "ИД организации", &s.rcdOrg, kInt32),
    StoredField("OrgSch_Npp", "Номер по порядку", &s.npp, kInt32),
    TextField("OrgSch_Sch", "Номер счета", s.sch),
    StoredField("OrgSch_Bank", "ИД банка", &s.bank, kInt16),
    TextField("OrgSch_Cmt", "Назначение", s.cmt),
    StoredField("OrgSch_Type", "Тип счета", &s.type, kInt8),
    TextField("OrgSch_CdBdg", "Код бюджета", s.cdBdg),
    TextField("OrgSch_NmBdg", "Наименование бюджета", s.nmBdg),
    TextField("OrgSch_CdKVK", "Код КВК", s.cdKvk),
    TextField("OrgSch_NmKVK", "Наименование КВК", s.nmKvk),
    TextField("OrgSch_CdKPKR", "Код КПКВ", s.cdKpkr),
    TextField("OrgSch_NmKPKR", "Наименование КПКВ", s.nmKpkr),
    TextField("OrgSch_CdFND", "Код фонда", s.cdFnd),
    TextField("OrgSch_NmFND", "Наименование фонда", s.nmFnd),
    TextField("OrgSch_CdKFK", "Код КФК", s.cdKfk),
    TextField("OrgSch_NmKFK", "Наименование КФК", s.nmKfk),
    StoredField("OrgSch_IsMain", "Основной счет", &s.isMain, kInt8),
    StoredField("OrgSch_KPKV", "КПКВ", &s.kpkv, kInt32),
    StoredField("OrgSch_IFNRcd", "Источник финансирования", &s.ifnRcd, kInt32),
    StoredField("OrgSch_LogDel", "Удален", &s.logDel, kInt8),
};
// The tree is stored as parent links: each group names its parent in OrgGrp_UpRcd and keeps its
// depth in OrgGrp_Lev, so moving a group means updating both, for the groups below it too.
MeroFD g_grpFields[] = {
    StoredField("OrgGrp_Rcd", "ИД", &g.rcd, kInt32),
    StoredField("OrgGrp_UpRcd", "ИД родительской группы", &g.upRcd, kInt32),
    StoredField("OrgGrp_Lev", "Уровень", &g.lev, kInt8),
    TextField("OrgGrp_Cd", "Код", g.cd),
    TextField("OrgGrp_Nm", "Наименование", g.nm),
};
// OrgSch-style numbering applies here as well: station, part and listed record are columns 1, 2
// and 3.
MeroFD g_tmpSFields[] = {
    StoredField("KshTmpS_Rcd", "ИД", &t.rcd, kInt32),
    StoredField("KshTmpS_Station", "Номер станции", &t.station, kInt32),
    StoredField("KshTmpS_Part", "Часть списка", &t.part, kInt8),
    StoredField("KshTmpS_IDKls", "ИД записи", &t.idKls, kInt32),
    StoredField("KshTmpS_Oper", "Операция", &t.oper, kInt8),
};

// g_grpList is passed to two descriptors below, so a column added to the groups appears in both.
constexpr FieldList g_schList = FieldsOf(g_schFields);
constexpr FieldList g_grpList = FieldsOf(g_grpFields);
constexpr FieldList g_tmpSList = FieldsOf(g_tmpSFields);

// 1 organisation and sequence number; 2 the account, repeated; 3 the id.
constexpr uint8_t kSchIndexes[] = {0x03, 1, Unique(2), 1, 2, 2, Duplicates(1), 3, 3, Unique(1), 0};
// 1 the id; 2 parent and id, repeated; 3 the code; 4 parent and code, repeated.
constexpr uint8_t kGrpIndexes[] = {0x04, 1, Unique(1),     0, 2, Duplicates(2), 1, 0, 3, Unique(1),
                                   3,    4, Duplicates(2), 1, 3};
// 1 station, part and listed record; 2 station, part and id.
constexpr uint8_t kTmpSIndexes[] = {0x02, 1, Unique(3), 1, 2, 3, 2, Unique(3), 1, 2, 0};

}  // namespace

// Key 1 is not the record id here, unlike in most of the other tables: it is the organisation with
// the sequence number, and the id is key 3. Two accounts of one organisation cannot share a
// sequence number.
TableDescr g_kshOrgSchTable =
    TableDefinition("KshOrgSch", "Счета предприятия", kTableFile, g_schList, "QZSRV:DAT\\ORGSCH.DT", kSchIndexes);
// Key 3 makes a code unique in the whole tree, not just under one parent. Keys 2 and 4 start with
// the parent, so the children of a group lie together, by id or by code.
TableDescr g_kshOrgGrpTable =
    TableDefinition("KshOrgGrp", "Группы организаций", kTableFile, g_grpList, "QZSRV:DAT\\ORGGRP.DT", kGrpIndexes);
// The main window's tree root: a work base over the groups' fields, so both share one buffer.
TableDescr g_aOrgGrpTable =
    TableDefinition("A_OrgGrp", "Корень дерева групп", kTableTemporary, g_grpList, nullptr, kGrpIndexes);
// Both keys begin with station and part, so one workstation's list is a continuous range. Station
// 5 can list record 40 in part 2 and again in part 20, but only once in each.
TableDescr g_kshTmpSTable = TableDefinition("KshTmpS", "Временная таблица связей", kTableFile, g_tmpSList,
                                            "QZSRV:DAT\\KSHTMPS.DT", kTmpSIndexes);

}  // namespace velta::network
