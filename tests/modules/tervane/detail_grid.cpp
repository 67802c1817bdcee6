/*
 * Drives the module's grid layout and list refresh over small data sets and reports what came out
 * as plain strings that a test can compare. Both functions follow the same order: declare fields,
 * prepare and execute a query, wrap its data set in a list, initialise the list, call the module's
 * routine, read the result, then terminate the list. The layout case takes its column names from
 * one table of groups, used first to declare the fields and again to ask which are shown. Each
 * answer sits in a static string.
 */
#include "detail_grid.h"

#include <deque>
#include <string>
#include <vector>

#include "estimate_tables.h"
#include "grid_columns.h"
#include "obligation_tables.h"
#include "velta/module.h"
#include "velta/proc.h"
#include "velta/query.h"
#include "velta/tables.h"

namespace velta::test {

namespace {

namespace kavune = decl::kavune;
namespace es = estimates;

rt::Proxy<kavune::s_DSRX_InitEx_> s_DSRX_InitEx_;
rt::Proxy<kavune::s_DSRX_Term_> s_DSRX_Term_;
rt::Proxy<kavune::s_DSRX_IsFldInDSR_> s_DSRX_IsFldInDSR_;
rt::Proxy<kavune::s_DSRX_IsColumnShown_> s_DSRX_IsColumnShown_;
rt::Proxy<kavune::s_DSRX_FixedColumns_> s_DSRX_FixedColumns_;

constexpr uint32_t kGrid = 0x9000001;

struct Group {
    const char* letter;
    std::vector<std::string> names;
};

std::vector<Group> Groups(int32_t kind) {
    const char* comparisons[] = {"sKshChKsh",  "sKshChDistr", "sKshChDstrU", "sKshChOtk",
                                 "sKshChOtkU", "sKshChKshI",  "sKshChKshU"};
    // The order matters: the month names go to index 0 below, and the comparison groups are filled
    // as indexes 3, 4 and 5 because exactly three groups stand before them.
    std::vector<Group> groups = {{"M", {}}, {"Y", {"KshTmpD_SumY"}}, {"I", {"KshTmpD_SumI"}}};
    for (int m = 1; m <= 12; ++m) groups[0].names.push_back("KshTmpD_Sum" + std::to_string(m));
    if (kind == es::kChangeGrid) {
        groups.push_back({"C", {}});
        groups.push_back({"CY", {}});
        groups.push_back({"CI", {}});
        // Seven comparisons give 84 monthly names in C (sKshChKsh1 to sKshChKshU12) and seven each
        // in CY and CI.
        for (const char* name : comparisons) {
            for (int m = 1; m <= 12; ++m) groups[3].names.push_back(name + std::to_string(m));
            groups[4].names.push_back(std::string(name) + "Y");
            groups[5].names.push_back(std::string(name) + "I");
        }
    }
    groups.push_back(
        {"K",
         {"KshOrg_KPOL", "KshOrg_EDRPOU", "KshOrg_ShNm", "OrgGrp_Cd", "OrgGrp_Nm", "sKshRstKPKVCd", "sKshRstKPKVNm"}});
    groups.push_back({"E", {"sKshRstKEKVCd", "sKshRstKEKVNm"}});
    groups.push_back({"D", {"sKshRstKDBCd", "sKshRstKDBNm"}});
    return groups;
}

}  // namespace

const char* LayOutDetailGrid(int32_t kind) {
    // The returned pointer refers to this string, so the next call overwrites it; copy the text to
    // keep it.
    static std::string answer;
    const std::vector<Group> groups = Groups(kind);
    // A deque keeps its elements in place as it grows, so the addresses handed to the query stay
    // valid; a vector would move them.
    std::deque<MeroFD> fields;
    // All fields can share one variable because the query's condition 0 = 1 yields no row; only
    // the column definitions matter.
    int64_t storage = 0;
    rt::TSimpleQuery query;
    for (const Group& group : groups)
        for (const std::string& name : group.names)
            query.Fields().Add(&fields.emplace_back(DataField(name.c_str(), &storage, kTypeInt64)));
    query.Prepare("qGridRows", "select 1 KshTmpD_SumY where 0 = 1", 1);
    query.Execute();
    kavune::DsrxList grid{.grid = kGrid, .twenty = kind, .dataSet = query.DataSet()};
    s_DSRX_InitEx_(&grid, rt::g_meroModule);
    es::DetailGridColumns(&grid);
    answer.clear();
    for (const Group& group : groups) {
        // A letter is reported only if every column of its group is shown, so one hidden month
        // drops M altogether.
        bool shown = true;
        for (const MeroFD& field : fields)
            for (const std::string& name : group.names)
                if (name == field.name)
                    shown = shown && s_DSRX_IsColumnShown_(&grid, s_DSRX_IsFldInDSR_(&grid, &field));
        // K columns belong to the data set but are left out of the answer.
        if (shown && std::string(group.letter) != "K") answer += std::string(group.letter) + " ";
    }
    answer += "fixed=" + std::to_string(s_DSRX_FixedColumns_(&grid));
    s_DSRX_Term_(&grid);
    return answer.c_str();
}

const char* RefreshEstimateRow(int32_t record) {
    static std::string answer;
    // The key field is bound to this variable, so the loop below reads each row's record from it.
    int32_t rcd = 0;
    MeroFD key = DataField("Tervane_Rcd", &rcd, kTypeInt32);
    rt::TSimpleQuery query;
    query.Fields().Add(&key);
    query.Prepare("qEstimates", "select Tervane_Rcd from Tervane order by Tervane_Rcd", 1);
    query.Execute();
    TableDescr* rows = query.DataSet();
    rt::XDefineIndex(rows, 1, "Tervane_Rcd");
    kavune::DsrxList list{.grid = kGrid, .dataSet = rows};
    s_DSRX_InitEx_(&list, rt::g_meroModule);
    // The rows are read only after this call, so the answer shows the list as the refresh left it.
    es::RefreshListRow(list, record, &key);
    answer.clear();
    rt::XTop(rows);
    while (rt::XNext(rows) != 0) answer += (answer.empty() ? "" : ",") + std::to_string(rcd);
    s_DSRX_Term_(&list);
    return answer.c_str();
}

}  // namespace velta::test
