// BenchQueries: the run time's query class over the module's own descriptors, as a module runs it.
#include "bench_queries_exports.h"
#include "velta/module.h"
#include "velta/query.h"
#include "velta/tables.h"

// Runs one query object step by step, with its result fields and parameter stored in module
// variables. Fill puts the descriptors into the query's lists, the caller sets the parameter
// through the pointer from Min, and Prepare, Execute and Close follow.
VELTA_MODULE_RECORD("BenchQueries", "BENCH QUERIES", "BCH", Direct)

namespace {

namespace bench_queries = velta::decl::bench_queries;
using velta::DataField;
using velta::MeroFD;

int32_t g_id;
// Room for 20 characters of up to four bytes each and the closing zero, 81 bytes in all.
char g_name[4 * 20 + 1];
int32_t g_min;
velta::rt::TSimpleQuery g_query;

MeroFD g_fields[] = {DataField("Item_Id", &g_id, velta::kTypeInt32),
                     DataField("Item_Name", g_name, velta::kTypeText, 20)};
MeroFD g_minField = DataField("Item_Min", &g_min, velta::kTypeInt32);

int32_t* Min() { return &g_min; }
void Fill() {
    g_query.Fields().Add(&g_fields[0]).Add(&g_fields[1]);
    g_query.Params().Add(&g_minField);
}
int Prepare(const char* name, const char* text) { return g_query.Prepare(name, text, 1); }
int Execute() {
    if (g_query.Execute() != 1) return -1;
    auto* rows = g_query.DataSet();
    // A successful run without a data set counts as 0 rows, which keeps it apart from the -1 of a
    // failure.
    if (!rows) return 0;
    int read = 0;
    velta::rt::XTop(rows);
    while (velta::rt::XNext(rows) != 0) ++read;
    return read;
}
int Close() { return g_query.Close(); }

const velta::ExportEntry kExports[] = {
    velta::ExportOf<bench_queries::q_Min_>(Min),         velta::ExportOf<bench_queries::q_Fill_>(Fill),
    velta::ExportOf<bench_queries::q_Prepare_>(Prepare), velta::ExportOf<bench_queries::q_Execute_>(Execute),
    velta::ExportOf<bench_queries::q_Close_>(Close),     {}};

}  // namespace

const velta::rt::ModuleFrame velta::rt::kModuleFrame = {.exports = kExports};
