// TestQuilmarRoutines: the budget module's routines with a module state of their own, callable by
// name.
#include <cstring>
#include <iterator>

#include "budget_tables.h"
#include "dictionaries.h"
#include "host_procedures.h"
#include "routines_exports.h"
#include "velta/menus.h"
#include "velta/module.h"
#include "velta/query.h"
#include "velta/tables.h"
#include "windows_routines.h"

VELTA_MODULE_RECORD("TestQuilmarRoutines", "TEST QUILMAR ROUTINES", "TST", Direct)

namespace {

namespace r = velta::decl::test_quilmar_routines;
namespace bdj = velta::budget;

velta::MeroFD* ModuleField(int32_t index) {
    return index >= 0 && index < bdj::kModuleFieldCount ? &bdj::g_moduleFields[index] : nullptr;
}

int32_t DsrCreate(void* recordSet, int32_t argument3, int32_t argument4, int32_t argument5, int32_t argument6,
                  uint8_t argument7, int32_t argument8) {
    return bdj::DsrCreate(recordSet, argument3, argument4, argument5, argument6, argument7, argument8) ? 1 : 0;
}

int32_t DsrDestroy(void* recordSet) {
    bdj::DsrDestroy(recordSet);
    return 1;
}

int32_t StartCoffee(const char* text) {
    bdj::StartCoffee(text);
    return 1;
}

int32_t FinishCoffee() {
    bdj::FinishCoffee();
    return 1;
}

int32_t MenuItem(int32_t kind, int32_t menu, int32_t item, int32_t flag) {
    using Wrapper = void (*)(int, int, int);
    constexpr Wrapper kWrappers[] = {velta::rt::XMnuItemVisible, velta::rt::XMnuItemEnable, velta::rt::XMnuItemCheck};
    if (kind < 0 || kind >= static_cast<int32_t>(std::size(kWrappers))) return 0;
    kWrappers[kind](menu, item, flag);
    return 1;
}

// The table's own amount descriptor over other storage: the column kind goes with the descriptor.
velta::MeroFD AmountFieldOver(const char* name, int64_t* storage) {
    velta::MeroFD field = *bdj::g_bdjParamTable.fields[4];
    field.name = name;
    field.storage = storage;
    return field;
}

int32_t AmountRoundTrip(int64_t amount, int64_t* viaTable, int64_t* viaStatement) {
    static int32_t line;
    bdj::g_bdjParam = {};
    bdj::g_bdjParam.bdjRcd = 1;
    bdj::g_bdjParam.chRcd = ++line;
    bdj::g_bdjParam.sm = amount;
    if (!velta::rt::XInsert(&bdj::g_bdjParamTable)) return 0;
    const int64_t bookmark = velta::rt::XBookmark(&bdj::g_bdjParamTable);
    bdj::g_bdjParam.sm = 0;
    if (!velta::rt::XGotoBookmark(&bdj::g_bdjParamTable, bookmark)) return 0;
    *viaTable = bdj::g_bdjParam.sm;

    int64_t wanted = amount;
    int64_t found = 0;
    velta::MeroFD parameter = AmountFieldOver("pSm", &wanted);
    velta::MeroFD result = AmountFieldOver("BdjP_Sm", &found);
    velta::rt::TSimpleQuery query;
    query.Params().Add(&parameter);
    query.Fields().Add(&result);
    if (!query.Prepare("qwAmount", "select BdjP_Sm from BdjParam where BdjP_Sm = :pSm", 1) || !query.Execute())
        return 0;
    velta::rt::XTop(query.DataSet());
    if (!velta::rt::XNext(query.DataSet())) return 0;
    *viaStatement = found;
    return 1;
}

const auto g_exports = velta::test_quilmar::WithWindowsExports(std::array{
    velta::ExportOf<r::f_ModuleField_>(ModuleField),
    velta::ExportOf<r::f_DsrCreate_>(DsrCreate),
    velta::ExportOf<r::f_DsrDestroy_>(DsrDestroy),
    velta::ExportOf<r::f_StartCoffee_>(StartCoffee),
    velta::ExportOf<r::f_FinishCoffee_>(FinishCoffee),
    velta::ExportOf<r::f_MenuItem_>(MenuItem),
    velta::ExportOf<r::f_AmountRoundTrip_>(AmountRoundTrip),
});

velta::TableDescr* const g_tables[] = {&bdj::g_bdjParamTable, &bdj::g_bdjTable, &bdj::g_bdjStrTable};

}  // namespace

const velta::rt::ModuleFrame velta::rt::kModuleFrame = {.exports = g_exports.data(), .lifetimeTables = g_tables};
