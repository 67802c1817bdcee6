#include "change_save.h"

#include <algorithm>
#include <array>
#include <span>
#include <vector>

#include "estimate_tables.h"
#include "module_fields.h"
#include "named_query.h"
#include "organisation_network/exports.h"
#include "row_sum_fields.h"
#include "table_definition.h"
#include "velta/procs/maltorn.h"
#include "velta/procs/maltorn_tables.h"
#include "velta/tables.h"
#include "window_statements.h"

namespace velta::estimates {

namespace {

using obligations::NamedQuery;

// A marked working row as the save reads it.
struct MarkedRow {
    int32_t rcd;
    int64_t parRcd;
    int32_t kekv;
    int32_t kpkv;
    int32_t org;
    int32_t kdb;
    RowSums sums;
};

// The fields of a marked row under their column names, in the order of the save's select: the keys,
// then the sums.
class RowFields {
public:
    RowFields() {
        const SumFields sums = SumFieldsOf(kRowSumNames, row.sums);
        std::copy(sums.begin(), sums.end(), fields_.begin() + kKeys);
    }
    RowFields(const RowFields&) = delete;
    RowFields& operator=(const RowFields&) = delete;

    std::span<MeroFD> All() { return fields_; }
    void AddTo(rt::FdList& list) {
        for (MeroFD& field : fields_) list.Add(&field);
    }
    MarkedRow row{};

private:
    static constexpr size_t kKeys = 6;
    std::array<MeroFD, kKeys + kMonths + 2> fields_ = {
        DataField("KshTmpD_Rcd", &row.rcd, kTypeInt32),      DataField("KshTmpD_ParRcd", &row.parRcd, kTypeInt64),
        DataField("KshTmpD_KEKVRcd", &row.kekv, kTypeInt32), DataField("KshTmpD_KPKVRcd", &row.kpkv, kTypeInt32),
        DataField("KshTmpD_OrgRcd", &row.org, kTypeInt32),   DataField("KshTmpD_KDBRcd", &row.kdb, kTypeInt32)};
};

bool ReadMarkedRows(std::vector<MarkedRow>& rows) {
    RowFields fields;
    NamedQuery query(sql::kMarkedChangeRows, {&g_prmKshStation, &g_prmKshDocRcd}, fields.All());
    if (!query.Run()) return false;
    while (query.Next()) rows.push_back(fields.row);
    return true;
}

bool Execute(const obligations::Statement& statement, std::initializer_list<MeroFD*> params) {
    return NamedQuery(statement, params, {}).Run(0, 0);
}

}  // namespace

int SaveChangeLines(int32_t estimate, uint16_t certificateDate) {
    static rt::Proxy<decl::molvex::KshGetNetCdByCdSteAndYear_> netCodeOf;
    const SystemInfo* info = maltorn::s_GetDornInfo_();
    g_values.myNetCd = netCodeOf(info != nullptr ? static_cast<int32_t>(info->site) : 0, g_values.year, 1);
    int32_t estimateId = estimate;
    uint16_t date = certificateDate;
    MeroFD estimateField = DataField("prmKshRcd", &estimateId, kTypeInt32);
    MeroFD dateField = DataField("prmChngDt", &date, kTypeDate);
    rt::TableTransaction transaction(&g_kshChngDetTable);
    if (!transaction.IsOpen()) return 0;
    std::vector<MarkedRow> rows;
    if (!ReadMarkedRows(rows)) return 0;
    for (const MarkedRow& row : rows) {
        if (row.parRcd == 0) maltorn::s_InsertRecordPrm_(&g_kshChngDetTable, __FILE_NAME__, __LINE__);
        int64_t lineId = row.parRcd != 0 ? row.parRcd : g_chngDet.rcd;
        MeroFD lineField = DataField("ChngDet_Rcd", &lineId, kTypeInt64);
        RowFields fields;
        fields.row = row;
        NamedQuery merge(sql::kMergeChangeLine,
                         {&lineField, &g_prmKshDocRcd, &estimateField, &dateField, &g_prmKshMyNetCd}, {});
        fields.AddTo(merge.Params());
        if (!merge.Run(0, 0)) return 0;
    }
    MeroFD certificateField = DataField("prmKshDocRcd", &g_values.docRcd, kTypeInt32);
    if (!Execute(sql::kCertificateTotal, {&certificateField})) return 0;
    return transaction.Commit() == 1 ? 1 : 0;
}

int DeleteDuplicateLines(int32_t certificate) {
    int32_t id = certificate;
    MeroFD certificateField = DataField("prmKshDocRcd", &id, kTypeInt32);
    rt::TableTransaction transaction(&g_kshChngDetTable);
    if (!transaction.IsOpen()) return 0;
    if (!Execute(sql::kDeleteDuplicateLineCells, {&certificateField}) ||
        !Execute(sql::kDeleteDuplicateLines, {&certificateField}))
        return 0;
    return transaction.Commit() == 1 ? 1 : 0;
}

}  // namespace velta::estimates
