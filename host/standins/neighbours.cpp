#include "standins/neighbours.h"

#include <cmath>
#include <cstdlib>

#include "core/call_args.h"
#include "core/linker.h"
#include "core/procedure_table.h"
#include "neighbour_procedures.h"
#include "platform/platform.h"
#include "standins/base_document_combo.h"
#include "standins/trade_accounts.h"
#include "tables/base_service.h"
#include "values/dates.h"
#include "values/text.h"
#include "velta/abi/utf8.h"
#include "windows/window_system.h"

namespace velta::standins {
namespace {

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
MeroFD g_restField = [] {
    MeroFD field = g_planField;
    field.name = "RubFKEK_SmRest";
    field.storage = &g_restSum;
    return field;
}();

// A REAL column's amount with 6 decimals.
int64_t Micro(const storage::SqlValue& value) {
    const double* real = std::get_if<double>(&value);
    return real != nullptr ? static_cast<int64_t>(std::llround(*real * 1e6)) : 0;
}

storage::Connection& Database() { return host::Host::Current()->platform().baseService().Catalogue().WorkConnection(); }

// The rows of the year, fund and KPKV. Variant 1: each row's annual total (all its months);
// other variants: the months up to the date's month. A special fund's rows are those of the
// revenue code unless its integer value is 0. Found when any such row exists. An estimate that has
// no row for the code but rows for other codes of the code's shortened-KEKV group (payek) is kept
// by group: its sum is the group's, and by-group becomes 1. Every call goes to the call log.
MeroFD* KshSumYearOnParams(uint16_t* date, const char* kpkv, const char* kekv, int32_t* receiver, uint8_t* fund,
                           uint8_t* variant, uint8_t* found, uint8_t* byGroup, const char* revenueCode) {
    const std::string revenue = revenueCode != nullptr ? revenueCode : "";
    host::RecordCall(
        "Molvex", "KshSumYearOnParams_",
        host::CallArgs(values::FormatDate(*date).c_str(), kpkv, kekv, *receiver, *fund, *variant, revenueCode));
    const values::CalendarDay day = values::SplitDate(*date);
    const bool byRevenue = *fund == 1 && std::atoi(revenue.c_str()) != 0;
    storage::Statement rows = Database().Prepare(
        "WITH grp AS (SELECT payek_cd FROM payek WHERE PayEK_RcdSCRK <> 0 AND PayEK_RcdSCRK = "
        "(SELECT min(PayEK_RcdSCRK) FROM payek WHERE payek_cd = ?1)) "
        "SELECT count(*), count(CASE WHEN Ksh_Kekv = ?1 THEN 1 END), "
        "total(CASE WHEN Ksh_Kekv = ?1 AND Ksh_Receiver = ?2 AND Ksh_Month <= ?3 THEN Ksh_Sm END), "
        "total(CASE WHEN Ksh_Kekv IN (SELECT payek_cd FROM grp) AND Ksh_Receiver = ?2 AND Ksh_Month <= ?3 "
        "THEN Ksh_Sm END), count(CASE WHEN Ksh_Kekv IN (SELECT payek_cd FROM grp) THEN 1 END) "
        "FROM EstimateRows WHERE Ksh_Year = ?4 AND Ksh_Fund = ?5 AND Ksh_Kpkv = ?6" +
        std::string(byRevenue ? " AND Ksh_Revenue = ?7" : ""));
    constexpr int kAnnual = 1;
    rows.Bind(1, std::string(kekv)).Bind(2, int64_t{*receiver}).Bind(3, int64_t{*variant == kAnnual ? 12 : day.month});
    rows.Bind(4, int64_t{day.year}).Bind(5, int64_t{*fund}).Bind(6, std::string(kpkv));
    if (byRevenue) rows.Bind(7, revenue);
    rows.Step();
    *found = rows.ColumnInt(0) != 0 ? 1 : 0;
    *byGroup = rows.ColumnInt(1) == 0 && rows.ColumnInt(4) != 0 ? 1 : 0;
    g_planSum = Micro(rows.Column(*byGroup != 0 ? 3 : 2));
    return &g_planField;
}

void WriteText(MeroFD* field, const std::string& text) {
    if (field != nullptr) std::snprintf(static_cast<char*>(field->storage), 4u * field->length + 1, "%s", text.c_str());
}

// The commitment's line as RubKEKV holds it, unless withdrawn; its rest is its sum less what the
// commitment's other obligations took of its KEKV (the given obligation's own lines do not count).
int RubKEKVGetInfo(int32_t line, decl::keltrin::KEKVLineInfo* info) {
    storage::Statement row = Database().Prepare(
        "SELECT RubKEK_KEKRcd, RubKEK_KEKNpp, RubKEK_RcdOU, RubKEK_KEKSm - (SELECT total(RubFKEK_Sm) FROM RubFKEK "
        "INNER JOIN RubFin ON RubFin_Rcd = RubFKEK_FinRcd WHERE RubFKEK_RecRcd = RubKEK_RecRcd AND RubFin_RecRcd = "
        "RubKEK_RecRcd AND RubFKEK_KEKRcd = RubKEK_KEKRcd AND RubFKEK_FinRcd <> ?2) FROM RubKEKV "
        "WHERE RubKEK_Rcd = ?1 AND RubKEK_Otz = 0");
    row.Bind(1, int64_t{line}).Bind(2, int64_t{info->obligation});
    if (!row.Step()) return 0;
    info->kekv = static_cast<int32_t>(row.ColumnInt(0));
    info->lineNumber = static_cast<int16_t>(row.ColumnInt(1));
    info->organisation = static_cast<int16_t>(row.ColumnInt(2));
    g_restSum = Micro(row.Column(3));
    info->rest = &g_restField;
    return 1;
}

int RubKEKVGetSize(int32_t commitment) {
    storage::Statement rows =
        Database().Prepare("SELECT count(*) FROM RubKEKV WHERE RubKEK_RecRcd = ? AND RubKEK_Otz = 0");
    rows.Bind(1, int64_t{commitment});
    return rows.Step() && rows.ColumnInt(0) != 0 ? 1 : 0;
}

// The text a control of the current form shows; empty without one.
MeroFD* ControlField(uint32_t control) {
    return control != 0 ? host::Host::Current()->windows().ControlFD(nullptr, control) : nullptr;
}
std::string ControlText(uint32_t control) {
    MeroFD* field = ControlField(control);
    return field != nullptr ? static_cast<const char*>(field->storage) : "";
}

// A typed KEKV code is taken when the commitment has a line of it (code without leading blanks)
// that is not withdrawn and that the caller's filter offers.
void TakeTypedKekv(uint32_t codeControl, uint32_t nameControl, const decl::keltrin::KekvComboData& data) {
    WriteText(ControlField(nameControl), "");
    storage::Statement row = Database().Prepare(
        "SELECT RubKEK_Rcd, RubKEK_KEKRcd, SprSp_Nm FROM RubKEKV INNER JOIN SprSpp ON RubKEK_KEKRcd = SprSp_Rcd "
        "WHERE RubKEK_RecRcd = ? AND RubKEK_Otz = 0 AND ltrim(SprSp_Cd) = ?");
    row.Bind(1, int64_t{data.commitment}).Bind(2, ControlText(codeControl));
    if (!row.Step()) return;
    const auto kekv = static_cast<int32_t>(row.ColumnInt(1));
    if (data.filter != nullptr && data.filter(&kekv) == 0) return;
    WriteText(ControlField(nameControl), std::get<std::string>(row.Column(2)));
    if (data.line != nullptr) *data.line = static_cast<int32_t>(row.ColumnInt(0));
}

// The combo without its selection form: clearing, and taking a typed code.
int RubKEKVProc(int message, uint32_t codeControl, uint32_t nameControl, decl::keltrin::KekvComboData* data) {
    namespace k = decl::keltrin;
    if (data == nullptr) return 0;
    const bool emptyCode = ControlText(codeControl).empty();
    if (message == k::kComboClear || (message == k::kComboEdited && emptyCode)) {
        WriteText(ControlField(codeControl), "");
        WriteText(ControlField(nameControl), "");
        if (data->line != nullptr) *data->line = 0;
        return message == k::kComboClear ? 1 : 0;
    }
    if (message != k::kComboShow || emptyCode) return 0;
    TakeTypedKekv(codeControl, nameControl, *data);
    return 1;
}

}  // namespace

void RegisterNeighbours(host::Host& host) {
    host.linker().HostModule("Molvex").Replace<decl::molvex::KshSumYearOnParams_>(KshSumYearOnParams);
    host.linker().HostModule("Keltrin").Replace<decl::keltrin::f_RubKEKVGetInfo_>(RubKEKVGetInfo);
    host.linker().HostModule("Keltrin").Replace<decl::keltrin::f_RubKEKVGetSize_>(RubKEKVGetSize);
    host.linker().HostModule("Keltrin").Replace<decl::keltrin::b_RubKEKVProc_>(RubKEKVProc);
    RegisterBaseDocumentCombo(host);
    RegisterTradeAccounts(host);
}

}  // namespace velta::standins
