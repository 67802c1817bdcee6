// SysVFAnlT: the analytics tree of an obligation editor, its cards and their ancestors.
#include "obligation_tables.h"
#include "table_definition.h"

namespace velta::obligations {

AnalyticsTreeRecord g_anlTree;

namespace {

AnalyticsTreeRecord& t = g_anlTree;

MeroFD g_fields[] = {
    TextField("VFAnlT_CdOwn", "Код владельца", t.cdOwn),
    StoredField("VFAnlT_Lvl", "Уровень", &t.lvl, kInt8),
    StoredField("VFAnlT_Own", "Id владельца", &t.own, kInt64),
    TextField("VFAnlT_Cd", "Код", t.cd),
    StoredField("VFAnlT_Rcd", "Id узла", &t.rcd, kInt64),
    TextField("VFAnlT_NmOwn", "Фрагмент имени владельца", t.nmOwn),
    TextField("VFAnlT_Nm", "Наименование", t.nm),
    StoredField("VFAnlT_RcdR", "Id реквизита уровня", &t.rcdR, kInt32),
    StoredField("VFAnlT_RcdOwn", "Id родителя", &t.rcdOwn, kInt64),
    StoredField("VFAnlT_Sm", "Сумма", &t.sm, kSum),
    StoredField("VFAnlT_SmP", "Оплачено", &t.smP, kSum),
    StoredField("VFAnlT_SmR", "Остаток", &t.smR, kSum),
};

}  // namespace

extern const FieldList<kAnalyticsTreeFieldCount> g_anlTreeList = FieldsOf(g_fields);
// 1 Lvl, Own, Cd; 2 Lvl, Own, Nm, SmP; 3 Rcd; all with duplicates.
const uint8_t kAnlTreeIndexes[] = {3, 1, Duplicates(3), 1, 2, 3, 2, Duplicates(4), 1, 2, 6, 10, 3, Duplicates(1), 4};

}  // namespace velta::obligations
