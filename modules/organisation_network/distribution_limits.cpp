/*
 * Works out how much of the estimate a typed row leaves free and warns when it is exceeded. The
 * row and the header globals are bound as named parameters to three sum queries, whose results
 * give the month's rest. The caller passes that rest to the check, which compares the annual sum
 * itself and shows the boxes. Two module-level variables remember the last warnings, so that a
 * check repeated for the same entry does not show its box twice in a row.
 */
#include "distribution_limits.h"

#include "lookups.h"
#include "named_query.h"
#include "network_tables.h"
#include "statements.h"
#include "table_definition.h"
#include "velta/boxes.h"
#include "velta/dates.h"
#include "velta/module.h"
#include "velta/proc.h"
#include "velta/site.h"
#include "window_values.h"

namespace velta::network {

namespace {

using obligations::NamedQuery;

constexpr uint8_t kLanguageRussian = 1;
constexpr int64_t kHryvnia = 1000000;   // the stored sums' scale
constexpr int64_t kShownScale = 10000;  // to the 2 decimals shown
constexpr uint32_t kQuietMilliseconds = 1000;

// The message state lives as long as the module.
bool g_annualShown;
uint32_t g_monthlyShownAt;

bool Russian() { return rt::XSystemInfo().language == kLanguageRussian; }
const char* ErrorTitle() { return Russian() ? "Ошибка" : "Помилка"; }

uint8_t SubCodesCarryNoRest() { return NetworkSetting("sUnoOp_DatSmR"); }

// The platform's clock as the 32-bit tick count whose differences wrap.
uint32_t Ticks() { return rt::g_meroFormat != nullptr ? static_cast<uint32_t>(rt::g_meroFormat->Milliseconds()) : 0; }

const obligations::Statement& Form(const sql::ServerForms& forms) {
    return sql::ForServer(forms, rt::XSystemInfo().serverType);
}

// The named values of the row and the header the statements read.
struct RowParams {
    explicit RowParams(const DistrRowValues& values)
        : row(values),
          month(XMonth(g_distr.dt)),
          multiSite(rt::XMultiSite() ? 1 : 0),
          kekv(DataField("KshTmpD_KEKVRcd", &row.kekv, kTypeInt32)),
          kpkv(DataField("KshTmpD_KPKVRcd", &row.kpkv, kTypeInt32)),
          org(DataField("KshTmpD_OrgRcd", &row.org, kTypeInt32)),
          kdb(DataField("KshTmpD_KDBRcd", &row.kdb, kTypeInt32)),
          shortKekv(DataField("sKshSKEKVRcd", &row.shortKekv, kTypeInt32)),
          estimate(DataField("prmKshRcd", &g_distr.kshRcd, kTypeInt32)),
          document(DataField("prmKshDocRcd", &g_distr.rcd, kTypeInt32)),
          date(DataField("Distr_Dt", &g_distr.dt, kTypeDate)),
          station(DataField("prmKshStation", &g_window.station, kTypeInt32)),
          site(DataField("prmOrgCdSte", &g_window.site, kTypeInt32)),
          monthField(DataField("pMonth", &month, kTypeInt32)),
          multiSiteField(DataField("pMultiSite", &multiSite, kTypeInt32)) {}
    // The fields below point into this same object, at row, month and multiSite. A copy of
    // RowParams would therefore still read the original's values, so it is built in place and
    // passed by address.
    DistrRowValues row;
    int32_t month;
    int32_t multiSite;
    MeroFD kekv, kpkv, org, kdb, shortKekv, estimate, document, date, station, site, monthField, multiSiteField;
};

// The one sum a statement answers under `name`; 0 when it fails or finds nothing.
int64_t SumOf(const obligations::Statement& statement, const char* name, std::initializer_list<MeroFD*> params) {
    int64_t sum = 0;
    MeroFD field = DataField(name, &sum, kTypeSum, 8, 6);
    NamedQuery query(statement, params, {&field});
    // Next writes the answer into sum through the bound field; if the query fails, sum keeps its
    // initial 0.
    if (query.Run()) query.Next();
    return sum;
}

}  // namespace

int32_t KshKEKVParentOf(int32_t kekv) {
    int32_t parent = 0;
    MeroFD kekvField = DataField("KshTmpD_KEKVRcd", &kekv, kTypeInt32);
    MeroFD parentField = DataField("PayEKRcdPar", &parent, kTypeInt32);
    NamedQuery query(sql::kKekvParent, {&kekvField}, {&parentField});
    if (!query.Run() || !query.Next()) return 0;
    return parent;
}

// The detail flag changes only which estimate is read; both deductions are the same either way. A
// negative result is the overrun: an estimate of 500, with 300 distributed before and 250 here,
// gives -50.
int64_t KshDistrCalcMonthRest(const DistrRowValues& row, bool networkDetail) {
    if (SubCodesCarryNoRest() == 1 && KshKEKVParentOf(row.kekv) != 0) return 0;
    RowParams p(row);
    const int64_t estimate =
        SumOf(Form(networkDetail ? sql::kMonthEstimateNetwork : sql::kMonthEstimateOwn), "pKshSum",
              {&p.monthField, &p.estimate, &p.shortKekv, &p.kpkv, &p.org, &p.kdb, &p.multiSiteField, &p.site});
    const int64_t before =
        SumOf(Form(sql::kDistributedBefore), "pFinDoSum",
              {&p.document, &p.estimate, &p.date, &p.kpkv, &p.org, &p.kdb, &p.shortKekv, &p.multiSiteField, &p.site});
    const int64_t here =
        SumOf(sql::kDistributedHere, "pFinSum", {&p.station, &p.document, &p.kpkv, &p.org, &p.kdb, &p.shortKekv});
    return estimate - before - here;
}

bool KshDistrCheckLimits(const DistrRowValues& row, int64_t monthRest) {
    bool overrun = false;
    if (row.typed > row.annual) {
        overrun = true;
        // The flag flips with each annual overrun: the first shows the box, the next is silent and
        // clears the flag, and the one after shows it again. The result is true in both cases.
        if (g_annualShown) {
            g_annualShown = false;
        } else {
            // Whole hryvnias, truncated toward zero: the stored values carry 6 decimals.
            const auto hryvnias = static_cast<int>((row.annual - row.typed) / kHryvnia);
            rt::XMessBoxStr(ErrorTitle(),
                            Russian() ? "Превышена сумма по КЭКРу годовой сметы на %d грн."
                                      : "Перевищено сума по КЕКВ годового кошторису на %d грн.",
                            0, 0, hryvnias);
            g_annualShown = true;
        }
    }
    // Placed after the annual check, so a sub-code row is still held against its annual sum and
    // skips only the monthly part.
    if (SubCodesCarryNoRest() == 1 && KshKEKVParentOf(row.kekv) != 0) return overrun;
    if (monthRest >= 0) return overrun;
    const uint32_t now = Ticks();
    // Unsigned subtraction survives the clock's wrap: a box at 0xFFFFFF00 and a check at
    // 0x00000100 are 512 ms apart, so the second stays quiet. Staying quiet resets the time to 0,
    // so the next overrun is measured from there and not from the old box.
    if (now - g_monthlyShownAt <= kQuietMilliseconds) {
        g_monthlyShownAt = 0;
        return true;
    }
    // The stored 6 decimals are cut to the 2 the field declares: -1234567 becomes -123, shown as
    // -1.23.
    int64_t shown = monthRest / kShownScale;
    MeroFD restField = DataField("sKshDstrSKEKV", &shown, kTypeSum, 8, 2);
    rt::XMessBoxStr(ErrorTitle(),
                    Russian() ? "Превышен помесячный остаток финансирования по сокр. КЭКР на %D грн."
                              : "Перевищено помісячний залишок фінансування по скор. КЕКВ на %D грн.",
                    0, 0, &restField);
    g_monthlyShownAt = now;
    return true;
}

}  // namespace velta::network
