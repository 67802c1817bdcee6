#include "analytics_tables.h"

#include <utility>

#include "obligation_tables.h"
#include "table_definition.h"
#include "velta/tables.h"

namespace velta::brasko {

AnalyticsTreeRecord g_anlTree;
AnalyticsEdit g_anlEdit;

namespace {

using obligations::kInt32;
using obligations::kInt64;
using obligations::kInt8;
using obligations::kSum;
using obligations::StoredField;
using obligations::TextField;

AnalyticsTreeRecord& t = g_anlTree;
MeroFD g_treeFields[] = {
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
constexpr FieldList g_treeList = FieldsOf(g_treeFields);
// 1 Lvl, Own, Cd; 2 Lvl, Own, Nm, SmP; 3 Rcd; all with duplicates.
constexpr uint8_t kTreeIndexes[] = {3, 1, Duplicates(3), 1, 2, 3, 2, Duplicates(4), 1, 2, 6, 10, 3, Duplicates(1), 4};

}  // namespace

TableDescr g_anlTreeTable =
    TableDefinition("SysVFAnlT", "БД трансформации аналитики", kTableTemporary, g_treeList, nullptr, kTreeIndexes);

AnalyticsTables::AnalyticsTables() {
    // The tree opens as the card engine's data set.
    constexpr uint32_t kEngineDataSet = 0x80000000;
    for (auto [table, mode] : {std::pair{&obligations::g_tFinAnlTable, 2u}, {&g_anlTreeTable, 2u | kEngineDataSet}}) {
        rt::XOpenEx(table, mode);
        rt::XDeleteAll(table);
        rt::XSelectIndex(table, 1);
    }
    g_anlEdit = {};
}

AnalyticsTables::~AnalyticsTables() {
    rt::XClose(&g_anlTreeTable);
    rt::XClose(&obligations::g_tFinAnlTable);
}

}  // namespace velta::brasko
