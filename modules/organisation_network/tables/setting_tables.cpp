// The module's settings row and the audit rows of changed organisations, both without a key.
#include "table_fields.h"

namespace velta::network {

// The two records are the row buffers: the field lists below keep addresses of their members, so
// both must live as long as the table descriptors do.
NstRecord g_kshNst;
HistoryRecord g_kshHistory;

namespace {

NstRecord& n = g_kshNst;
HistoryRecord& h = g_kshHistory;

// The 16-byte date and time of an audit row.
constexpr uint32_t kDateTime = 0x87;

// The type code must fit the member's width, here kInt32 over a four-byte flag, because the field
// carries only an address and no C++ type.
MeroFD g_nstFields[] = {
    StoredField("KshNst_OrgFlg", "Настройки сети организаций", &n.orgFlg, kInt32),
    StoredField("KshNst_KshFlg", "Настройки сметы", &n.kshFlg, kInt32),
    StoredField("KshNst_DisFlg", "Настройки распределений", &n.disFlg, kInt32),
};
// A row keeps the value from before the change, in a text, a number or a date column. StoredField
// needs an address and a type code, while TextField takes the character array itself.
MeroFD g_historyFields[] = {
    StoredField("KshHistory_IDTab", "ИД таблицы", &h.idTab, kInt32),
    StoredField("KshHistory_Key1", "Ключ 1", &h.key1, kInt32),
    StoredField("KshHistory_Key2", "Ключ 2", &h.key2, kInt32),
    StoredField("KshHistory_Key3", "Ключ 3", &h.key3, kInt32),
    TextField("KshHistory_IDField", "Имя поля", h.idField),
    TextField("KshHistory_Valstr", "Прежнее текстовое значение", h.valStr),
    StoredField("KshHistory_ValNum", "Прежнее числовое значение", &h.valNum, kInt32),
    StoredField("KshHistory_ValDate", "Прежняя дата", &h.valDate, kDate),
    TextField("KshHistory_User", "Пользователь", h.user),
    StoredField("KshHistory_Date", "Дата изменения", h.date, kDateTime),
    StoredField("KshHistory_Flag", "Признак", &h.flag, kInt32),
};

constexpr FieldList g_nstList = FieldsOf(g_nstFields);
constexpr FieldList g_historyList = FieldsOf(g_historyFields);

}  // namespace

// The null last argument means no key is described, unlike the regions' table, which passes kById
// there.
TableDescr g_kshNstTable =
    TableDefinition("KshNst", "Настройки", kTableFile, g_nstList, "QZSRV:DAT\\KSHNST.DT", nullptr);
TableDescr g_kshHistoryTable = TableDefinition("KshHistory", "Таблица для кода распорядителя верхнего уровня",
                                               kTableFile, g_historyList, "QZSRV:DAT\\KSHHIST.DT", nullptr);

}  // namespace velta::network
