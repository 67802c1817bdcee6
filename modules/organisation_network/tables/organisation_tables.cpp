// KshOrg and KshOrgEdt: the accepted organisations and their pending edits, one column set.
#include "table_fields.h"

namespace velta::network {

// The pending record has its own buffer, so an edit and the accepted organisation can be held and
// compared side by side.
OrgRecord g_kshOrg;
OrgEdtRecord g_kshOrgEdt;

namespace {

// Counts the shared columns without the operation. It sizes the name lists, the field arrays and
// the field lists, so a new shared column starts here.
constexpr int kOrgColumns = 16;
using OrgNames = const char* const[kOrgColumns];

// Names are matched to members by position alone: entry 4 names edrpou and entry 15 names cdSte.
// Swapping two entries would compile and bind the columns to the wrong members, and a missing
// entry would leave a null name at the end.
constexpr OrgNames kAccepted = {"KshOrg_Rcd",    "KshOrg_GrpRcd", "KshOrg_PtnRcd", "KshOrg_KPOL",
                                "KshOrg_EDRPOU", "KshOrg_ShNm",   "KshOrg_Nm",     "KshOrg_SRK",
                                "KshOrg_KRK",    "KshOrg_Rgn",    "KshOrg_DKU",    "KshOrg_KVK",
                                "KshOrg_KVKNm",  "KshOrg_DtBeg",  "KshOrg_DtEnd",  "KshOrg_CdSte"};
constexpr OrgNames kPending = {"OrgEdt_Rcd",    "OrgEdt_GrpRcd", "OrgEdt_PtnRcd", "OrgEdt_KPOL",
                               "OrgEdt_EDRPOU", "OrgEdt_ShNm",   "OrgEdt_Nm",     "OrgEdt_SRK",
                               "OrgEdt_KRK",    "OrgEdt_Rgn",    "OrgEdt_DKU",    "OrgEdt_KVK",
                               "OrgEdt_KVKNm",  "OrgEdt_DtBeg",  "OrgEdt_DtEnd",  "OrgEdt_CdSte"};

// The sixteen columns of an organisation under the table's names, then the pending operation when
// the table has one.
constexpr std::array<MeroFD, kOrgColumns + 1> OrgFields(OrgNames& n, OrgRecord& r, int8_t* oper = nullptr) {
    // The result has 17 elements for both tables. Without an operation the last one is an empty
    // MeroFD, which the accepted table's list must leave out.
    return {
        StoredField(n[0], "ИД", &r.rcd, kInt32),
        StoredField(n[1], "Группа", &r.grpRcd, kInt32),
        StoredField(n[2], "Контрагент", &r.ptnRcd, kInt32),
        StoredField(n[3], "Сетевой код", &r.kpol, kInt32),
        TextField(n[4], "Код ЕДРПОУ", r.edrpou),
        TextField(n[5], "Краткое наименование", r.shNm),
        TextField(n[6], "Полное наименование", r.nm),
        StoredField(n[7], "Степень распорядителя", &r.srk, kInt8),
        TextField(n[8], "Код распорядителя", r.krk),
        StoredField(n[9], "Код региона", &r.rgn, kInt32),
        StoredField(n[10], "ДКУ", &r.dku, kInt32),
        TextField(n[11], "Код КВК", r.kvk),
        TextField(n[12], "Наименование КВК", r.kvkNm),
        StoredField(n[13], "Дата открытия", &r.dtBeg, kDate),
        StoredField(n[14], "Дата закрытия", &r.dtEnd, kDate),
        StoredField(n[15], "ИД структурного подразделения", &r.cdSte, kInt32),
        oper ? StoredField("OrgEdt_Oper", "Операция: 1 добавление, 3 изменение, 4 удаление", oper, kInt8) : MeroFD{}};
}

// These arrays need static storage, because the lists below keep pointers to their elements.
std::array<MeroFD, kOrgColumns + 1> g_orgFields = OrgFields(kAccepted, g_kshOrg);
std::array<MeroFD, kOrgColumns + 1> g_orgEdtFields = OrgFields(kPending, g_kshOrgEdt.org, &g_kshOrgEdt.oper);

// The first fields of the array.
template <size_t Count>
constexpr FieldList<Count> FirstFields(std::array<MeroFD, kOrgColumns + 1>& fields) {
    // Stores the addresses of elements 0 to Count - 1, so the list refers to the array and does
    // not copy it. Count may be 17 at most, the size of the array.
    FieldList<Count> list{};
    for (size_t i = 0; i < Count; ++i) list.fields[i] = &fields[i];
    return list;
}

// With 16 the list ends at KshOrg_CdSte and skips the empty element 16. The pending list takes 17
// and so ends with OrgEdt_Oper.
constexpr FieldList g_orgList = FirstFields<kOrgColumns>(g_orgFields);
constexpr FieldList g_orgEdtList = FirstFields<kOrgColumns + 1>(g_orgEdtFields);

// One key, unique over column 0. The bytes suit both tables because the id comes first in both
// name lists.
constexpr uint8_t kIndexes[] = {0x01, 1, Unique(1), 0};

}  // namespace

TableDescr g_kshOrgTable =
    TableDefinition("KshOrg", "Организации", kTableFile, g_orgList, "QZSRV:DAT\\KSHORG.DT", kIndexes);
// As its only key is the unique OrgEdt_Rcd, the table holds one pending edit at most for each
// value of it, whatever the operation.
TableDescr g_kshOrgEdtTable = TableDefinition("KshOrgEdt", "Изменения к организациям", kTableFile, g_orgEdtList,
                                              "QZSRV:DAT\\ORGEDT.DT", kIndexes);

}  // namespace velta::network
