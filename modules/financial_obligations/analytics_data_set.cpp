#include "analytics_data_set.h"

#include "analytics_tables.h"
#include "velta/abi/procs/maltorn_sql.h"
#include "velta/proxies.h"
#include "velta/tables.h"

namespace velta::brasko {
namespace {

constexpr const char* kName = "gsStartAnlDB";
constexpr uint32_t kByTree = 51, kByRecord = 53;
constexpr uint32_t kEngineDataSet = 0x80000000;

// The tree's own fields: a row read from the tree is the row to insert.
TableDescr g_dataSet = TableDefinition(kName, nullptr, kTableTemporary, nullptr, nullptr, nullptr);  // RfoAnlDataSet

rt::Proxy<decl::maltorn::s_RegisterFirmSQLTable_> s_RegisterFirmSQLTable_;

// Every row of the tree into the data set; the tree keeps its position and current row.
void CopyTree() {
    TableDescr* tree = &g_anlTreeTable;
    const rt::ScopeRecBuf keep(tree);
    const int64_t position = rt::XBookmark(tree);
    rt::XTop(tree);
    while (rt::XNext(tree) != 0) rt::XInsert(&g_dataSet);
    rt::XGotoBookmark(tree, position);
}

}  // namespace

void OpenRfoAnlDataSet() {
    s_RegisterFirmSQLTable_(kName);
    g_dataSet.fields = g_anlTreeTable.fields;
    if (rt::XOpenEx(&g_dataSet, 2 | kEngineDataSet) == 0) return;
    rt::XDefineIndex(&g_dataSet, kByTree, "VFAnlT_Lvl,VFAnlT_Own,VFAnlT_CdOwn,VFAnlT_Cd");
    rt::XDefineIndex(&g_dataSet, kByRecord, "VFAnlT_Rcd");
    rt::XSelectIndex(&g_dataSet, kByRecord);
    CopyTree();
    rt::XTop(&g_dataSet);
}

void CloseRfoAnlDataSet() {
    if (rt::XIsOpen(&g_dataSet) != 0) rt::XClose(&g_dataSet);
}

}  // namespace velta::brasko
