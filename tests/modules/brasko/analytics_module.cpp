// TestObligationAnalytics: Brasko's analytics sums and checks over a module state of their own, so
// a test sets the edit fields and the tables directly.
#include <optional>

#include "analytics_exports.h"
#include "analytics_tree.h"
#include "card_rest.h"
#include "field_copy.h"
#include "velta/module.h"

// Exports Brasko's analytics routines together with pointers to the globals they work on, so what
// a test writes through f_Data_ is what the routines read. The tables object exists from Init to
// Term.
VELTA_MODULE_RECORD("TestObligationAnalytics", "TEST OBLIGATION ANALYTICS", "TSA", Direct)

namespace {

namespace test_obligation_analytics = velta::decl::test_obligation_analytics;
namespace ob = velta::obligations;
namespace brasko = velta::brasko;

// Being optional, it is built in Init and destroyed in Term instead of during static
// initialisation and destruction.
std::optional<brasko::AnalyticsTables> g_tables;

// Filled by position, so the order must follow AnalyticsData. The three table pointers share one
// type, and swapping them would still compile.
test_obligation_analytics::AnalyticsData g_data = {
    &brasko::g_anlEdit,  &brasko::g_rfoAnl, &brasko::g_named,   &brasko::g_anlTreeTable, &brasko::g_anlTree,
    &ob::g_tFinAnlTable, &ob::g_finAnl,     &ob::g_rubAnlTable, &ob::g_rubAnl,           &ob::g_rubFin};

test_obligation_analytics::AnalyticsData* Data() { return &g_data; }
// The paid sums must be loaded first, because the rebuild carries them up the tree.
void LoadRfoAnl() {
    brasko::LoadRfoAnlPaid();
    brasko::RebuildRfoAnlTree();
}

void Init() { g_tables.emplace(); }
void Term() { g_tables.reset(); }

const velta::ExportEntry g_exports[] = {
    velta::ExportOf<test_obligation_analytics::f_Data_>(Data),
    velta::ExportOf<test_obligation_analytics::f_CalcFinAnlRest_>(ob::CalcFinAnlRest),
    velta::ExportOf<test_obligation_analytics::f_LimitFinAnlEdit_>(ob::LimitFinAnlEdit),
    velta::ExportOf<test_obligation_analytics::f_LoadRfoAnl_>(LoadRfoAnl),
    velta::ExportOf<test_obligation_analytics::f_LimitAnlTreeByKEKV_>(brasko::LimitAnlTreeByKEKV),
    velta::ExportOf<test_obligation_analytics::f_CopyFieldsByName_>(brasko::CopyFieldsByName),
    {},
};

}  // namespace

velta::TableDescr velta::obligations::g_rubAnlTable = velta::obligations::AnalyticsSumsTable("tRubAnl_TSA");

const velta::rt::ModuleFrame velta::rt::kModuleFrame = {
    .exports = g_exports,
    .init = Init,
    .term = Term,
    .temporaryTable = &velta::obligations::g_rubAnlTable,
};
