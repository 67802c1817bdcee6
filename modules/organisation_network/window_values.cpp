/*
 * Publishes the window's values under the names statements use, and carries some of them between
 * runs. The field table points straight into g_window, so a change to a member shows at the next
 * read through its field, with no copying. WindowField and ExportSettingEntries hand out entries
 * of that same table. RestoreWindowState overwrites window values from g_state and SaveWindowState
 * does the reverse, so changes not saved are lost at the next restore.
 */
#include "window_values.h"

#include <strings.h>

#include <cstring>

#include "table_definition.h"

namespace velta::network {

WindowValues g_window;
NetworkState g_state;

namespace {

using obligations::kByte;
using obligations::kDate;
using obligations::kInt32;
using obligations::StoredField;
using obligations::TextField;

WindowValues& w = g_window;

// The language is both prmKshCdLng and prmCdLng; the 1967365/1967364 codes are the estimate's
// dictionary codes the forms read.
int32_t g_sprCode = 1967365;
int32_t g_sprSrk = 1967364;

// Two entries share w.language, so a value set through one name is read through the other. Each
// type code must match its member's width: kInt32 over a one-byte flag would reach into its
// neighbours.
MeroFD g_fields[] = {
    StoredField("prmKshStation", nullptr, &w.station, kInt32),
    StoredField("prmKshMyNetCd", nullptr, &w.myNetCode, kInt32),
    TextField("prmKshSelKRK", nullptr, w.myNetCodeText),
    StoredField("prmKshCdLng", nullptr, &w.language, kByte),
    StoredField("prmCdLng", nullptr, &w.language, kByte),
    StoredField("prmKshSprCd", nullptr, &g_sprCode, kInt32),
    StoredField("prmKshSprSRK", nullptr, &g_sprSrk, kInt32),
    StoredField("prmOrgIDGrp", nullptr, &w.groupShown, kInt32),
    StoredField("prmOrgCdSte", nullptr, &w.site, kInt32),
    StoredField("prmOrgCdSte_all", nullptr, &w.siteAll, kInt32),
    StoredField("pAllSites", nullptr, &w.allSites, kInt32),
    StoredField("prmOrgShowGrp", nullptr, &w.followGroup, kByte),
    StoredField("prmOrgShowDel", nullptr, &w.showClosed, kByte),
    StoredField("sKshExpBnkK", nullptr, &w.bankExport, kByte),
    StoredField("sKshExpCP", nullptr, &w.codePage, kByte),
    StoredField("prmSprSign", nullptr, &w.selection, kInt32),
    TextField("sKshSprSign", nullptr, w.selectionName),
    StoredField("sKshExpSwich2", nullptr, &w.levelRule, kByte),
    StoredField("sKshExpSwich3", nullptr, &w.districtName, kByte),
    StoredField("prmKshDocRcd", nullptr, &w.documentRcd, kInt32),
    StoredField("prmDtBeg", nullptr, &w.periodFirst, kDate),
    StoredField("prmDtEnd", nullptr, &w.periodLast, kDate),
};

}  // namespace

// Scans the table without regard to letter case and returns the entry itself, which the caller
// must not free; an unknown name gives null.
MeroFD* WindowField(const char* name) {
    for (MeroFD& field : g_fields)
        if (strcasecmp(field.name, name) == 0) return &field;
    return nullptr;
}

std::vector<FdHead*> ExportSettingEntries() {
    std::vector<FdHead*> entries;
    // Each name must also stand in g_fields, since the lookup's null for an unknown one would
    // enter the list unchecked.
    for (const char* name : {"sKshExpCP", "sKshExpBnkK", "sKshExpSwich2", "sKshExpSwich3", "prmSprSign", "sKshSprSign"})
        entries.push_back(WindowField(name));
    return entries;
}

}  // namespace velta::network

namespace velta::network {

void RestoreWindowState() {
    // The block holds each cell as four raw bytes, so the two cells are copied as one run of eight
    // bytes.
    std::memcpy(g_window.firstCells, g_state.firstCells, sizeof g_window.firstCells);
    std::memcpy(g_window.secondCells, g_state.secondCells, sizeof g_window.secondCells);
    g_window.showClosed = g_state.showClosed;
    g_window.followGroup = g_state.followGroup;
    g_window.bankExport = g_state.bankExport;
    // A stored code page of 0 counts as not set: 0 becomes 1, while 2 stays 2.
    g_window.codePage = g_state.codePage != 0 ? g_state.codePage : 1;
    g_window.selection = g_state.selection;
}

// Members are copied one by one so that the block's unused bytes keep their contents.
void SaveWindowState() {
    std::memcpy(g_state.firstCells, g_window.firstCells, sizeof g_window.firstCells);
    std::memcpy(g_state.secondCells, g_window.secondCells, sizeof g_window.secondCells);
    g_state.showClosed = g_window.showClosed;
    g_state.followGroup = g_window.followGroup;
    g_state.bankExport = g_window.bankExport;
    g_state.codePage = g_window.codePage;
    g_state.selection = g_window.selection;
}

}  // namespace velta::network
