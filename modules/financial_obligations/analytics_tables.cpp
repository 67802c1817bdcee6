/*
 * Holds the analytics page's sums and display fields, and ties the lifetime of its two working
 * tables to an AnalyticsTables object. Its constructor opens both tables empty and resets the edit
 * state, and its destructor closes them. Field lookup and the dictionary list join the page's own
 * fields with those of the card form.
 */
#include "analytics_tables.h"

#include <utility>

#include "obligation_tables.h"
#include "table_definition.h"
#include "velta/tables.h"

namespace velta::brasko {

RfoAnalyticsSums g_rfoAnl;

namespace {

using obligations::kSum;
using obligations::StoredField;

RfoAnalyticsSums& a = g_rfoAnl;
MeroFD g_pageFields[] = {
    StoredField("sRfoAnl_Paid", nullptr, &a.rowPaid, kSum),
    StoredField("sRfoAnl_Rest", nullptr, &a.rowRest, kSum),
    StoredField("sRfoAnl_PaidI", nullptr, &a.paidTotal, kSum),
    StoredField("sRfoAnl_RestI", nullptr, &a.restTotal, kSum),
    StoredField("sRub_FinAnlMax", nullptr, &a.commitmentMax, kSum),
};

}  // namespace

// The page's own fields are searched first, so they win over a card form field of the same name.
MeroFD* AnalyticsField(const char* name) {
    MeroFD* field = obligations::FieldNamed(g_pageFields, name);
    return field != nullptr ? field : obligations::CardEditField(name);
}

std::vector<FdHead*> AnalyticsDictionaryEntries() {
    std::vector<FdHead*> entries = {&g_anlTreeTable};
    // The tree's fields follow directly after their table's entry.
    for (size_t i = 0; i < obligations::kAnalyticsTreeFieldCount; ++i)
        entries.push_back(obligations::g_anlTreeList.fields[i]);
    for (MeroFD& field : obligations::CardEditFields()) entries.push_back(&field);
    for (MeroFD& field : g_pageFields) entries.push_back(&field);
    return entries;
}

AnalyticsTables::AnalyticsTables() {
    // The tree opens as the card engine's data set.
    constexpr uint32_t kEngineDataSet = 0x80000000;
    for (auto [table, mode] : {std::pair{&obligations::g_tFinAnlTable, 2u}, {&g_anlTreeTable, 2u | kEngineDataSet}}) {
        rt::XOpenEx(table, mode);
        // Rows left from an earlier run must not mix with the distribution about to be loaded.
        rt::XDeleteAll(table);
        rt::XSelectIndex(table, 1);
    }
    // Clears limits and totals too, since these globals outlive the object.
    g_anlEdit = {};
    g_rfoAnl = {};
}

AnalyticsTables::~AnalyticsTables() {
    rt::XClose(&g_anlTreeTable);
    rt::XClose(&obligations::g_tFinAnlTable);
}

}  // namespace velta::brasko

// Defined in the obligations namespace, whose shared code builds the definition; only the table's
// name is chosen here.
velta::TableDescr velta::obligations::g_anlTreeTable = velta::obligations::AnalyticsTreeTable("SysVFAnlT");
