// KshDetStt: the users' display filters of the detail windows and the lists' chosen queries.
#include "table_fields.h"

namespace velta::estimates {

// Describes the saved filter settings over the shared buffer g_detStt and builds their table with
// a single index. The unique key is user, document type and document, so one user can keep
// separate settings for documents 10 and 11 of the same type, but not two records for document 10.
DetSttRecord g_detStt;

namespace {

DetSttRecord& r = g_detStt;

MeroFD g_fields[] = {
    StoredField("DetStt_CdUsr", "Пользователь", &r.cdUsr, kInt32),
    StoredField("DetStt_TypDc", "Тип документа", &r.typDc, kInt8),
    StoredField("DetStt_DocRcd", "ИД документа", &r.docRcd, kInt32),
    StoredField("DetStt_KEKVRcd", "Фильтр по КЭКР", &r.kekvRcd, kInt32),
    StoredField("DetStt_KPKVRcd", "Фильтр по КПКВ", &r.kpkvRcd, kInt32),
    StoredField("DetStt_OrgRcd", "Фильтр по организации", &r.orgRcd, kInt32),
    StoredField("DetStt_KDBRcd", "Фильтр по коду доходов", &r.kdbRcd, kInt32),
    StoredField("DetStt_QueryID", "Выбранный запрос", &r.queryId, kInt32),
    StoredField("DetStt_IsUser", "Запрос пользователя", &r.isUser, kInt32),
};

// The three key columns stand first in g_fields, which is why the index bytes list them as 0, 1
// and 2.
constexpr FieldList g_list = FieldsOf(g_fields);

// 1 DetStt_CdUsr, DetStt_TypDc, DetStt_DocRcd.
constexpr uint8_t kIndexes[] = {0x01, 1, Unique(3), 0, 1, 2};

}  // namespace

TableDescr g_kshDetSttTable = TableDefinition("KshDetStt", "Настройки фильтров отображения", kTableFile, g_list,
                                              "QZSRV:DAT\\KSHDETST.DT", kIndexes);

}  // namespace velta::estimates
