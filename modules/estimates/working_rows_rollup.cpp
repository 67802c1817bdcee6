// The roll-up of an edited working row into its KEKV ancestors. Every ancestor up to a KEKV without
// parent is recomputed, so a grandparent follows its children as the parent does and the grids'
// totals, which count top-level rows, see the edit.
#include <array>

#include "estimate_tables.h"
#include "module_fields.h"
#include "named_query.h"
#include "obligation_tables.h"
#include "organisation_network/exports.h"
#include "row_sum_fields.h"
#include "statements.h"
#include "table_definition.h"
#include "velta/procs/maltorn.h"
#include "velta/saved_state.h"
#include "velta/site.h"
#include "velta/tables.h"
#include "velta/values.h"
#include "working_rows.h"

namespace velta::estimates {

namespace {

using obligations::FieldOf;

// A KEKV tree deeper than this is a cycle in PayEK, not a tree.
constexpr int kMaxLevels = 32;
constexpr uint32_t kGridKeyIndex = 2;
constexpr const char* kGridKey =
    "KshTmpD_TypDoc,KshTmpD_DocRcd,KshTmpD_OrgRcd,KshTmpD_KEKVRcd,KshTmpD_KPKVRcd,KshTmpD_KDBRcd";

SumNames kTotalNames = {"KshTmpDSum1",  "KshTmpDSum2",  "KshTmpDSum3", "KshTmpDSum4", "KshTmpDSum5",
                        "KshTmpDSum6",  "KshTmpDSum7",  "KshTmpDSum8", "KshTmpDSum9", "KshTmpDSum10",
                        "KshTmpDSum11", "KshTmpDSum12", "KshTmpDSumY", "KshTmpDSumI"};

// The row being rolled up and what each level finds, as the statements' parameters by name.
class RollUp {
public:
    explicit RollUp(TableDescr* rows) : rows_(rows) {
        for (MeroFD& field : keys_) rt::XFldAssign(&field, FieldOf(*rows, field.name));
        for (MeroFD& field : rowSums_) rt::XFldAssign(&field, FieldOf(*rows, field.name));
        rt::XFldAssign(&autoMark_, FieldOf(*rows, autoMark_.name));
    }

    void Run() {
        Execute(sql::kWriteWorkingRow, {});
        netCode_ = netCodeOf_(rt::XSite(), g_values.year, 1);
        const bool estimate = row_.typDoc == 1;
        for (int level = 0; level < kMaxLevels && FindParent(); ++level) {
            totals_ = {};
            Execute(estimate ? sql::kSiblingSums.estimate : sql::kSiblingSums.certificate, totalFields_);
            permanent_ = 0;
            Execute(estimate ? sql::kParentPermanent.estimate : sql::kParentPermanent.certificate,
                    {&permanentField_, 1});
            PutIntoGrid();
            Execute(sql::kWriteParentRow, {});
            // The parent is the row of the next level.
            row_.kekv = parent_;
            row_.parRcd = permanent_;
            row_.sums = totals_;
        }
    }

private:
    struct Row {
        int32_t rcd;
        int64_t parRcd;
        int8_t typDoc;
        int32_t kekv;
        int32_t kpkv;
        int32_t org;
        int32_t kdb;
        RowSums sums;
        int8_t autoMark;
    };

    bool FindParent() {
        parent_ = 0;
        Execute(sql::kParentKekv, {&parentField_, 1});
        return parent_ != 0;
    }

    // One statement with every value of the roll-up bound by name; its first row read.
    void Execute(const obligations::Statement& statement, std::span<MeroFD> results) {
        obligations::NamedQuery query(
            statement, {&g_prmKshStation, &g_prmKshDocRcd, &netCodeField_, &parentField_, &permanentField_, &autoMark_},
            results);
        for (MeroFD& field : keys_) query.Params().Add(&field);
        for (MeroFD& field : rowSums_) query.Params().Add(&field);
        for (MeroFD& field : totalFields_) query.Params().Add(&field);
        if (query.Run(results.empty() ? rt::StatementUse::kChangesRows : rt::StatementUse::kReadsRows) &&
            !results.empty())
            query.Next();
    }

    // The parent's row in the grid takes the totals; its mark goes into the table's row.
    void PutIntoGrid() {
        rt::s_StoreBaseFldPrm(rows_, __FILE_NAME__, __LINE__);
        {
            rt::ScopeState position(rows_);
            if (rt::XHasIndex(rows_, kGridKeyIndex) == 0) rt::XDefineIndex(rows_, kGridKeyIndex, kGridKey);
            rt::XSetIndex(rows_, kGridKeyIndex, __FILE_NAME__, __LINE__);
            rt::XFldAssign(FieldOf(*rows_, "KshTmpD_DocRcd"), &g_prmKshDocRcd);
            rt::XFldAssign(FieldOf(*rows_, "KshTmpD_KEKVRcd"), &parentField_);
            if (rt::XGetKey(rows_, __FILE_NAME__, __LINE__) != 0) {
                for (size_t i = 0; i < totalFields_.size(); ++i)
                    rt::XFldAssign(FieldOf(*rows_, kRowSumNames[i]), &totalFields_[i]);
                rt::XUpdate(rows_);
                rt::XFldAssign(&autoMark_, FieldOf(*rows_, autoMark_.name));
            }
        }
        rt::s_DropBaseFldPrm(rows_, 1, __FILE_NAME__, __LINE__);
    }

    TableDescr* rows_;
    Row row_{};
    RowSums totals_{};
    int32_t netCode_ = 0;
    int32_t parent_ = 0;
    int64_t permanent_ = 0;
    MeroFD keys_[7] = {DataField("KshTmpD_Rcd", &row_.rcd, kTypeInt32),
                       DataField("KshTmpD_ParRcd", &row_.parRcd, kTypeInt64),
                       DataField("KshTmpD_TypDoc", &row_.typDoc, obligations::kByte),
                       DataField("KshTmpD_KEKVRcd", &row_.kekv, kTypeInt32),
                       DataField("KshTmpD_KPKVRcd", &row_.kpkv, kTypeInt32),
                       DataField("KshTmpD_OrgRcd", &row_.org, kTypeInt32),
                       DataField("KshTmpD_KDBRcd", &row_.kdb, kTypeInt32)};
    SumFields rowSums_ = SumFieldsOf(kRowSumNames, row_.sums);
    SumFields totalFields_ = SumFieldsOf(kTotalNames, totals_);
    MeroFD autoMark_ = DataField("KshTmpD_Auto", &row_.autoMark, obligations::kByte);
    MeroFD netCodeField_ = DataField("KshKRK", &netCode_, kTypeInt32);
    MeroFD parentField_ = DataField("PayEKRcdPar", &parent_, kTypeInt32);
    MeroFD permanentField_ = DataField("KshRcd", &permanent_, kTypeInt64);
    rt::Proxy<decl::molvex::KshGetNetCdByCdSteAndYear_> netCodeOf_;
};

}  // namespace

void KshTmpDRollUpParent(TableDescr* rows) {
    if (rows == nullptr) return;
    const SystemInfo* info = maltorn::s_GetDornInfo_();
    g_values.station = info != nullptr ? static_cast<int32_t>(info->station) : 0;
    RollUp(rows).Run();
}

}  // namespace velta::estimates
