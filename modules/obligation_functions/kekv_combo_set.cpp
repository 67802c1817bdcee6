/*
 * Runs the query for a commitment's KEKV lines and keeps its result as the module's single open
 * set. Moving through the set fills g_comboRow by way of g_rowFields, and callers read the row
 * there or through a field found by name. Each use goes from OpenKEKVComboSet through the reading
 * to CloseKEKVComboSet, which is also due when opening returned false.
 */
#include "kekv_combo_set.h"

#include <optional>

#include "named_query.h"
#include "obligation_tables.h"
#include "statements.h"
#include "table_definition.h"
#include "velta/fields.h"
#include "velta/tables.h"
#include "velta/values.h"

namespace velta::keltrin {

KekvComboRow g_comboRow;

namespace {

namespace ob = obligations;
using ob::kInt16;
using ob::kInt32;
using ob::kSum;
using ob::StoredField;

KekvComboRow& r = g_comboRow;
// Each field points at its cell in g_comboRow, so the struct and the fields share one storage and
// show the same row.
MeroFD g_rowFields[] = {
    StoredField("RubKEK_Rcd", nullptr, &r.rcd, kInt32),
    StoredField("RubKEK_RecRcd", nullptr, &r.recRcd, kInt32),
    StoredField("RubKEK_KEKRcd", nullptr, &r.kekRcd, kInt32),
    StoredField("RubKEK_KEKNpp", nullptr, &r.kekNpp, kInt16),
    StoredField("RubKEK_Year", nullptr, &r.year, kInt16),
    StoredField("RubKEK_DRcd", nullptr, &r.dRcd, kInt32),
    StoredField("RubKEK_RcdOU", nullptr, &r.rcdOu, kInt16),
    StoredField("RubKEK_Otz", nullptr, &r.otz, kInt16),
    StoredField("KEKV_Paid", nullptr, &r.paid, kSum),
    StoredField("RubKEK_KEKSm", nullptr, &r.sum, kSum),
    StoredField("RubKEK_OwP", nullptr, &r.owP, kSum),
    ob::TextField("RubKEK_RegNum", nullptr, r.regNum),
    StoredField("RubKEK_RegDat", nullptr, &r.regDat, ob::kDate),
    ob::TextField("sRub_CmbKEKCd", nullptr, r.code),
    ob::TextField("sRub_CmbKEKNm", nullptr, r.name),
    StoredField("sRub_CmbKEKSm", nullptr, &r.rest, kSum),
};

// The parameter fields below keep the addresses of these cells, so the values must be in place
// before the query runs.
struct Parameters {
    int32_t commitment;
    int32_t obligation;
    int32_t line;
} g_params;
MeroFD g_paramFields[] = {
    StoredField("RubKEK_RecRcd", nullptr, &g_params.commitment, kInt32),
    StoredField("RubFKEK_FinRcd", nullptr, &g_params.obligation, kInt32),
    StoredField("RubKEK_Rcd", nullptr, &g_params.line, kInt32),
};

constexpr uint32_t kByCode = 2;

std::optional<ob::NamedQuery> g_set;
decl::keltrin::KekvComboFilter g_filter;

// The set's row filter: a KEKV the caller's filter refuses is passed over.
int KEKVComboFilter(TableDescr*, int, int) { return OffersCurrentKekv() ? kRowShown : kRowSkipped; }

}  // namespace

bool OpenKEKVComboSet(int32_t commitment, int32_t obligation, int32_t line, decl::keltrin::KekvComboFilter filter) {
    // Closing clears g_filter, so it has to come before the new filter is stored.
    CloseKEKVComboSet();
    g_filter = filter;
    g_params = {commitment, obligation, line};
    g_set.emplace(sql::kKekvComboSet,
                  std::initializer_list<MeroFD*>{&g_paramFields[0], &g_paramFields[1], &g_paramFields[2]},
                  std::span<MeroFD>(g_rowFields));
    // On failure g_set still holds the query, and the caller's CloseKEKVComboSet drops it.
    if (!g_set->Run()) return false;
    rt::XDefineIndex(g_set->DataSet(), kByCode, "sRub_CmbKEKCd");
    rt::XSetHandler(g_set->DataSet(), KEKVComboFilter);
    return true;
}

void CloseKEKVComboSet() {
    g_filter = nullptr;
    g_set.reset();
}

TableDescr* KEKVComboSet() { return g_set.has_value() ? g_set->DataSet() : nullptr; }

bool OffersCurrentKekv() {
    const int32_t kekv = g_comboRow.kekRcd;  // the filter gets a copy, never the row's own cell
    return g_filter == nullptr || g_filter(&kekv) != 0;
}

MeroFD* KEKVComboField(const char* name) { return ob::FieldNamed(g_rowFields, name); }

int f_RubKEKVGetInfo_(int32_t line, decl::keltrin::KEKVLineInfo* info) {
    static int64_t rest;
    static MeroFD restField = StoredField("SmRest", nullptr, &rest, kSum);
    if (info == nullptr) return 0;
    int found = 0;
    if (OpenKEKVComboSet(info->commitment, info->obligation, line, nullptr)) {
        TableDescr* set = KEKVComboSet();
        rt::XTop(set);
        found = rt::XNext(set);
    }
    if (found != 0) {
        info->line = r.rcd;
        info->commitment = r.recRcd;
        info->kekv = r.kekRcd;
        info->lineNumber = r.kekNpp;
        // Only the low byte fits the record: 2024 is 0x07E8 and becomes 232.
        info->year = static_cast<uint8_t>(r.year);
        info->organisation = r.rcdOu;
        info->sum = KEKVComboField("RubKEK_KEKSm");
        info->taken = KEKVComboField("KEKV_Paid");
        // The rest is copied into a cell of its own, so restField does not depend on the row.
        rest = r.rest;
        info->rest = &restField;
    }
    CloseKEKVComboSet();
    return found != 0 ? 1 : 0;
}

int f_RubKEKVGetSize_(int32_t commitment) {
    // The answer is taken before the set closes; a query that did not run counts as no lines.
    const int64_t lines = OpenKEKVComboSet(commitment, 0, 0, nullptr) ? rt::XNotEmpty(KEKVComboSet()) : 0;
    CloseKEKVComboSet();
    return static_cast<int>(lines);
}

}  // namespace velta::keltrin
