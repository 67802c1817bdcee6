#include "analytics_tables.h"

#include <cstring>
#include <utility>

#include "obligation_tables.h"
#include "table_definition.h"
#include "velta/tables.h"

namespace velta::brasko {

AnalyticsEdit g_anlEdit;
decl::hadrel::AnlEditState g_anlContext;

namespace {

using obligations::kInt32;
using obligations::kInt64;
using obligations::kInt8;
using obligations::kSum;
using obligations::StoredField;
using obligations::TextField;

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

std::vector<FdHead*> AnalyticsDictionaryEntries() {
    std::vector<FdHead*> entries = {&g_anlTreeTable};
    for (size_t i = 0; i < obligations::kAnalyticsTreeFieldCount; ++i)
        entries.push_back(obligations::g_anlTreeList.fields[i]);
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

velta::TableDescr velta::obligations::g_anlTreeTable = velta::obligations::AnalyticsTreeTable("SysVFAnlT");
