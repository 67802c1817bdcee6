#include "analytics_tables.h"

#include <cstring>
#include <utility>

#include "obligation_tables.h"
#include "table_definition.h"
#include "velta/tables.h"

namespace velta::brasko {

AnalyticsTreeRecord g_anlTree;
AnalyticsEdit g_anlEdit;
decl::hadrel::AnlEditState g_anlContext;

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

AnalyticsEdit& e = g_anlEdit;
MeroFD g_editFields[] = {
    StoredField("tFinAnl_Sm", nullptr, &e.sm, kSum),
    StoredField("tFinAnl_SmE", nullptr, &e.smE, kSum),
    StoredField("tFinAnl_SmAnl", nullptr, &e.smAnl, kSum),
    StoredField("tFinAnl_SmOst", nullptr, &e.smOst, kSum),
    StoredField("tFinAnl_SumM", nullptr, &e.sumM, kSum),
    StoredField("tFinAnl_SumMP", nullptr, &e.sumMP, kSum),
    StoredField("tFinAnl_Flg", nullptr, &e.flg, kInt8),
    TextField("tFinAnl_CrdNm", nullptr, e.cardName),
    StoredField("sRfoAnl_Paid", nullptr, &e.rowPaid, kSum),
    StoredField("sRfoAnl_Rest", nullptr, &e.rowRest, kSum),
    StoredField("sRfoAnl_PaidI", nullptr, &e.paidTotal, kSum),
    StoredField("sRfoAnl_RestI", nullptr, &e.restTotal, kSum),
    StoredField("sRub_FinAnlMax", nullptr, &e.commitmentMax, kSum),
};

}  // namespace

MeroFD* AnalyticsField(const char* name) {
    for (MeroFD& field : g_editFields)
        if (std::strcmp(field.name, name) == 0) return &field;
    return nullptr;
}

TableDescr g_anlTreeTable =
    TableDefinition("SysVFAnlT", "БД трансформации аналитики", kTableTemporary, g_treeList, nullptr, kTreeIndexes);

std::vector<FdHead*> AnalyticsDictionaryEntries() {
    std::vector<FdHead*> entries = {&g_anlTreeTable};
    for (MeroFD& field : g_treeFields) entries.push_back(&field);
    for (MeroFD& field : g_editFields) entries.push_back(&field);
    return entries;
}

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
