/*
 * Keeps three grids of the workstation's links, each fed by its own query and tied to a control
 * and a mark set picked by link kind. ReadRows runs the query and hands its data set to the grid's
 * list; from then on a non-null data set is the sign that the grid is set up, and refreshing,
 * event handling and teardown test it first. InitLinkGrids has to come before these, and
 * TermLinkGrids releases what it set up.
 */
#include "link_grids.h"

#include <optional>

#include "lookups.h"
#include "named_query.h"
#include "statements.h"
#include "table_definition.h"
#include "velta/abi/procs/kavune.h"
#include "velta/abi/procs/quentar.h"
#include "velta/module.h"
#include "velta/proxies.h"
#include "velta/site.h"
#include "velta/tables.h"
#include "velta/text.h"

namespace velta::network {

namespace {

namespace kavune = decl::kavune;
namespace quentar = decl::quentar;

struct GridSetting {
    uint32_t control;
    uint32_t markSet;
    // Names the row id field in the query's results, in the grid's unique key and in its marks, so
    // one string has to serve all three.
    const char* key;
    const sql::Statement& statement;
};

GridSetting SettingOf(LinkKind kind) {
    switch (kind) {
        case kExecutorLinks:
            return {0x9000002, 2971, "OrgKVV_Rcd", sql::kExecutorLinkGrid};
        case kProgrammeLinks:
            return {0x9000003, 2970, "OrgKPK_Rcd", sql::kProgrammeLinkGrid};
        default:
            return {0x9000004, 2969, "OrgKDB_Rcd", sql::kKdbLinkGrid};
    }
}

// One grid's rows: the link's row in the workstation's list, and the dictionary's code and name.
struct LinkGrid {
    kavune::DsrxList list{};
    std::optional<obligations::NamedQuery> rows;
    int32_t rcd = 0;
    char code[TextBytes(30)] = "";
    char name[TextBytes(255)] = "";
    // These point at rcd, code and name of the same object, so a LinkGrid must stay in place once
    // its rows are read.
    MeroFD fields[3]{};
};
LinkGrid g_grids[3];
// Shared by the three queries through one parameter field, and set again before each run.
int32_t g_station;
MeroFD g_stationField = DataField("pStation", &g_station, kTypeInt32);

// Kinds count from 1: kind 1 takes element 0 and kind 3 element 2, so another value would reach
// outside the array.
LinkGrid& GridOf(LinkKind kind) { return g_grids[kind - 1]; }

bool ReadRows(LinkKind kind) {
    LinkGrid& grid = GridOf(kind);
    const GridSetting setting = SettingOf(kind);
    g_station = static_cast<int32_t>(rt::XSystemInfo().station);
    // This destroys any earlier query, so the list's data set has to be replaced below before the
    // grid is used again.
    grid.rows.emplace(setting.statement, std::initializer_list<MeroFD*>{}, std::initializer_list<MeroFD*>{});
    grid.fields[0] = DataField(setting.key, &grid.rcd, kTypeInt32);
    grid.fields[1] = DataField("fCode", grid.code, kTypeText, 30);
    grid.fields[2] = DataField("fName", grid.name, kTypeText, 255);
    grid.rows->Params().Add(&g_stationField);
    for (MeroFD& field : grid.fields) grid.rows->Results().Add(&field);
    grid.list.dataSet = grid.rows->Run() ? grid.rows->DataSet() : nullptr;
    return grid.list.dataSet != nullptr;
}

}  // namespace

bool InitLinkGrids() {
    static rt::Proxy<kavune::s_DSRX_InitEx_> s_DSRX_InitEx_;
    static rt::Proxy<kavune::s_DSRX_SetUniqueKeys_> s_DSRX_SetUniqueKeys_;
    static rt::Proxy<kavune::s_SDRX_SetMarkAbsField_> s_SDRX_SetMarkAbsField_;
    for (LinkKind kind : {kExecutorLinks, kProgrammeLinks, kKdbLinks}) {
        LinkGrid& grid = GridOf(kind);
        const GridSetting setting = SettingOf(kind);
        grid.list = {};
        grid.list.grid = setting.control;
        grid.list.markSet = setting.markSet;
        if (!ReadRows(kind) || s_DSRX_InitEx_(&grid.list, rt::g_meroModule) == 0) {
            // The null data set marks this grid as not set up; the grids before it stay up until
            // TermLinkGrids.
            grid.list.dataSet = nullptr;
            return false;
        }
        s_DSRX_SetUniqueKeys_(&grid.list, setting.key);
        s_SDRX_SetMarkAbsField_(&grid.list, setting.key);
    }
    return true;
}

void TermLinkGrids() {
    static rt::Proxy<kavune::s_DSRX_Term_> s_DSRX_Term_;
    for (LinkKind kind : {kExecutorLinks, kProgrammeLinks, kKdbLinks}) {
        LinkGrid& grid = GridOf(kind);
        if (grid.list.dataSet == nullptr) continue;
        ClearLinkMarks(kind);
        // The list ends before its query is destroyed, because it shows that query's data set.
        s_DSRX_Term_(&grid.list);
        grid.list.dataSet = nullptr;
        grid.rows.reset();
    }
}

void RefreshLinkGrid(LinkKind kind) {
    static rt::Proxy<kavune::s_DSRX_Refresh_> s_DSRX_Refresh_;
    if (GridOf(kind).list.dataSet != nullptr && ReadRows(kind)) s_DSRX_Refresh_(&GridOf(kind).list, 0);
}

bool LinkGridHasRows(LinkKind kind) {
    TableDescr* rows = GridOf(kind).list.dataSet;
    return rows != nullptr && rt::XNotEmpty(rows) != 0;
}

bool OfferToLinkGrid(LinkKind kind, int event, intptr_t argument) {
    static rt::Proxy<kavune::s_DSRX_Proc_> s_DSRX_Proc_;
    LinkGrid& grid = GridOf(kind);
    return grid.list.dataSet != nullptr && s_DSRX_Proc_(&grid.list, event, argument) != 0;
}

std::vector<int32_t> ChosenLinkRows(LinkKind kind, bool& anyMarked) {
    static rt::Proxy<quentar::s_GetFirstMarkRcd_> s_GetFirstMarkRcd_;
    static rt::Proxy<quentar::s_GetNextMarkRcd_> s_GetNextMarkRcd_;
    const uint32_t markSet = SettingOf(kind).markSet;
    std::vector<int32_t> rows;
    int32_t record = 0;
    for (uint8_t more = s_GetFirstMarkRcd_(markSet, &record); more != 0; more = s_GetNextMarkRcd_(markSet, &record))
        rows.push_back(record);
    anyMarked = !rows.empty();
    // The current row counts only when nothing is marked: marks on 12 and 15 give {12, 15} and
    // true, while no marks with the grid on row 7 give {7} and false. An empty grid gives no rows.
    if (!anyMarked && LinkGridHasRows(kind) && rt::XHasRecord(GridOf(kind).list.dataSet) != 0)
        rows.push_back(GridOf(kind).rcd);
    return rows;
}

void ClearLinkMarks(LinkKind kind) {
    static rt::Proxy<quentar::s_ClearMarks_> s_ClearMarks_;
    s_ClearMarks_(SettingOf(kind).markSet);
}

}  // namespace velta::network
