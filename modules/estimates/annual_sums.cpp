/*
 * Brings the annual sums of a monthly estimate into line with the annual estimate in two passes.
 * The first reads the annual groups into memory and keeps those whose KEKV kind the monthly
 * estimate admits. The second walks the monthly rows, matches each by its four keys, and then
 * inserts rows for groups left unmatched. Clearing is the second pass with an empty list. The row
 * walk, the locked write and the insertion share the one KshDet buffer, so their order matters.
 */
#include "annual_sums.h"

#include <functional>
#include <vector>

#include "estimate_tables.h"
#include "module_fields.h"
#include "named_query.h"
#include "obligation_tables.h"
#include "statements.h"
#include "table_definition.h"
#include "velta/procs/maltorn_tables.h"
#include "velta/saved_state.h"
#include "velta/tables.h"

namespace velta::estimates {

namespace {

using obligations::FieldOf;

constexpr uint32_t kKeyIndex = 2;  // network code, estimate, KEKV, KPKV, organisation, KDB
// The first two parts of kKeyIndex, network code and estimate, fix the range; the other parts only
// order the rows within it.
constexpr unsigned kEstimateKeys = 2;

// KEKV kind bits of PayEK_TypPar.
constexpr uint8_t kShortKekv = 0x02;
constexpr uint8_t kCreditKekv = 0x04;
constexpr uint8_t kCreditKinds = 0x30;

// A row and a group meet only when all four numbers are equal; a field added here joins the match
// by itself through the defaulted comparison.
struct RowKey {
    int32_t kekv;
    int32_t kpkv;
    int32_t org;
    int32_t kdb;
    bool operator==(const RowKey&) const = default;
};

struct Group {
    RowKey key;
    int64_t sum;
    bool reached = false;
};

// The KEKV kinds the monthly estimate keeps.
struct KindFlags {
    uint8_t shortKekv = 0;
    uint8_t creditKekv = 0;
    uint8_t credits = 0;

    // Bits 0x30 split the kinds in two: a kind without them needs the 0x02 bit and shortKekv, a
    // kind with them needs the 0x04 bit and creditKekv or credits. With shortKekv alone set, kind
    // 0x02 is taken, while 0x12 and 0x14 are not.
    bool TakesPart(uint8_t kind) const {
        const bool credit = (kind & kCreditKinds) != 0;
        return (shortKekv != 0 && (kind & kShortKekv) != 0 && !credit) ||
               ((creditKekv != 0 || credits != 0) && (kind & kCreditKekv) != 0 && credit);
    }
};

KindFlags ReadKindFlags(int32_t monthly) {
    KindFlags flags;
    MeroFD record = DataField("pMKshRcd", &monthly, kTypeInt32);
    MeroFD results[] = {DataField("pSKEKV", &flags.shortKekv, obligations::kByte),
                        DataField("pKKEKV", &flags.creditKekv, obligations::kByte),
                        DataField("pNKEKV", &flags.credits, obligations::kByte)};
    obligations::NamedQuery query(sql::kKekvFlags, {&record}, results);
    if (!query.Run() || !query.Next()) return {};
    return flags;
}

// The annual estimate's sums per aggregating KEKV, KPKV, organisation and KDB, of the kinds taken.
std::vector<Group> ReadGroups(int32_t annual, const KindFlags& flags) {
    Group row{};
    uint8_t kind = 0;
    // The results are bound to row and kind, so each Next overwrites them; push_back copies the
    // row before the following one arrives.
    MeroFD fields[] = {DataField("KshDet_KEKVRcd", &row.key.kekv, kTypeInt32),
                       DataField("KshDet_KPKVRcd", &row.key.kpkv, kTypeInt32),
                       DataField("KshDet_OrgRcd", &row.key.org, kTypeInt32),
                       DataField("KshDet_KDBRcd", &row.key.kdb, kTypeInt32),
                       DataField("pKEKVType", &kind, obligations::kByte),
                       DataField("pSumY", &row.sum, kTypeSum, 0, obligations::kSumDecimals)};
    MeroFD record = DataField("pYKshRcd", &annual, kTypeInt32);
    obligations::NamedQuery query(sql::kAnnualGroups, {&record, &g_prmKshMyNetCd}, fields);
    std::vector<Group> groups;
    if (!query.Run()) return groups;
    while (query.Next())
        if (flags.TakesPart(kind)) groups.push_back(row);
    return groups;
}

// A new row of the monthly estimate with zero months and the group's annual sum.
void InsertAnnualRow(int32_t monthly, const Group& group) {
    TableDescr* rows = &g_kshDetTable;
    // Wipes the shared row buffer, so it must not run inside the ForEachOwnRow walk, whose current
    // row lives there.
    g_kshDet = {};
    g_kshDet.krk = g_values.myNetCd;
    g_kshDet.kshRcd = monthly;
    g_kshDet.kekvRcd = group.key.kekv;
    g_kshDet.kpkvRcd = group.key.kpkv;
    g_kshDet.orgRcd = group.key.org;
    g_kshDet.kdbRcd = group.key.kdb;
    maltorn::s_InsertRecordPrm_(rows, __FILE_NAME__, __LINE__);
    int64_t sum = group.sum;
    MeroFD sumField = DataField("pSumY", &sum, kTypeSum, 0, obligations::kSumDecimals);
    obligations::NamedQuery(
        sql::kInsertAnnualRow,
        {FieldOf(*rows, "KshDet_Rcd"), FieldOf(*rows, "KshDet_KRK"), FieldOf(*rows, "KshDet_KshRcd"),
         FieldOf(*rows, "KshDet_KEKVRcd"), FieldOf(*rows, "KshDet_KPKVRcd"), FieldOf(*rows, "KshDet_OrgRcd"),
         FieldOf(*rows, "KshDet_KDBRcd"), &sumField},
        {})
        .Run(rt::StatementUse::kChangesRows);
}

// Every row of the monthly estimate takes its group's sum or 0; groups that reach no row and have
// a sum get a row of their own.
void SetAnnualSums(int32_t monthly, std::vector<Group>& groups) {
    ForEachOwnRow(monthly, [&groups] {
        const RowKey key{g_kshDet.kekvRcd, g_kshDet.kpkvRcd, g_kshDet.orgRcd, g_kshDet.kdbRcd};
        int64_t sum = 0;
        for (Group& group : groups)
            if (group.key == key) {
                // Set before any write is tried, so a row whose lock is refused still counts as
                // reached and gets no second row beside it.
                group.reached = true;
                sum = group.sum;
            }
        // Rows that already hold the sum are left alone and need no lock.
        if (g_kshDet.sums.year != sum) SetLockedRowSum(&RowSums::year, sum);
    });
    for (const Group& group : groups)
        if (!group.reached && group.sum != 0) InsertAnnualRow(monthly, group);
}

}  // namespace

void ForEachOwnRow(int32_t estimate, const std::function<void()>& visit) {
    TableDescr* rows = &g_kshDetTable;
    rt::ScopeState state(rows);
    rt::XSetIndex(rows, kKeyIndex, __FILE_NAME__, __LINE__);
    // XRange takes the range from the key fields in the buffer, so both must be filled first.
    g_kshDet.krk = g_values.myNetCd;
    g_kshDet.kshRcd = estimate;
    if (rt::XRange(rows, kEstimateKeys, __FILE_NAME__, __LINE__) == 0) return;
    rt::XTop(rows);
    while (rt::XNext(rows) != 0) visit();
}

void SetLockedRowSum(int64_t RowSums::*column, int64_t sum) {
    TableDescr* rows = &g_kshDetTable;
    const auto record = static_cast<int32_t>(g_kshDet.rcd);
    // A refused lock returns before the sum in the buffer is changed, and there is then nothing to
    // unlock.
    if (maltorn::s_LockRecordAbsPrm_(rows, record, __FILE_NAME__, __LINE__) == 0) return;
    g_kshDet.sums.*column = sum;
    rt::XUpdate(rows);
    maltorn::s_UnlockRecordAbsPrm_(rows, record, __FILE_NAME__, __LINE__);
}

int32_t GetAnnualEstimate() {
    int32_t record = 0;
    TableDescr& header = g_tervaneTable;
    MeroFD result = DataField("pRcd", &record, kTypeInt32);
    obligations::NamedQuery query(sql::kAnnualEstimate,
                                  {&g_prmKshYear, FieldOf(header, "Tervane_View"), FieldOf(header, "Tervane_Fond"),
                                   FieldOf(header, "Tervane_Bjt"), FieldOf(header, "Tervane_GlPlan"),
                                   FieldOf(header, "Tervane_OrPlan"), FieldOf(header, "Tervane_KEKVDop")},
                                  {&result});
    return query.Run() && query.Next() ? record : 0;
}

void ClearAnnualSums(int32_t monthly) {
    // With no groups each row's target is 0 and nothing is inserted.
    std::vector<Group> none;
    SetAnnualSums(monthly, none);
}

int TransferAnnualSums(int32_t annual, int32_t monthly) {
    // The groups are all in memory before the first monthly row changes.
    std::vector<Group> groups = ReadGroups(annual, ReadKindFlags(monthly));
    SetAnnualSums(monthly, groups);
    return 1;
}

}  // namespace velta::estimates
