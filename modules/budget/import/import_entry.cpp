/*
 * Routes an import request from its database id to the importer registered for it. The entry
 * answers modes 2, 3 and 4 at once and passes other modes to Dispatch, which looks the id up in
 * kTargets, checks the data set and runs the importer between opening and closing its tables. The
 * count lives in the entry and reaches the importer by pointer, and its final value goes to the
 * total protocol.
 */
#include "import_entry.h"

#include <array>
#include <span>

#include "estimates/exports.h"
#include "financial_obligation_import.h"
#include "import_tables.h"
#include "legal_obligation_import.h"
#include "obligation_tables.h"
#include "organisation_network/exports.h"
#include "plan_sum_import.h"
#include "velta/abi/procs/tembarok.h"
#include "velta/error.h"
#include "velta/proc.h"
#include "velta/procs/maltorn.h"
#include "velta/tables.h"

namespace velta::budget {

namespace {

using Importer = uint16_t (*)(void* data, int32_t* count, uint8_t mode);

// The reserved id 47 imports nothing.
uint16_t ImportNothing(void*, int32_t*, uint8_t) { return 0; }

// The estimate and network modules' own importers, reached by name; 0 when they cannot be bound.
template <class Decl>
uint16_t Forward(void* data, int32_t* count, uint8_t mode) {
    // Each instantiation has its own static, so each declaration gets one proxy that is kept
    // between calls.
    static rt::Proxy<Decl> procedure;
    return static_cast<uint16_t>(procedure(data, count, mode));
}

// The tables an obligation import holds open, in the order they open and close.
TableDescr* const kLegalTables[] = {&obligations::g_rubDTable, &obligations::g_rubRecTable, &g_sOuTable,
                                    &obligations::g_rubKekvTable, &g_dogIspTable};
TableDescr* const kFinancialTables[] = {&obligations::g_rubDTable,    &obligations::g_rubRecTable,  &g_sOuTable,
                                        &obligations::g_rubKekvTable, &obligations::g_rubFkekTable, &g_dogIspTable,
                                        &obligations::g_rubFinTable};

struct Target {
    Importer import = nullptr;  // null: the entry does not handle the id
    // A view of one of the arrays above, which must outlive it; empty when the entry holds no
    // tables open for the importer.
    std::span<TableDescr* const> tables;
};

constexpr uint32_t kFirstDatabase = 46;
constexpr uint32_t kLastDatabase = 119;
constexpr uint32_t kReservedDatabase = 47;
constexpr uint16_t kOnlyDataSet = 1;

// Indexed by the id minus 46, which gives 74 entries with id 116 at index 70. An id without an
// assignment, such as 117, keeps the null importer and is treated as unknown. A new id above 119
// needs kLastDatabase raised first.
const std::array<Target, kLastDatabase - kFirstDatabase + 1> kTargets = [] {
    std::array<Target, kLastDatabase - kFirstDatabase + 1> targets{};
    const auto at = [&](uint32_t database) -> Target& { return targets[database - kFirstDatabase]; };
    at(46) = {ImportBdjPlanSums, {}};
    at(kReservedDatabase) = {ImportNothing, {}};
    at(114) = {Forward<decl::tervane::_Import_Smt_>, {}};
    at(115) = {ImportRubRec, kLegalTables};
    at(116) = {ImportRubFin, kFinancialTables};
    at(118) = {Forward<decl::tervane::_Import_ChngSmt>, {}};
    at(119) = {Forward<decl::molvex::_Import_FPO>, {}};
    return targets;
}();

const Target* TargetOf(uint32_t database) {
    // Has to precede the subtraction, which is unsigned: id 45 would wrap to a huge index.
    if (database < kFirstDatabase || database > kLastDatabase) return nullptr;
    const Target& target = kTargets[database - kFirstDatabase];
    return target.import != nullptr ? &target : nullptr;
}

// The caller passes its own line, so a report points to the failed check and not to this helper.
rt::ErrorCallback Reporter(int line) {
    return rt::ErrorReporter("s_ImportDataSet_Bdj_", "Quilmar", line, rt::kReportAlways);
}

uint16_t ImportHoldingTables(const Target& target, void* data, int32_t* count, uint8_t mode) {
    for (TableDescr* table : target.tables) maltorn::s_OpenBase_(table, 0, 2);
    // The result is held until the tables are closed. The closing loop asks about each table
    // first, so one that is not open by then is passed over.
    const uint16_t result = target.import(data, count, mode);
    for (TableDescr* table : target.tables)
        if (rt::XIsOpen(table)) maltorn::s_CloseBase_(table, 0);
    return result;
}

// What the import of a known id with the right data set answers; anything else is reported.
uint16_t Dispatch(uint32_t database, uint16_t dataSet, void* data, int32_t* count, uint8_t mode) {
    const Target* target = TargetOf(database);
    if (target == nullptr) {
        Reporter(__LINE__)("Error", "Quilmar s_ImportDataSet\nНеверный идентификатор базы данных = %lu",
                           static_cast<unsigned long>(database));
        return 0;
    }
    // Tested after the id, so an unknown id is reported as such whatever the data set is.
    if (dataSet != kOnlyDataSet) {
        if (database <= kReservedDatabase)
            Reporter(__LINE__)("Error", "Quilmar s_ImportDataSet\nНеверный идентификатор набора данных = %u",
                               static_cast<unsigned>(dataSet));
        else
            Reporter(__LINE__)("Error", "Quilmar s_Imp+-= %u", static_cast<unsigned>(dataSet));
        return 0;
    }
    return ImportHoldingTables(*target, data, count, mode);
}

}  // namespace

uint16_t s_ImportDataSet_Bdj_(uint32_t database, uint16_t dataSet, void* data, uint8_t mode) {
    constexpr uint8_t kAskedAbout = 2;
    constexpr uint8_t kAskedAboutToo = 3;
    constexpr uint8_t kAskedToAgree = 4;
    // Answered before anything else, so these modes open no table and write no protocol.
    if (mode == kAskedAbout || mode == kAskedAboutToo) return 0;
    if (mode == kAskedToAgree) return 1;
    static rt::Proxy<decl::tembarok::s_SysImp_WriteTotProtocol_> s_SysImp_WriteTotProtocol_;
    int32_t count = 0;
    const uint16_t result = Dispatch(database, dataSet, data, &count, mode);
    // Reached after a rejected request too; no importer has run then, and the protocol gets a
    // count of 0.
    s_SysImp_WriteTotProtocol_(count);
    return result;
}

}  // namespace velta::budget
