// TestMolvexRoutines: Molvex's internal routines with a module state of their own, callable by name.
#include <algorithm>
#include <string>

#include "account_forms.h"
#include "accounts.h"
#include "dictionaries.h"
#include "dictionary_imports.h"
#include "dictionary_list.h"
#include "dictionary_lookups.h"
#include "distribution_bank.h"
#include "distribution_bank_form.h"
#include "distribution_exchange.h"
#include "distribution_header.h"
#include "distribution_history.h"
#include "distribution_import.h"
#include "distribution_limits.h"
#include "distribution_page.h"
#include "distribution_posting.h"
#include "distribution_posting_rows.h"
#include "distribution_rows.h"
#include "distribution_rows_cards.h"
#include "distribution_rows_form.h"
#include "distribution_rows_grid.h"
#include "distribution_store.h"
#include "estimate_tables.h"
#include "executor_editor.h"
#include "export_form.h"
#include "group_maintenance.h"
#include "lookups.h"
#include "network_dictionaries.h"
#include "network_grids.h"
#include "network_tables.h"
#include "obligation_tables.h"
#include "organisation_checks.h"
#include "organisation_edit_form.h"
#include "organisation_links.h"
#include "organisation_maintenance.h"
#include "organisation_page.h"
#include "renumbering.h"
#include "routines_exports.h"
#include "velta/abi/forms.h"
#include "velta/abi/procs/kavune.h"
#include "velta/dates.h"
#include "velta/forms.h"
#include "velta/module.h"
#include "velta/outline_key.h"
#include "velta/proxies.h"
#include "velta/tables.h"
#include "velta/text.h"
#include "velta/values.h"
#include "window_values.h"

// Lets tests call Molvex's network and distribution routines by name, without going through the
// program's own screens. Many of these routines take their input from shared globals such as
// g_kshOrgEdt, g_orgSch, g_distr and g_window, so a typical wrapper fills the buffer, makes the
// call and copies out what the test wants to see. The globals outlive the call: a wrapper that
// doesn't set one works with what an earlier call left there. Wrappers that need a running form
// start it and do their work from its event procedure. The module frame at the end hands the
// export list and the tables to the runtime.
VELTA_MODULE_RECORD("TestMolvexRoutines", "TEST MOLVEX ROUTINES", "TST", Direct)

namespace {

namespace test_molvex_routines = velta::decl::test_molvex_routines;
namespace nw = velta::network;

// The search key travels in g_distr, with the fields not set here zeroed. The result comes back
// twice: as the returned flag and as the record number that the routine leaves in kshRcd.
uint8_t FindDistrEstimate(int16_t year, int8_t fund, int8_t budget, int32_t* estimate) {
    nw::g_distr = {};
    // The caller chooses just the year; the day is fixed, so 2026 searches as of 15 June 2026.
    nw::g_distr.dt = velta::rt::XDateMake(15, 6, year);
    nw::g_distr.fond = fund;
    nw::g_distr.bjt = budget;
    // Set to -1 beforehand, so a caller can tell a field the routine left alone from a zero it
    // stored.
    nw::g_distr.kshRcd = -1;
    const uint8_t found = nw::KshFindDistrEstimate();
    *estimate = nw::g_distr.kshRcd;
    return found;
}

// Tries to create a table that is expected to be open already, then asks separately whether it is
// still open, so the refusal and its effect on the table can be checked apart.
int CreateOpenTable(int* stillOpen) {
    const int answer = velta::rt::XCreate(&velta::estimates::g_tervaneTable, 0);
    *stillOpen = velta::rt::XIsOpen(&velta::estimates::g_tervaneTable);
    return answer;
}

// found is dereferenced to bind the routine's reference, so it must point to a real CodeName even
// when the code may not exist.
bool RegionByCode(char* typed, nw::CodeName* found) { return nw::RegionByCode(typed, *found); }
bool TreasuryByRecord(int32_t record, nw::CodeName* found) { return nw::TreasuryByRecord(record, *found); }

// The routine takes no arguments and works from g_kshOrgEdt. Clearing the buffer first keeps
// fields of an organisation edited earlier out of the renumbering.
void RenumberNetCode(int32_t organisation, int32_t newCode) {
    nw::g_kshOrgEdt = {};
    nw::g_kshOrgEdt.org.rcd = organisation;
    nw::g_kshOrgEdt.org.kpol = newCode;
    nw::RenumberNetCode();
}

// The account goes in through g_orgSch, because the routine itself is passed just the
// organisation.
uint32_t CheckAccount(int32_t organisation, const nw::OrgSchRecord* account) {
    nw::g_orgSch = *account;
    return nw::CheckAccount(organisation);
}
// The caller's record is const and is not refreshed: whatever the save changes in g_orgSch stays
// in that buffer.
int SaveAccount(bool isNew, int32_t organisation, const nw::OrgSchRecord* account) {
    nw::g_orgSch = *account;
    return nw::SaveAccount(isNew, organisation);
}

// Checks the typed code and saves in one call, both working on g_kshKvv. The answer is the record
// number found in the buffer after the save, so a new executor's number can be read from it.
int32_t AcceptExecutor(const char* typed, bool isNew, int32_t codeInForce, const nw::KvvRecord* executor) {
    nw::g_kshKvv = *executor;
    // The save runs only after the code is accepted. A refused code and a save that answers 0 both
    // come out as 0, so the caller can't tell them apart by the answer.
    if (!nw::AcceptExecutorCode(typed, isNew, codeInForce) || nw::SaveExecutor(isNew) == 0) return 0;
    return nw::g_kshKvv.rcd;
}

// Turns an array and its length into the collection the group routines take. The range is half
// open, so a count of 0 gives an empty collection.
nw::Organisations Marked(const int32_t* organisations, uint32_t count) {
    return {organisations, organisations + count};
}
// The record is put into g_kshOrgEdt whole, so the caller has to fill every field the pending row
// should carry, not just the changed ones.
int WritePending(const nw::OrgEdtRecord* edited, int8_t operation) {
    nw::g_kshOrgEdt = *edited;
    return nw::WritePendingRow(operation);
}
// The two flags come from the caller and are not worked out by comparing records here, so a test
// can ask for each of the four combinations with the same data.
int StoreEdited(const nw::OrgEdtRecord* edited, bool dataChanged, bool counterpartyChanged) {
    nw::g_kshOrgEdt = *edited;
    return nw::StoreEditedOrganisation(dataChanged, counterpartyChanged);
}
int CloseOrganisation(const nw::OrgEdtRecord* shown) {
    nw::g_kshOrgEdt = *shown;
    return nw::CloseOrganisation();
}
// anyMarked is passed beside the list and not derived from its length, so an empty list can be
// tried with the flag set as well as cleared.
int AcceptChanges(const int32_t* organisations, uint32_t count, bool anyMarked) {
    return nw::AcceptChanges(Marked(organisations, count), anyMarked);
}
int CancelChanges(const int32_t* organisations, uint32_t count, bool anyMarked) {
    return nw::CancelChanges(Marked(organisations, count), anyMarked);
}
void ChangeDates(const int32_t* organisations, uint32_t count, uint16_t opening, uint16_t closing) {
    nw::ChangeDates(Marked(organisations, count), opening, closing);
}
int RemoveMarked(const int32_t* organisations, uint32_t count) {
    return nw::RemoveMarked(Marked(organisations, count));
}
int ChangeDatesCommand(const int32_t* organisations, uint32_t count) {
    return nw::ChangeDatesCommand(Marked(organisations, count));
}
int MoveOrganisations(const int32_t* organisations, uint32_t count, int32_t current, int32_t target) {
    return nw::MoveOrganisations(Marked(organisations, count), current, target);
}
int AddLinks(const int32_t* organisations, uint32_t count, bool anyMarked) {
    return nw::AddLinks(Marked(organisations, count), anyMarked);
}
// 1102 over the marked organisations: the free ones' links replaced; answers how many were written.
int ReplaceLinks(const int32_t* organisations, uint32_t count) {
    // The conflicts are listed first, from the marked organisations, and that result goes straight
    // into the replacement. No choice is made between the two steps.
    return nw::ReplaceLinks(nw::ListLinkConflicts(Marked(organisations, count)), true);
}
int ValidateOrganisation(const nw::OrgEdtRecord* edited) {
    nw::g_kshOrgEdt = *edited;
    return nw::ValidateOrganisation();
}
// The buffer is copied out even when the answer is false, so the caller must look at the answer
// before using the prepared record.
bool PrepareNew(int32_t group, nw::OrgEdtRecord* prepared) {
    const bool ready = nw::PrepareNewOrganisation(group);
    *prepared = nw::g_kshOrgEdt;
    return ready;
}

// edited is both input and output. It is overwritten with the buffer whatever way the form ends,
// so after an answer of 0 it holds what the form left, not necessarily what the caller passed.
int RunEditForm(nw::OrgEdtRecord* edited, bool isNew) {
    nw::g_kshOrgEdt = *edited;
    const int ok = nw::RunOrganisationEditForm(isNew).ok ? 1 : 0;
    *edited = nw::g_kshOrgEdt;
    return ok;
}
// kind must be the number of a LinkKind value, since the cast takes it as it is. The rows are
// copied from a half-open range, as in Marked.
int DeleteLinks(int32_t organisation, int8_t kind, const int32_t* rows, uint32_t count) {
    return nw::DeleteLinks(organisation, static_cast<nw::LinkKind>(kind), {rows, rows + count});
}
bool SaveLinks(int32_t organisation) {
    // All three flags are set, so a partial save can't be asked for through this export.
    const bool all[3] = {true, true, true};
    return nw::SaveLinks(organisation, all);
}
int AddLinksCommand(const int32_t* organisations, uint32_t count, bool anyMarked) {
    return nw::AddLinksCommand(Marked(organisations, count), anyMarked);
}
// Unlike MoveOrganisations it passes no target, so choosing one is left to the command.
int MoveCommand(const int32_t* organisations, uint32_t count, int32_t current) {
    return nw::MoveOrganisationsCommand(Marked(organisations, count), current);
}

// Sends the page procedure the row style event as the grid would for one row. The procedure reads
// the row from g_orgRow, so the row has to be in place before the event.
void OrgRowStyle(const nw::OrgGridRow* row) {
    nw::g_orgRow = *row;
    nw::KshOrgPageProc(velta::kEventRowStyle, nw::kOrganisationGrid);
}

// The mode must be set before the event, because the procedure receives nothing but the event and
// a zero.
void ExportFormOpens(uint8_t mode) {
    nw::g_exportMode = mode;
    nw::KshChanHisProc(velta::kEventBind, 0);
}

// Stands the organisation grid on a given row, runs the refresh that should keep a place, and
// answers the record the grid stands on afterwards, or 0 when it stands on none.
int32_t RefreshGridKeep(int32_t row, int32_t document) {
    nw::InitGrid(nw::kOrganisations);
    nw::RefreshGrid(nw::kOrganisations);
    velta::TableDescr* rows = nw::Grid(nw::kOrganisations).dataSet;
    velta::rt::XTop(rows);
    // XTop leaves the set before its first row, so row 1 takes one XNext and row 3 takes three.
    // With row 0 the loop doesn't run and the grid stands on no row.
    for (int32_t n = 0; n < row; ++n) velta::rt::XNext(rows);
    nw::KshRefreshGridKeep(&nw::Grid(nw::kOrganisations), document);
    // Read before TermGrid, while the grid is still open. g_orgRow may hold an old record when the
    // grid has no row, hence the check and the 0.
    const int32_t standing = nw::GridHasRow(nw::kOrganisations) ? nw::g_orgRow.rcd : 0;
    nw::TermGrid(nw::kOrganisations);
    return standing;
}

// Stands the open grid on its row (0 none), fills the station's list with the flag, and answers the
// record the grid stands on afterwards.
int32_t FillOrgList(int32_t row, uint8_t onlyClear) {
    // The grid is opened here and closed again below, so each call starts from a newly opened grid
    // and does not depend on the row an earlier call stood on.
    nw::InitGrid(nw::kOrganisations);
    velta::TableDescr* rows = nw::Grid(nw::kOrganisations).dataSet;
    velta::rt::XTop(rows);
    for (int32_t n = 0; n < row; ++n) velta::rt::XNext(rows);
    // The fill takes no row argument, so the position reached by the steps above is how the test
    // chooses the row.
    nw::FillKshTmpS(onlyClear);
    const int32_t standing = nw::GridHasRow(nw::kOrganisations) ? nw::g_orgRow.rcd : 0;
    nw::TermGrid(nw::kOrganisations);
    return standing;
}

// Ties a form resource to this module's g_meroModule. It adds no behaviour to the base, so what
// happens in the form comes from the callback given to XRunForm.
class TestForm final : public velta::MeroBFrame {
public:
    explicit TestForm(const char* resource) : velta::MeroBFrame(resource, &velta::rt::g_meroModule) {}
};

// Carries one lookup's arguments into the form procedure and its answer back, because the
// procedure receives just an event and a number. record and shown point to the caller's own
// variables, which must live until the form has ended.
struct LookupCall {
    bool treasury;
    int message;
    const char* typed;
    int32_t* record;
    nw::CodeName* shown;
    int answer;
};
// Holds one call at a time. Lookup overwrites it before each run, so lookups can't be nested.
LookupCall g_lookup;

// Copies a control's text out of the current window; a control that isn't found gives an empty
// string. size counts bytes and must be at least 1, while XStrCopy's limit counts characters. One
// byte is kept back before dividing: if a character took 4 bytes, a 41-byte buffer would get at
// most 10 characters.
void ReadControl(uint32_t control, char* text, size_t size) {
    velta::MeroFD* field = velta::rt::g_meroWindow->ControlFD(nullptr, control);
    velta::rt::XStrCopy(text, field != nullptr ? static_cast<const char*>(field->storage) : "",
                        (size - 1) / velta::kBytesPerChar);
}

// Does the whole lookup inside the opening event, when the controls exist, and then ends the form.
// Other events are answered with 0.
int LookupFormProc(int event, intptr_t) {
    constexpr uint32_t kCode = 0x6000001;
    constexpr uint32_t kName = 0x6000002;
    if (event != velta::kEventOpened) return 0;
    LookupCall& call = g_lookup;
    if (call.treasury) {
        nw::AttachTreasuryLookup(kCode, kName, call.record);
    } else {
        nw::AttachRegionLookup(kCode, kName, call.record);
    }
    // The text goes in after the lookup is attached and before the message is sent, so the
    // procedure finds the control in the state a user's typing would leave.
    velta::rt::XSetFldText(velta::rt::g_meroWindow->ControlFD(nullptr, kCode), call.typed);
    // The block points to the same record variable that was given to the attach, so both see one
    // chosen record.
    nw::LookupBlock block{call.record};
    call.answer = call.treasury ? nw::TreasuryLookupProc(call.message, kCode, kName, &block)
                                : nw::RegionLookupProc(call.message, kCode, kName, &block);
    // The texts must be read before the form is ended, as ReadControl works on the window that is
    // current now.
    ReadControl(kCode, call.shown->code, sizeof call.shown->code);
    ReadControl(kName, call.shown->name, sizeof call.shown->name);
    // Ends the form from within its own opening, so XRunForm returns to Lookup without waiting for
    // a user.
    velta::rt::XEndForm(velta::kEventCancel);
    return 0;
}

// Runs one region or treasury lookup in a small form and returns the procedure's answer, with the
// texts left in the two controls copied into shown.
int Lookup(bool treasury, int message, const char* typed, int32_t* record, nw::CodeName* shown) {
    // Built on the first call and used again by later ones.
    static TestForm form("TST\\wBasis");
    // The answer starts at -1, which is what the caller gets if the form never reaches its opening
    // event.
    g_lookup = {treasury, message, typed, record, shown, -1};
    const velta::CFormCallback callback(&LookupFormProc);
    velta::rt::XRunForm(&form, &callback, &velta::rt::g_meroModule);
    return g_lookup.answer;
}

bool DictionaryList(int8_t kind) { return nw::RunDictionaryList(static_cast<nw::LinkKind>(kind)); }

// Kept at namespace scope because two functions need the same object: AccountsPage runs it and
// AccountsOnlyProc attaches the page procedure to it.
TestForm g_organisationForm("FIN\\wKshOrgEdt");

// Stands in for the organisation form's full procedure and serves the accounts page alone: it
// attaches the page on opening, closes it on closing and cancels the form on Esc.
int AccountsOnlyProc(int event, intptr_t) {
    static velta::rt::Proxy<velta::decl::kavune::s_Bm_SetUserProc2_> s_Bm_SetUserProc2_;
    if (event == velta::kEventOpened)
        s_Bm_SetUserProc2_(&g_organisationForm, 0x1000001, nw::KshOrgSchPageProc, nw::kAccountsPage);
    // Pairs with the attach on opening, so the page is closed however the form comes to its end.
    if (event == velta::kEventClosing) nw::CloseAccountsPage();
    if (event == velta::kEventEsc) velta::rt::XEndForm(velta::kEventCancel);
    return 0;
}

// Opens the organisation form with just the record number and the edrpou filled in; the rest of
// g_kshOrgEdt is zero, so the page can't pick up details of an organisation edited before.
void AccountsPage(int32_t organisation, const char* edrpou) {
    nw::g_kshOrgEdt = {};
    nw::g_kshOrgEdt.org.rcd = organisation;
    // The limit counts characters, as in ReadControl, so at most 10 are copied and a longer text
    // is cut.
    velta::rt::XStrCopy(nw::g_kshOrgEdt.org.edrpou, edrpou, 10);
    const velta::CFormCallback callback(&AccountsOnlyProc);
    velta::rt::XRunForm(&g_organisationForm, &callback, &velta::rt::g_meroModule);
}

// The tables the routines read and write, so the statements find them.
void UseNetCode(int32_t netCode) { nw::g_window.myNetCode = netCode; }

// Saves through g_distr and answers the record number standing there afterwards. The mode has to
// be set before the save, which takes no arguments.
int32_t SaveDistr(bool isNew, const nw::DistrRecord* header, int32_t netCode) {
    UseNetCode(netCode);
    nw::g_distr = *header;
    nw::g_distrMode = isNew ? nw::DistrMode::kNew : nw::DistrMode::kEdit;
    nw::KshDistrSave();
    return nw::g_distr.rcd;
}
// The page shows the header's month.
bool OpenDistributionRows(const nw::DistrRecord* shown) {
    // Takes the header's date as it stands, without moving it to the first of the month, and keeps
    // it for later calls.
    nw::g_window.periodFirst = shown->dt;
    return nw::OpenDistributionRows(*shown);
}
int32_t FindDistrByNumber(int32_t number, uint16_t date, int32_t netCode) {
    UseNetCode(netCode);
    return nw::KshDistrFindByNumber(number, date);
}
uint8_t TestDupDistr(const nw::DistrRecord* header) {
    nw::g_distr = *header;
    return nw::TestDupNumberKSHDISTR();
}
// Everything in the header but its record number is zero, so the answer can't rest on other header
// fields passed by the test.
int DistrPaid(int32_t distribution) {
    nw::g_distr = {};
    nw::g_distr.rcd = distribution;
    return nw::DistrPaid();
}
// header is both input and output. It is copied back whatever the form answers, so compare it with
// the original after a cancelled form.
int RunDistrHeader(bool isNew, nw::DistrRecord* header, int32_t netCode) {
    UseNetCode(netCode);
    nw::g_distr = *header;
    nw::g_distrMode = isNew ? nw::DistrMode::kNew : nw::DistrMode::kEdit;
    const int answer = nw::RunDistrHeaderForm(isNew);
    *header = nw::g_distr;
    return answer;
}

// The header read into the buffer as the row grid holds it.
void UseDistribution(int32_t distribution, int32_t netCode) {
    // The net code is put in place before the header is loaded, so the load already runs under it.
    UseNetCode(netCode);
    nw::LoadDistribution(distribution);
}
// The filter goes in and comes back through g_distrFilter, so the caller sees what the posting did
// to it. The header must be loaded first, since the routine is given just the all flag.
int PostDistrRows(int32_t distribution, int32_t netCode, nw::DistrRowFilter* filter, int all) {
    UseDistribution(distribution, netCode);
    nw::g_distrFilter = *filter;
    const int answer = nw::KshDistrPostRows(all);
    *filter = nw::g_distrFilter;
    return answer;
}
// The same path as PostDistrRows with the opposite routine, so one filter can be passed through
// both.
int UnpostDistrRows(int32_t distribution, int32_t netCode, nw::DistrRowFilter* filter, int all) {
    UseDistribution(distribution, netCode);
    nw::g_distrFilter = *filter;
    const int answer = nw::KshDistrUnpostRows(all);
    *filter = nw::g_distrFilter;
    return answer;
}
int PostDistrRow(int32_t distribution, int64_t savedRow, int32_t organisation, int64_t typed, int mode,
                 int64_t* posted) {
    // Passes the current net code back in, which leaves it unchanged: this export has no net code
    // argument and relies on an earlier call having set it.
    UseDistribution(distribution, nw::g_window.myNetCode);
    velta::estimates::g_kshTmpD = {};
    velta::estimates::g_kshTmpD.parRcd = savedRow;
    velta::estimates::g_kshTmpD.orgRcd = organisation;
    // The typed amount is placed in the year sum of the working row, with the row's other sums
    // left at zero.
    velta::estimates::g_kshTmpD.sums.year = typed;
    const int answer = nw::KshDistrPostRow(mode);
    *posted = nw::g_distrPosting.sumRsp;
    return answer;
}
int EnvLinkCount() { return velta::rt::EnvLinkCount(); }
// Loads the header without touching the net code, so the one set by an earlier call stays in
// force.
int MakeStatements(int32_t distribution, int16_t paying, int16_t receiving, const char* account, uint16_t date,
                   const char* number) {
    nw::LoadDistribution(distribution);
    return nw::KshDistrMakeStatements(distribution, {paying, receiving, account, date, number});
}

// Station and site stay in g_window after the call, so a later wrapper that doesn't set them works
// with these values.
int64_t DistrMonthRest(const nw::DistrRowValues* row, const nw::DistrRecord* header, bool networkDetail,
                       int32_t station, int32_t site) {
    nw::g_distr = *header;
    nw::g_window.station = station;
    nw::g_window.site = site;
    return nw::KshDistrCalcMonthRest(*row, networkDetail);
}
bool DistrCheckLimits(const nw::DistrRowValues* row, int64_t monthRest) {
    return nw::KshDistrCheckLimits(*row, monthRest);
}

// Gives the row routines a fixed setting: a header with just a number and the date 15 March 2026,
// station 1 and net code 12345. The header is not read from its table, so the test's rows have to
// fit these values.
void UseRowsOf(int32_t header) {
    nw::g_distr = {};
    nw::g_distr.rcd = header;
    nw::g_distr.dt = velta::rt::XDateMake(15, 3, 2026);
    nw::g_window.station = 1;
    nw::g_window.myNetCode = 12345;
}
void DistrWriteRow(int32_t header, const nw::DistrWorkingRow* row) {
    UseRowsOf(header);
    nw::KshDistrDetWriteRow(*row);
}
bool DistrEditRefused(int32_t header, const nw::DistrWorkingRow* row) {
    UseRowsOf(header);
    return nw::KshDistrDetEditRefused(*row);
}
// The span covers the caller's own array and its rows are not const, so what the method works out
// is written back into them.
int DistrApplyMethod(int32_t header, int method, int64_t percent, nw::DistrMethodRow* rows, uint32_t count) {
    UseRowsOf(header);
    return nw::KshDistrDetApplyMethod(method, percent, std::span(rows, count));
}
int64_t DistrTotal(int32_t header) {
    UseRowsOf(header);
    return nw::KshDistrDetTotal();
}
bool DistrSave(int32_t header) {
    UseRowsOf(header);
    return nw::KshDistrDetSave();
}
// Adds up just the rows passed in, without UseRowsOf. totals must have room for every sum the
// routine returns, as no length is checked.
void DistrTotals(const nw::DistrFooterRow* rows, uint32_t count, int64_t* totals) {
    const auto sums = nw::KshDistrDetTotals(std::span(rows, count));
    std::copy(sums.begin(), sums.end(), totals);
}
void DistrSubCodeSums(int32_t header) {
    UseRowsOf(header);
    nw::KshDistrDetSubCodeSums();
}
int DistrCards(int32_t header, const nw::DistrWorkingRow* row, const char* column, int16_t cardFile) {
    UseRowsOf(header);
    return nw::KshDistrDetCards(*row, column, cardFile);
}
// Sets the row and the grid's state, then sends the style event. The header number is fixed at 10.
// Fields of g_kshTmpD other than these three keep what they held.
void DistrRowStyle(int32_t rcd, int64_t parRcd, int8_t autoMark, int32_t mode) {
    UseRowsOf(10);
    velta::estimates::g_kshTmpD.rcd = rcd;
    velta::estimates::g_kshTmpD.parRcd = parRcd;
    velta::estimates::g_kshTmpD.autoMark = autoMark;
    nw::g_distrGrid.entryState = mode;
    nw::KshDistrDetProc(velta::kEventRowStyle, nw::kDistrRowsGrid);
}
int DistrRunRows(int32_t header, int32_t estimate, int64_t* totals) {
    UseRowsOf(header);
    // Must follow UseRowsOf, which clears g_distr and would wipe the estimate.
    nw::g_distr.kshRcd = estimate;
    const int code = nw::RunDistrRows();
    std::copy(nw::g_distrGrid.totals.begin(), nw::g_distrGrid.totals.end(), totals);
    return code;
}
bool DistrAccountFolder(const char* chosen, const char* account, char* folder, uint32_t size) {
    std::string made;
    const bool answer = nw::KshDistrAccountFolder(chosen, account, made);
    // size counts bytes at 4 to a character, with one character kept for the terminator: 1040
    // bytes give 1040 / 4 - 1 = 259 characters. size must be at least 4, or the unsigned
    // subtraction wraps round. folder is written whatever the answer.
    velta::rt::XStrCopy(folder, made.c_str(), size / 4 - 1);
    return answer;
}
bool DistrImportRecords(const nw::VddImportRecord* records, uint32_t count, int32_t netCode) {
    UseNetCode(netCode);
    return nw::KshDistrImportRecords(std::span(records, count));
}

// Takes no records, unlike DistrImportRecords, so this path also covers how the routine obtains
// them.
int DistrImportVdd(int32_t netCode) {
    UseNetCode(netCode);
    return nw::KshDistrImportVdd();
}

// The runtime receives these as the module's lifetime tables. CreateOpenTable depends on
// g_tervaneTable being among them, as it needs that table open before it is called.
velta::TableDescr* const g_tables[] = {&velta::estimates::g_tervaneTable,
                                       &velta::estimates::g_kshDetTable,
                                       &velta::estimates::g_kshChangesTable,
                                       &velta::estimates::g_kshChngDetTable,
                                       &nw::g_kshOrgTable,
                                       &nw::g_kshOrgEdtTable,
                                       &nw::g_kshOrgKvvTable,
                                       &nw::g_kshOrgKvvEdtTable,
                                       &nw::g_kshOrgKpkTable,
                                       &nw::g_kshOrgKpkEdtTable,
                                       &nw::g_kshOrgKdbTable,
                                       &nw::g_kshHistoryTable,
                                       &nw::g_kshOrgGrpTable,
                                       &nw::g_kshTmpSTable,
                                       &nw::g_kshKdbTable,
                                       &nw::g_kshOrgSchTable,
                                       &nw::g_kshKvvTable,
                                       &nw::g_kshDistrTable,
                                       &nw::g_kshDstrDetTable,
                                       &nw::g_kshDkuTable,
                                       &nw::g_kshDkuHistTable,
                                       &nw::g_kshDistrInFlowTable,
                                       &nw::g_kshNstTable,
                                       &velta::obligations::g_finFlowTable,
                                       &velta::estimates::g_kshTmpDTable,
                                       &nw::g_dstrDetCelTable,
                                       &velta::estimates::g_kshDetSttTable};

// Pairs each declaration that the tests call with the function behind it. Routines that can be
// called as they are go in directly; those that need globals set or results copied go in through a
// wrapper above. The empty last entry closes the list, so new entries belong before it.
const velta::ExportEntry g_exports[] = {
    velta::ExportOf<test_molvex_routines::f_FindDistrEstimate_>(FindDistrEstimate),
    velta::ExportOf<test_molvex_routines::f_NodeKeyAppend_>(velta::rt::NodeKey_Append),
    velta::ExportOf<test_molvex_routines::f_NodeKeyAt_>(velta::rt::NodeKey_At),
    velta::ExportOf<test_molvex_routines::f_CreateOpenTable_>(CreateOpenTable),
    velta::ExportOf<test_molvex_routines::f_LTrim_>(velta::rt::LTrim),
    velta::ExportOf<test_molvex_routines::f_FillRegions_>(nw::FillRegions),
    velta::ExportOf<test_molvex_routines::f_RefreshKdbCodes_>(nw::RefreshKdbCodes),
    velta::ExportOf<test_molvex_routines::f_ImportTreasury_>(nw::ImportTreasury),
    velta::ExportOf<test_molvex_routines::f_ImportExecutor_>(nw::ImportExecutor),
    velta::ExportOf<test_molvex_routines::f_RegionByCode_>(RegionByCode),
    velta::ExportOf<test_molvex_routines::f_TreasuryByRecord_>(TreasuryByRecord),
    velta::ExportOf<test_molvex_routines::f_RenumberNetCode_>(RenumberNetCode),
    velta::ExportOf<test_molvex_routines::f_NextAccountNumber_>(nw::NextAccountNumber),
    velta::ExportOf<test_molvex_routines::f_AccountCommands_>(nw::AccountCommandsFor),
    velta::ExportOf<test_molvex_routines::f_CheckAccount_>(CheckAccount),
    velta::ExportOf<test_molvex_routines::f_SaveAccount_>(SaveAccount),
    velta::ExportOf<test_molvex_routines::f_DeleteAccount_>(nw::DeleteAccount),
    velta::ExportOf<test_molvex_routines::f_AcceptExecutor_>(AcceptExecutor),
    velta::ExportOf<test_molvex_routines::f_WritePending_>(WritePending),
    velta::ExportOf<test_molvex_routines::f_CloseOrganisation_>(CloseOrganisation),
    velta::ExportOf<test_molvex_routines::f_StoreEdited_>(StoreEdited),
    velta::ExportOf<test_molvex_routines::f_AcceptChanges_>(AcceptChanges),
    velta::ExportOf<test_molvex_routines::f_CancelChanges_>(CancelChanges),
    velta::ExportOf<test_molvex_routines::f_ChangeDates_>(ChangeDates),
    velta::ExportOf<test_molvex_routines::f_RemoveMarked_>(RemoveMarked),
    velta::ExportOf<test_molvex_routines::f_RemoveUnused_>(nw::RemoveUnused),
    velta::ExportOf<test_molvex_routines::f_PrepareNew_>(PrepareNew),
    velta::ExportOf<test_molvex_routines::f_ChangeDatesCommand_>(ChangeDatesCommand),
    velta::ExportOf<test_molvex_routines::f_NewGroup_>(nw::NewGroup),
    velta::ExportOf<test_molvex_routines::f_EditGroup_>(nw::EditGroup),
    velta::ExportOf<test_molvex_routines::f_DeleteGroup_>(nw::DeleteGroup),
    velta::ExportOf<test_molvex_routines::f_MoveOrganisations_>(MoveOrganisations),
    velta::ExportOf<test_molvex_routines::f_AddLinks_>(AddLinks),
    velta::ExportOf<test_molvex_routines::f_ValidateOrganisation_>(ValidateOrganisation),
    velta::ExportOf<test_molvex_routines::f_ReplaceLinks_>(ReplaceLinks),
    velta::ExportOf<test_molvex_routines::f_OrgRowStyle_>(OrgRowStyle),
    velta::ExportOf<test_molvex_routines::f_RefreshGridKeep_>(RefreshGridKeep),
    velta::ExportOf<test_molvex_routines::f_FillOrgList_>(FillOrgList),
    velta::ExportOf<test_molvex_routines::f_ExportFormOpens_>(ExportFormOpens),
    velta::ExportOf<test_molvex_routines::f_FillTreasuries_>(nw::FillTreasuries),
    velta::ExportOf<test_molvex_routines::f_FillExecutors_>(nw::FillExecutors),
    velta::ExportOf<test_molvex_routines::f_ImportTreasuries_>(nw::ImportTreasuries),
    velta::ExportOf<test_molvex_routines::f_ImportExecutors_>(nw::ImportExecutors),
    velta::ExportOf<test_molvex_routines::f_Lookup_>(Lookup),
    velta::ExportOf<test_molvex_routines::f_DictionaryList_>(DictionaryList),
    velta::ExportOf<test_molvex_routines::f_AccountsPage_>(AccountsPage),
    velta::ExportOf<test_molvex_routines::f_NewOrganisation_>(nw::NewOrganisation),
    velta::ExportOf<test_molvex_routines::f_EditOrganisation_>(nw::EditOrganisation),
    velta::ExportOf<test_molvex_routines::f_RunEditForm_>(RunEditForm),
    velta::ExportOf<test_molvex_routines::f_LoadLinks_>(nw::LoadLinks),
    velta::ExportOf<test_molvex_routines::f_DeleteLinks_>(DeleteLinks),
    velta::ExportOf<test_molvex_routines::f_SaveLinks_>(SaveLinks),
    velta::ExportOf<test_molvex_routines::f_NewGroupFromMenu_>(nw::NewGroupFromMenu),
    velta::ExportOf<test_molvex_routines::f_MoveCommand_>(MoveCommand),
    velta::ExportOf<test_molvex_routines::f_AddLinksCommand_>(AddLinksCommand),
    velta::ExportOf<test_molvex_routines::f_SaveDistr_>(SaveDistr),
    velta::ExportOf<test_molvex_routines::f_DeleteDistribution_>(nw::DeleteDistribution),
    velta::ExportOf<test_molvex_routines::f_OpenDistributionRows_>(OpenDistributionRows),
    velta::ExportOf<test_molvex_routines::f_FindDistrByNumber_>(FindDistrByNumber),
    velta::ExportOf<test_molvex_routines::f_TestDupDistr_>(TestDupDistr),
    velta::ExportOf<test_molvex_routines::f_DistrPaid_>(DistrPaid),
    velta::ExportOf<test_molvex_routines::f_RunDistrHeader_>(RunDistrHeader),
    velta::ExportOf<test_molvex_routines::f_DistrStateText_>(nw::DistrStateText),
    velta::ExportOf<test_molvex_routines::f_DistrMonthRest_>(DistrMonthRest),
    velta::ExportOf<test_molvex_routines::f_DistrCheckLimits_>(DistrCheckLimits),
    velta::ExportOf<test_molvex_routines::f_DistrWriteRow_>(DistrWriteRow),
    velta::ExportOf<test_molvex_routines::f_DistrEditRefused_>(DistrEditRefused),
    velta::ExportOf<test_molvex_routines::f_DistrApplyMethod_>(DistrApplyMethod),
    velta::ExportOf<test_molvex_routines::f_DistrTotal_>(DistrTotal),
    velta::ExportOf<test_molvex_routines::f_DistrSave_>(DistrSave),
    velta::ExportOf<test_molvex_routines::f_DistrSubCodeSums_>(DistrSubCodeSums),
    velta::ExportOf<test_molvex_routines::f_DistrTotals_>(DistrTotals),
    velta::ExportOf<test_molvex_routines::f_DistrCards_>(DistrCards),
    velta::ExportOf<test_molvex_routines::f_DistrRunRows_>(DistrRunRows),
    velta::ExportOf<test_molvex_routines::f_DistrRowStyle_>(DistrRowStyle),
    velta::ExportOf<test_molvex_routines::f_DistrAccountFolder_>(DistrAccountFolder),
    velta::ExportOf<test_molvex_routines::f_DistrImportKind_>(nw::KshDistrImportKind),
    velta::ExportOf<test_molvex_routines::f_DistrImportRecords_>(DistrImportRecords),
    velta::ExportOf<test_molvex_routines::f_DistrImportVdd_>(DistrImportVdd),
    velta::ExportOf<test_molvex_routines::f_RunKshHistory_>(nw::RunKshHistory),
    velta::ExportOf<test_molvex_routines::f_PostDistrRows_>(PostDistrRows),
    velta::ExportOf<test_molvex_routines::f_UnpostDistrRows_>(UnpostDistrRows),
    velta::ExportOf<test_molvex_routines::f_PostDistrRow_>(PostDistrRow),
    velta::ExportOf<test_molvex_routines::f_EnvLinkCount_>(EnvLinkCount),
    velta::ExportOf<test_molvex_routines::f_MakeStatements_>(MakeStatements),
    velta::ExportOf<test_molvex_routines::f_DeleteStatements_>(nw::KshDistrDeleteStatements),
    velta::ExportOf<test_molvex_routines::f_FormBankStatements_>(nw::FormBankStatements),
    velta::ExportOf<test_molvex_routines::f_DeleteBankStatements_>(nw::DeleteBankStatements),
    {},
};

}  // namespace

// Defined outside the unnamed namespace because it is velta::rt's own name, through which the
// runtime reaches the otherwise local lists.
const velta::rt::ModuleFrame velta::rt::kModuleFrame = {
    .exports = g_exports,
    .lifetimeTables = g_tables,
    .linkedDictionaries = nw::g_linkedDictionaries,
};
