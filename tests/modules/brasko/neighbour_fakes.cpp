/*
 * Answers Brasko's calls to its neighbours with small functions that replace the named procedures
 * in the host's linker. Estimate sums come from rows held in memory, while commitment lines and
 * articles are read from the current host's work database. Sums go back as pointers to fields with
 * static storage, so a later call of the same function overwrites an earlier result. The rows are
 * static as well and outlive a host, so a test registers the fakes first and seeds its rows
 * afterwards.
 */
#include "neighbour_fakes.h"

#include <cstdio>
#include <cstring>

#include "core/linker.h"
#include "neighbour_procedures.h"
#include "platform/platform.h"
#include "tables/base_service.h"
#include "values/dates.h"
#include "velta/procs/gribal.h"

namespace velta::test {
namespace {

std::vector<EstimateRow> g_rows;
int64_t g_planSum;
MeroFD g_planField = [] {
    MeroFD field;
    field.name = "fSum";
    field.storage = &g_planSum;
    field.type = kTypeSum;
    field.decimals = 6;
    return field;
}();
int64_t g_restSum;
// Copies the type and decimals of g_planField, so it must stay below it: statics of one source
// file are initialised from top to bottom. Its own storage keeps a rest from overwriting a plan
// sum.
MeroFD g_restField = [] {
    MeroFD field = g_planField;
    field.name = "RubFKEK_SmRest";
    field.storage = &g_restSum;
    return field;
}();

storage::Connection& Database() {
    return host::Host::Current()->platform().baseService().Catalogue().WorkConnection();
}

// Variant 0: the months of the date's year up to its month; found when any row of the year,
// fund and KPKV exists.
MeroFD* KshSumYearOnParams(uint16_t* date, const char* kpkv, const char* kekv, int32_t* receiver, uint8_t* fund,
                           uint8_t*, uint8_t* found, uint8_t*, const char*) {
    const values::CalendarDay day = values::SplitDate(*date);
    g_planSum = 0;
    *found = 0;
    for (const EstimateRow& row : g_rows) {
        // The KEKV, receiver and month are checked only after found is set. With just a row for
        // 2210, a query for 2240 therefore answers found with a sum of 0; a March date adds up
        // months 1 to 3.
        if (row.year != day.year || row.fund != *fund || row.kpkv != kpkv) continue;
        *found = 1;
        if (row.kekv == kekv && row.receiver == *receiver && row.month <= day.month) g_planSum += row.sum;
    }
    return &g_planField;
}

void WriteText(MeroFD* field, const std::string& text) {
    // Allows four bytes per unit of the field's length plus the terminator, so the storage must be
    // that large; longer text is cut. A null field is skipped.
    if (field != nullptr) std::snprintf(static_cast<char*>(field->storage), 4u * field->length + 1, "%s", text.c_str());
}

// The commitment's line as RubKEKV holds it; its rest is its whole sum (no payments here).
int RubKEKVGetInfo(int32_t line, decl::keltrin::KekvLineInfo* info) {
    storage::Statement row = Database().Prepare(
        "SELECT RubKEK_KEKRcd, RubKEK_KEKNpp, RubKEK_RcdOU, RubKEK_KEKSm FROM RubKEKV WHERE RubKEK_Rcd = ?");
    row.Bind(1, int64_t{line});
    // An unknown line answers 0 and leaves info untouched.
    if (!row.Step()) return 0;
    info->kekv = static_cast<int32_t>(row.ColumnInt(0));
    info->lineNumber = static_cast<int16_t>(row.ColumnInt(1));
    info->organisation = static_cast<int16_t>(row.ColumnInt(2));
    const storage::SqlValue sum = row.Column(3);
    // Converts to six decimals, rounding to the nearest unit: 5000.00 becomes 5000000000. A value
    // not stored as a double, null included, counts as 0.
    g_restSum = std::holds_alternative<double>(sum) ? static_cast<int64_t>(std::get<double>(sum) * 1e6 + 0.5) : 0;
    info->rest = &g_restField;
    return 1;
}

int SpRead(int32_t* record, MeroFD* code, MeroFD* name, int, int) {
    storage::Statement row = Database().Prepare("SELECT SprSp_Cd, SprSp_Nm FROM SprSpp WHERE SprSp_Rcd = ?");
    row.Bind(1, int64_t{*record});
    if (!row.Step()) return 0;
    // Both columns must hold text, since std::get throws on any other type.
    WriteText(code, std::get<std::string>(row.Column(0)));
    WriteText(name, std::get<std::string>(row.Column(1)));
    return 1;
}

}  // namespace

std::vector<EstimateRow>& EstimateRows() { return g_rows; }

void RegisterNeighbourFakes(host::Host& host) {
    g_rows.clear();
    host.linker().HostModule("Molvex").Replace<decl::molvex::KshSumYearOnParams_>(KshSumYearOnParams);
    host.linker().HostModule("Keltrin").Replace<decl::keltrin::f_RubKEKVGetInfo_>(RubKEKVGetInfo);
    host.linker().HostModule("GRIBAL").Replace<decl::gribal::s_SP_Read_>(SpRead);
}

}  // namespace velta::test
