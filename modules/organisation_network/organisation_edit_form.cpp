/*
 * Runs the modal form that edits one organisation in the shared edit buffer, with its links on
 * further pages. Opening sets up the pages and what may be changed, then Loading resets the change
 * flags and fetches the links; after that each event updates the buffer, the flags or the links.
 * OK validates, obtains a record number for a new organisation, then saves links and dates, and a
 * failed check, insert or link save keeps the form open. The remaining fields are left in the
 * buffer for the caller, told by the returned flags. A link mode shows only two link pages and
 * skips validation and saving of links.
 */
#include "organisation_edit_form.h"

#include <cstdio>
#include <initializer_list>
#include <vector>

#include "account_forms.h"
#include "dictionary_imports.h"
#include "dictionary_list.h"
#include "dictionary_lookups.h"
#include "edit_form_lookups.h"
#include "link_grids.h"
#include "lookups.h"
#include "maintenance_audit.h"
#include "named_query.h"
#include "network_dictionaries.h"
#include "network_tables.h"
#include "opening_date.h"
#include "organisation_checks.h"
#include "organisation_links.h"
#include "organisation_maintenance.h"
#include "statements.h"
#include "table_definition.h"
#include "velta/abi/forms.h"
#include "velta/abi/procs/kavune.h"
#include "velta/abi/procs/maltorn_boxes.h"
#include "velta/boxes.h"
#include "velta/controls.h"
#include "velta/form_frame.h"
#include "velta/forms.h"
#include "velta/module.h"
#include "velta/procs/maltorn_tables.h"
#include "velta/proxies.h"
#include "velta/site.h"
#include "velta/tables.h"
#include "velta/text.h"

namespace velta::network {

namespace {

using obligations::NamedQuery;

constexpr uint32_t Control(uint32_t n) { return 0x6000000 + n; }
constexpr uint32_t Page(uint32_t n) { return 0x2000000 + n; }
constexpr uint32_t kOpeningDate = Control(18);
constexpr uint32_t kClosingDate = Control(11);
constexpr uint32_t kRegionCode = Control(7);
constexpr uint32_t kRegionName = Control(8);
constexpr uint32_t kTreasuryCode = Control(9);
constexpr uint32_t kTreasuryName = Control(10);
constexpr uint32_t kPageControl = 0x1000001;
constexpr int kImportDictionary = 279;
constexpr uint32_t kLastMainControl = 18;
constexpr int kPageSwitched = 7777;
constexpr uint32_t kLinkGrid = 0x9000000;  // + the page's number
constexpr int kLinkEditCommand = 318;
constexpr int kLinkDeleteCommand = 322;
constexpr int kShowCodes = 981;
constexpr int kPrintAudit = 8894;
constexpr int kDocumentChanged = 2;
constexpr int kDocumentWritten = 3;
// Audit actions: the form's OK, a print for a new organisation or an existing one, leaving it.
constexpr int kAuditSaved = 31;
constexpr int kAuditPrintedNew = 29;
constexpr int kAuditPrinted = 28;
constexpr int kAuditLeft = 27;

// One state serves all runs of the form. linkMode and isNew are set before a run and survive
// Loading, editable is worked out on opening, and Loading resets the rest. linksChanged is indexed
// by link kind less one.
struct FormState {
    bool linkMode = false;
    bool isNew = false;
    bool editable = false;
    bool dataChanged = false;
    bool counterpartyChanged = false;
    bool datesChanged = false;
    bool linksChanged[3] = {};
    int linkKind = 0;  // the page's link kind; 0 on the main page
    int document = 0;  // 2 changed, 3 written
};
FormState g_form;

rt::FormFrame<> g_editForm("FIN\\wKshOrgEdt");

OrgRecord& Edit() { return g_kshOrgEdt.org; }

void Enable(std::initializer_list<uint32_t> controls, bool on) {
    for (uint32_t control : controls) XEnableCtl(nullptr, control, on ? 1 : 0);
}

// Other organisations, accepted or pending, that name this one's net code as their superior.
bool IsSuperiorOfOthers() {
    char netCode[TextBytes(6)];
    // A superior is recorded as text, so the number is turned into digits for the comparison: 42
    // becomes "42".
    std::snprintf(netCode, sizeof netCode, "%d", Edit().kpol);
    int32_t count = 0;
    MeroFD codeField = DataField("sKshOrgNetCd", netCode, kTypeText, 6);
    MeroFD orgField = DataField("OrgEdt_Rcd", &Edit().rcd, kTypeInt32);
    MeroFD result = DataField("fCount", &count, kTypeInt32);
    NamedQuery query(sql::kFundManagerOf, {&codeField, &orgField}, {&result});
    // A query that fails counts as no subordinates.
    return query.Run() && query.Next() && count != 0;
}

// The user may change the organisation when it has no group or HOLVEN grants its group any right.
bool MayEdit() { return GroupGrants(Edit().grpRcd, ~0u); }

void SwitchEditMode(bool on) {
    // Controls 6, 12 and 13 keep the state they have. The OK button follows the rest, so an
    // organisation the user may not change cannot be confirmed either.
    for (uint32_t n = 1; n <= kLastMainControl; ++n)
        if (n != 6 && n != 12 && n != 13) XEnableCtl(nullptr, Control(n), on ? 1 : 0);
    XEnableCtl(nullptr, kEventOk, on ? 1 : 0);
}

// The look-ups of region and treasury, the accounts page's handler and the dictionaries the form
// needs filled.
void AttachPages() {
    static rt::Proxy<decl::kavune::s_Bm_SetUserProc2_> s_Bm_SetUserProc2_;
    // The look-ups attached next are given the addresses of the buffer's region and treasury
    // codes, so a choice made there lands directly in the organisation being edited.
    AttachEditFormLookups();
    AttachRegionLookup(kRegionCode, kRegionName, &Edit().rgn);
    AttachTreasuryLookup(kTreasuryCode, kTreasuryName, &Edit().dku);
    s_Bm_SetUserProc2_(&g_editForm, kPageControl, KshOrgSchPageProc, kAccountsPage);
    FillTreasuries();
    FillExecutors();
}

// The treasuries are imported from the main page, the executors from theirs.
void ImportDictionary() {
    static rt::Proxy<decl::kavune::s_Bm_GetActiveID_> s_Bm_GetActiveID_;
    const uint32_t page = s_Bm_GetActiveID_(kPageControl, &g_editForm);
    // The active page picks the dictionary; on the other pages the command does nothing.
    if (page == Page(1)) ImportTreasuries();
    if (page == Page(2)) ImportExecutors();
}

void Opening() {
    AttachPages();
    ShowSite(Edit().cdSte);
    for (uint32_t date : {kOpeningDate, kClosingDate}) {
        XEnableCtl(nullptr, date, 1);
        XShowCtl(nullptr, date, 1);
    }
    // From here on each step overrides the one before: first the general right to edit, then the
    // limits of a closed organisation, and last the lock on codes that others refer to. Another
    // order would open controls again that must stay closed.
    g_form.editable = MayEdit();
    SwitchEditMode(g_form.editable);
    // A closed organisation keeps only its closing date (and the region's name) open.
    if (Edit().dtEnd != 0 && g_form.editable)
        for (uint32_t n = 1; n <= kLastMainControl; ++n)
            XEnableCtl(nullptr, Control(n), Control(n) == kRegionName || Control(n) == kClosingDate ? 1 : 0);
    // The links and accounts need the organisation's record number.
    for (uint32_t n = 2; n <= 5; ++n) XEnableCtl(nullptr, Page(n), Edit().rcd != 0 || g_form.linkMode ? 1 : 0);
    // Link mode hides pages 1, 2 and 5 and leaves 3 and 4, so page 3 has to be selected below in
    // place of the hidden main page.
    for (uint32_t n : {1u, 2u, 5u}) XShowCtl(nullptr, Page(n), g_form.linkMode ? 0 : 1);
    if (g_form.linkMode) {
        static rt::Proxy<decl::kavune::s_Bm_Select_> s_Bm_Select_;
        s_Bm_Select_(nullptr, kOrgEditBookmarks, Page(3));
    }
    // Subordinates name this organisation by its net code, and changing it would leave them
    // pointing at a superior that no longer has it. Controls 1 and 2 are therefore locked while
    // such organisations exist.
    if (Edit().rcd != 0 && IsSuperiorOfOthers()) Enable({Control(1), Control(2)}, false);
}

void Loading() {
    // Clears what a previous run left in the shared state; otherwise its changes would be reported
    // and saved for this organisation.
    g_form.dataChanged = g_form.counterpartyChanged = g_form.datesChanged = false;
    for (bool& changed : g_form.linksChanged) changed = false;
    g_form.linkKind = 0;
    g_form.document = 0;
    // Link mode begins with no links and collects new ones, while a normal run begins with those
    // of the organisation's record.
    if (g_form.linkMode)
        ClearWorkstationLinks();
    else
        LoadLinks(Edit().rcd);
}

// A new value in a control of the main page.
void ValueChanged(uint32_t control) {
    // The change is sorted by how it is saved later: dates by their own statement on OK, controls
    // 14 and 15 as counterparty data, and everything else as the organisation's data.
    if (control == kOpeningDate || control == kClosingDate)
        g_form.datesChanged = true;
    else if (control == Control(14) || control == Control(15))
        g_form.counterpartyChanged = true;
    else
        g_form.dataChanged = true;
    // Has to run before the site is looked up, because it can fill in an empty EDRPOU, and the
    // look-up below goes by that value.
    if (control == kOpeningDate) OpeningDateChanged();
    if (control == Control(2) || control == kOpeningDate) {
        const int32_t site = KshGetSiteByEdrpou(Edit().edrpou);
        // An EDRPOU that belongs to no site falls back to the current site. The KVK is then
        // replaced by that site's, so a KVK entered earlier is lost when the EDRPOU or the opening
        // date changes.
        Edit().cdSte = site != 0 ? site : rt::XSite();
        rt::XStrCopy(Edit().kvk, KshGetSiteKvk(Edit().cdSte).c_str(), 10);
        ShowSite(Edit().cdSte);
    }
    g_form.document = kDocumentChanged;
    // The reminder is only a message: the change has been taken already, and the missing date is
    // refused on OK. The opening date's own control is left out, as it has its own handling above.
    if (control != kOpeningDate && Edit().dtBeg == 0 && rt::g_meroWindow != nullptr)
        rt::g_meroWindow->ShowCtlError(nullptr, kOpeningDate, "Укажите дату открытия");
}

LinkKind CurrentKind() { return static_cast<LinkKind>(g_form.linkKind); }

// Pages 2 to 4 hold the links of kinds 1 to 3; their grid is read anew and may be changed as the
// main page may.
void SwitchPage(uint32_t page) {
    // Page 3 gives kind 2, for example, while pages 1 and 5 give 0, which the event handler takes
    // to mean that no link grid is active.
    g_form.linkKind = page >= Page(2) && page <= Page(4) ? static_cast<int>(page - Page(1)) : 0;
    if (g_form.linkKind == 0) return;
    // The KDB grid names its codes from the dictionary, which follows the sources of financing.
    if (CurrentKind() == kKdbLinks) RefreshKdbCodes();
    RefreshLinkGrid(CurrentKind());
    // The grid's number ends in its page's number, one more than the kind: kind 1 on page 2 has
    // the grid 0x9000002.
    XEnableCtl(nullptr, kLinkGrid + static_cast<uint32_t>(g_form.linkKind) + 1, g_form.editable ? 1 : 0);
}

void LinkMenuStates() {
    static rt::Proxy<decl::kavune::s_Mnu_ItemFlag_> s_Mnu_ItemFlag_;
    // Deleting is offered only when the grid has rows; the edit command is disabled on the link
    // pages altogether.
    s_Mnu_ItemFlag_(0, kLinkDeleteCommand, decl::kavune::kMenuDisabled, LinkGridHasRows(CurrentKind()) ? 0 : 1);
    s_Mnu_ItemFlag_(0, kLinkEditCommand, decl::kavune::kMenuDisabled, 1);
}

// The marked links of the current page's kind, else its current one, deleted after the question.
void DeleteChosenLinks() {
    bool anyMarked = false;
    // The call also reports whether the rows come from marks, which decides the wording of the
    // question. An empty choice ends here without asking.
    const std::vector<int32_t> rows = ChosenLinkRows(CurrentKind(), anyMarked);
    if (rows.empty() || rt::XQueryBoxStr("Удаление", "%s", 0, 0,
                                         anyMarked ? "Удалить выделенные записи?" : "Удалить текущую запись?") !=
                            decl::maltorn::kAnswerYes)
        return;
    DeleteLinks(Edit().rcd, CurrentKind(), rows);
    // The marks name rows that have just been deleted, so they are dropped before the grid is read
    // again.
    ClearLinkMarks(CurrentKind());
    RefreshLinkGrid(CurrentKind());
    // The kind must be 1 to 3 here, which the event handler ensures by calling this only with a
    // link page active.
    g_form.linksChanged[g_form.linkKind - 1] = true;
}

// OK: the check, a record number for a new organisation, its links and dates; answers 1 to keep
// the form open.
int Accept() {
    // In link mode no organisation is being edited, so there is nothing to validate, insert or
    // save links for.
    if (!g_form.linkMode) {
        if (ValidateOrganisation() != 0) return 1;
        if (Edit().rcd == 0) {
            // The record is inserted blank, just to obtain its number, and the entered values stay
            // in the edit buffer. The links need that number. If saving them fails, the next OK
            // finds it set and inserts no second record.
            g_kshOrg = {};
            Edit().rcd = maltorn::s_InsertRecordPrm_(&g_kshOrgTable, __FILE_NAME__, __LINE__);
            if (Edit().rcd == 0) return 1;
        }
        if (!SaveLinks(Edit().rcd, g_form.linksChanged)) return 1;
    }
    if (g_form.datesChanged && Edit().rcd != 0) {
        NamedQuery dates(sql::kUpdateOrgDates, {}, {});
        // The whole field list of the edit table is offered as parameters, so the statement can
        // name those it needs.
        for (MeroFD* const* field = g_kshOrgEdtTable.fields; *field != nullptr; ++field) dates.Params().Add(*field);
        dates.Run();
    }
    // An audit entry is written only for a change not yet recorded, and the state then moves from
    // 2 to 3 so that the leaving entry is not written as well.
    if (g_form.document == kDocumentChanged) {
        WriteOrganisationAudit(kAuditSaved, kNetworkAuditType, Edit());
        g_form.document = kDocumentWritten;
    }
    rt::XEndForm(kEventOk);
    return 0;
}

int KshOrgEdtProc(int event, intptr_t argument) {
    const auto control = static_cast<uint32_t>(argument);
    // On a link page the grid is offered the event first. What it takes goes no further, so the
    // form's own handling below does not act on it a second time.
    if (g_form.linkKind != 0 && OfferToLinkGrid(CurrentKind(), event, argument)) return 1;
    switch (event) {
        case kEventOpened:
            Opening();
            Loading();
            // The form cannot work without its link grids, so it ends at once with a code that is
            // not OK and the caller stores nothing.
            if (!InitLinkGrids()) rt::XEndForm(1);
            return 0;
        case kEventMenuStates:
            if (g_form.linkKind != 0) LinkMenuStates();
            return 0;
        case kEventFieldChanged:
            // Field changes on the link pages say nothing about the organisation's own data and
            // must not set its flags.
            if (g_form.linkKind == 0) ValueChanged(control);
            return 0;
        case kPageSwitched:
            SwitchPage(Page(control));
            return 0;
        case kEventInsertRequest:
            // The grid is refreshed and the kind flagged as changed only when the dictionary list
            // reports success. OK passes these flags on when it saves the links.
            if (g_form.linkKind != 0 && RunDictionaryList(CurrentKind())) {
                RefreshLinkGrid(CurrentKind());
                g_form.linksChanged[g_form.linkKind - 1] = true;
            }
            return 0;
        case kImportDictionary:
            ImportDictionary();
            return 0;
        case kEventDeleteRequest:
            if (g_form.linkKind != 0 && g_form.editable) DeleteChosenLinks();
            return 0;
        case kShowCodes:
            // Opens the two codes and the superior's control even where opening the form had
            // locked them.
            for (uint32_t n : {1u, 2u, 6u}) {
                XEnableCtl(nullptr, Control(n), 1);
                XShowCtl(nullptr, Control(n), 1);
            }
            return 0;
        case kPrintAudit:
            WriteOrganisationAudit(g_form.isNew ? kAuditPrintedNew : kAuditPrinted, kNetworkAuditType, Edit());
            return 0;
        case kEventCloseRequest:
            // Leaving is recorded only for an existing organisation with changes that were never
            // confirmed; after OK the state is 3 and this is skipped.
            if (!g_form.isNew && g_form.document == kDocumentChanged) WriteOrganisationAudit(kAuditLeft, 0, Edit());
            return 0;
        case kEventOk:
            return Accept();
        case kEventEsc:
        case kEventCancel:
            rt::XEndForm(event);
            return 0;
        case kEventClosing:
            TermLinkGrids();
            CloseAccountsPage();
            // In link mode the collected links are kept, so that they are still there for the
            // caller once the form has closed.
            if (!g_form.linkMode) ClearWorkstationLinks();
            return 0;
        default:
            // The window system names the page the user switched to by its control.
            if (static_cast<uint32_t>(event) >= Page(1) && static_cast<uint32_t>(event) <= Page(5))
                SwitchPage(static_cast<uint32_t>(event));
            return 0;
    }
}

}  // namespace

// Call this before running the form. The mode stays on for later runs until it is switched off, as
// nothing in a run resets it.
void SetLinkMode(bool on) { g_form.linkMode = on; }

EditOutcome RunOrganisationEditForm(bool isNew) {
    g_form.isNew = isNew;
    const CFormCallback callback(&KshOrgEdtProc);
    // The state outlives the form, so the change flags can still be read after it has closed. They
    // are returned even when the form was cancelled, and callers must look at ok first.
    const bool ok = rt::XRunForm(&g_editForm, &callback, &rt::g_meroModule) == kEventOk;
    return {ok, g_form.dataChanged, g_form.counterpartyChanged};
}

}  // namespace velta::network
