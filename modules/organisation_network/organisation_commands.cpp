/*
 * Turns menu, grid and tree events into maintenance work on organisations and their groups. An
 * event is offered to the group commands first and then to the organisation commands; the current
 * control decides which side takes the insert, edit and delete events that both know. Commands
 * over several organisations gather the marked record numbers, run, then clear the marks and
 * refresh the grid. An event that neither side takes is answered with false.
 */
#include "organisation_commands.h"

#include "group_maintenance.h"
#include "group_tree.h"
#include "lookups.h"
#include "network_grids.h"
#include "network_tables.h"
#include "organisation_edit_form.h"
#include "organisation_maintenance.h"
#include "organisation_page.h"
#include "velta/abi/procs/quentar.h"
#include "velta/module.h"
#include "velta/proxies.h"
#include "velta/site.h"
#include "window_values.h"

namespace velta::network {

namespace {

namespace quentar = decl::quentar;

enum Command : int {
    kEditRow = 318,
    kAccept = 316,
    kCancel = 1200,
    kChangeDates = 982,
    kRemoveMarked = 828,
    kRemoveUnused = 848,
    kMoveToGroup = 290,
    kAddLinks = 1101,
    kReplaceLinks = 1102,
};
constexpr int8_t kPendingDeletion = 4;
constexpr int8_t kAddition = 1;

// 0 without a window, which matches neither the grid nor the tree.
uint32_t CurrentGrid() { return rt::g_meroWindow != nullptr ? rt::g_meroWindow->CurrentGrid(0) : 0; }

bool OnOrganisationGrid() { return CurrentGrid() == kOrganisationGrid; }
bool OnTree() { return CurrentGrid() == kTreeControl; }
// An insert or delete a control asked for: it names itself, or the command came from the menu
// while the control was current.
bool AskedBy(uint32_t control, intptr_t argument) {
    return argument == control || (argument == 0 && CurrentGrid() == control);
}

// The row buffer is read only while the grid has a row, so 0 means there is no current
// organisation. The callers stop on it.
int32_t CurrentOrganisation() { return GridHasRow(kOrganisations) ? g_orgRow.rcd : 0; }

// The marked organisations; with none marked and `markCurrent`, the current row is marked first.
struct Marked {
    // When anyMarked is false, the list holds at most the current row, put there on the command's
    // request and not by the user's marking.
    Organisations organisations;
    bool anyMarked = false;
};
Marked TakeMarked(bool markCurrent) {
    static rt::Proxy<quentar::s_SizeMarker_> s_SizeMarker_;
    static rt::Proxy<quentar::s_MarkRecordAbs_> s_MarkRecordAbs_;
    static rt::Proxy<quentar::s_GetFirstMarkRcd_> s_GetFirstMarkRcd_;
    static rt::Proxy<quentar::s_GetNextMarkRcd_> s_GetNextMarkRcd_;
    Marked marked;
    // Must be read before the current row is marked below, or that row would pass for the user's
    // own choice.
    marked.anyMarked = s_SizeMarker_(kMarkedOrganisations, 0) != 0;
    const int32_t current = CurrentOrganisation();
    // Marking the current row lets the loop below collect it like the others. Without a current
    // row nothing is marked and the list stays empty.
    if (!marked.anyMarked && markCurrent && current != 0) s_MarkRecordAbs_(kMarkedOrganisations, current, current, 1);
    int32_t record = 0;
    for (uint8_t more = s_GetFirstMarkRcd_(kMarkedOrganisations, &record); more != 0;
         more = s_GetNextMarkRcd_(kMarkedOrganisations, &record))
        marked.organisations.push_back(record);
    return marked;
}

// After a command over marked organisations: the marks go and the grid is read anew on its row.
void ClearMarksAndRefresh() {
    static rt::Proxy<quentar::s_ClearMarks_> s_ClearMarks_;
    s_ClearMarks_(kMarkedOrganisations);
    KshRefreshGridKeep(&Grid(kOrganisations), g_window.documentRcd);
}

void RefreshOrganisations() { KshRefreshGridKeep(&Grid(kOrganisations), g_window.documentRcd); }

// A command over the marked organisations (with `markCurrent` the current one when none is marked),
// after which the marks go and the grid is read anew.
template <class Command>
bool OverMarked(bool markCurrent, Command command) {
    // The command runs even on an empty list, and the marks are cleared whatever it does,
    // including the one set on the current row.
    command(TakeMarked(markCurrent));
    ClearMarksAndRefresh();
    return true;
}

void NewOrganisation() {
    // Preparation fills in the group the tree stands on. If it fails or the form does not end with
    // OK, no pending row is written.
    if (!PrepareNewOrganisation(CurrentGroup()) || !RunOrganisationEditForm(true).ok) return;
    WritePendingRow(kAddition);
    // While the window knows no own net code, it is taken from the site once an organisation has
    // been added.
    if (g_window.myNetCode == 0) SetOwnNetCode(SiteNetCode());
    RefreshOrganisations();
}

void EditOrganisation() {
    const int32_t organisation = CurrentOrganisation();
    // A row waiting for its deletion cannot be edited. The organisation must also be loaded before
    // the form opens, because the form works on the shared edit buffer.
    if (organisation == 0 || g_orgRow.oper == kPendingDeletion || !LoadShownOrganisation(organisation)) return;
    const EditOutcome end = RunOrganisationEditForm(false);
    if (!end.ok) return;
    // The form reports changes to the organisation's data and to its counterparty separately, and
    // both flags are passed on for storing.
    StoreEditedOrganisation(end.dataChanged, end.counterpartyChanged);
    g_window.site = rt::XSite();
    RefreshOrganisations();
}

void CloseCurrentOrganisation() {
    const int32_t organisation = CurrentOrganisation();
    if (organisation == 0 || !LoadShownOrganisation(organisation)) return;
    // The grid is read anew only when the closing reports that it did something.
    if (CloseOrganisation() != 0) RefreshOrganisations();
}

bool OrganisationCommand(int event, intptr_t argument) {
    switch (event) {
        case kEventInsertRequest:
            if (!AskedBy(kOrganisationGrid, argument)) return false;
            NewOrganisation();
            return true;
        case kEditRow:
        // The grid's own control number arrives as an event too and is treated like the edit
        // command.
        case static_cast<int>(kOrganisationGrid):
            if (!OnOrganisationGrid()) return false;
            EditOrganisation();
            return true;
        case kEventDeleteRequest:
            if (!AskedBy(kOrganisationGrid, argument)) return false;
            CloseCurrentOrganisation();
            return true;
        case kAccept:
            return OverMarked(true, [](const Marked& m) { AcceptChanges(m.organisations, m.anyMarked); });
        case kCancel:
            return OverMarked(true, [](const Marked& m) { CancelChanges(m.organisations, m.anyMarked); });
        case kChangeDates:
            return OverMarked(true, [](const Marked& m) { ChangeDatesCommand(m.organisations); });
        case kRemoveMarked:
            // Away from the organisation grid the answer is false and the marks stay. With nothing
            // marked the current row is not taken in its place, so the list is empty.
            return OnOrganisationGrid() && OverMarked(false, [](const Marked& m) { RemoveMarked(m.organisations); });
        case kRemoveUnused:
            if (!OnOrganisationGrid()) return false;
            RemoveUnused();
            RefreshOrganisations();
            return true;
        case kMoveToGroup: {
            // The current row's group is captured before the command starts, as the refresh
            // afterwards may change the row buffer. It is 0 without a row.
            const int32_t group = GridHasRow(kOrganisations) ? g_orgRow.grpRcd : 0;
            return OverMarked(true, [group](const Marked& m) { MoveOrganisationsCommand(m.organisations, group); });
        }
        case kAddLinks:
            return OverMarked(true, [](const Marked& m) { AddLinksCommand(m.organisations, m.anyMarked); });
        case kReplaceLinks:
            // Replacement needs explicit marks: with none, nothing is replaced, though the grid is
            // still refreshed.
            return OverMarked(false, [](const Marked& m) {
                if (m.anyMarked) ReplaceLinksCommand(m.organisations, m.anyMarked);
            });
        default:
            return false;
    }
}

// Groups are added, edited and deleted from the tree; the root is no group.
bool GroupCommand(int event, intptr_t argument) {
    const int32_t group = CurrentGroup();
    switch (event) {
        case kEventInsertRequest:
            if (!AskedBy(kTreeControl, argument)) return false;
            if (NewGroupFromMenu(g_canEditGroups, group, g_orgGrp.lev) != 0) ShowGroupTree();
            return true;
        case kEditRow:
        case static_cast<int>(kTreeControl):
            // Answering false lets the same edit event go on to the organisation commands, which
            // take it when their grid is current.
            if (!OnTree() || group == 0) return false;
            if (EditGroup(g_canEditGroups, group) != 0) ShowGroupTree();
            return true;
        case kEventDeleteRequest:
            if (!AskedBy(kTreeControl, argument)) return false;
            if (DeleteGroup(g_canEditGroups, group) != 0) {
                // The deleted group must no longer count as the one shown when the grid and the
                // tree are built again.
                g_window.groupShown = 0;
                RefreshOrganisations();
                ShowGroupTree();
            }
            return true;
        default:
            return false;
    }
}

}  // namespace

bool RunOrganisationCommand(int event, intptr_t argument) {
    // The organisation commands are tried only when the group commands have declined, so one event
    // never runs both.
    return GroupCommand(event, argument) || OrganisationCommand(event, argument);
}

}  // namespace velta::network
