/*
 * Drives the distributions page: each event is offered to the grid first, and what it leaves is
 * dispatched to editing, deletion, row entry, bank statements, exchange or print. The actions
 * share one header buffer, g_distr, so an action loads or clears it before use, and number return
 * and audit then read it. The period and site in the window's values steer what is shown, and
 * changes to either are followed by a grid refresh. Deleting and opening rows are also callable
 * from outside the page.
 */
#include "distribution_page.h"

#include <cstddef>

#include "audit.h"
#include "distribution_bank_form.h"
#include "distribution_export.h"
#include "distribution_export_settings.h"
#include "distribution_header.h"
#include "distribution_import.h"
#include "distribution_rows_form.h"
#include "distribution_store.h"
#include "estimates/exports.h"
#include "lookups.h"
#include "network_grids.h"
#include "network_tables.h"
#include "organisation_page.h"
#include "velta/abi/procs/brisel.h"
#include "velta/abi/procs/kavune.h"
#include "velta/abi/procs/maltorn_boxes.h"
#include "velta/abi/procs/numbering.h"
#include "velta/abi/procs/quentar.h"
#include "velta/boxes.h"
#include "velta/dates.h"
#include "velta/forms.h"
#include "velta/module.h"
#include "velta/procs/maltorn.h"
#include "velta/procs/maltorn_tables.h"
#include "velta/proxies.h"
#include "velta/site.h"
#include "velta/source_file.h"
#include "velta/tables.h"
#include "window_values.h"

namespace velta::network {

namespace {

namespace kavune = decl::kavune;

enum Command : int {
    kEditHeader = 318,
    kOpenRows = static_cast<int>(kDistributionGrid),
    kOrganisationsFocus = 1950,
    kOrganisationsFocusToo = 1952,
    kPageActivated = 7777,
    kFormStatements = 1800,
    kDeleteStatements = 1900,
    kExport = 1700,
    kExportToo = 274,
    kImport = 279,
    kImportToo = 1600,
    kPrint = 1949,
    kChangeOfSite = 994,
};
// An approved distribution cannot be deleted; a checked or closed one keeps the estimate link it
// has when its rows are opened.
enum State : int8_t { kApproved = 1, kChecked = 2, kClosed = 3 };

constexpr uint32_t kPeriodCombo = 0x6000003;
constexpr int kMainMenu = 64;
constexpr int kSignatures = 1903;
constexpr int kDistributionKind = 335;
constexpr uint8_t kWorkingRowsKind = 3;
constexpr uint8_t kLanguageRussian = 1;
constexpr uint8_t kLanguageUkrainian = 2;
constexpr uint8_t kPeriodBlockKind = 7;

bool g_refreshPending;

// The report cargo of a distribution's print: the page's mark set, with the flag that it holds
// marks, and the current distribution.
#pragma pack(push, 1)
struct DistributionPrintCargo {
    // Packing keeps the host's offsets: 65 bytes put flags at 65, and 65 + 2 + 262 puts markSet at
    // 329. Natural alignment would move flags to 66.
    uint8_t reserved[65];
    uint16_t flags;
    uint8_t reserved67[262];
    uint32_t markSet;
    int32_t distribution;
};
#pragma pack(pop)
static_assert(offsetof(DistributionPrintCargo, flags) == 65 && offsetof(DistributionPrintCargo, markSet) == 329);
static_assert(sizeof(DistributionPrintCargo) <= decl::quentar::kReportCargoSize);
constexpr uint16_t kCargoMarked = 4;

uint8_t Language() { return rt::XSystemInfo().language; }

void Focus(uint32_t control) {
    if (rt::g_meroWindow != nullptr) rt::g_meroWindow->SetFocus(nullptr, control, VELTA_SOURCE_FILE, __LINE__);
}

void Refresh() {
    RefreshGrid(kDistributions);
    g_refreshPending = false;
}

// The grid is asked only while it is the window's current one, so events meant for another grid do
// not reach it.
bool OfferToGrid(int event, intptr_t argument) {
    static rt::Proxy<kavune::s_DSRX_Proc_> s_DSRX_Proc_;
    return rt::g_meroWindow != nullptr && rt::g_meroWindow->CurrentGrid(0) == kDistributionGrid &&
           s_DSRX_Proc_(&Grid(kDistributions), event, argument) != 0;
}

// The period is the server date's month, offered in the period combo.
void PageOpened() {
    static rt::Proxy<decl::brisel::b_SelPerSsuProc_> b_SelPerSsuProc_;
    static rt::Proxy<kavune::s_Cmb_ReadItem_> s_Cmb_ReadItem_;
    g_window.documentRcd = 0;
    SetOwnNetCode(SiteNetCode());
    // The low 16 bits of the server's value are the date. A date of 17 May gives a period from 1
    // to 31 May. The period must be set before the combo is given its addresses and before the
    // first refresh.
    const auto today = static_cast<uint16_t>(maltorn::s_GetSrvDateTime_(0));
    g_window.periodFirst = rt::XDateMake(1, XMonth(today), XYear(today));
    g_window.periodLast = rt::XMonthEnd(today);
    static char yearText[1];
    decl::brisel::PeriodComboBlock block = {
        kPeriodBlockKind, &g_window.periodFirst, &g_window.periodLast, {0, 0}, yearText};
    b_SelPerSsuProc_(kEventOpened, kPeriodCombo, 0, &block);
    s_Cmb_ReadItem_(0);
    Refresh();
}

void PageActivated() {
    if (g_refreshPending) Refresh();
    Focus(kDistributionGrid);
}

// The number is identified by the record and date in g_distr, so the buffer must still hold the
// header concerned when this is called.
void GiveNumberBack() {
    static rt::Proxy<decl::brisel::s_DeleteDocNumber_> s_DeleteDocNumber_;
    s_DeleteDocNumber_(kDistributionKind, g_distr.rcdNmr, g_distr.dt);
}

// A new header that the store refused gives back the number its form kept; one it took has its
// record number now, which its audit record carries.
void RunHeader(DistrMode mode) {
    g_distrMode = mode;
    const bool isNew = mode == DistrMode::kNew;
    // Leaving the form without OK ends here, with nothing stored and no refresh.
    if (RunDistrHeaderForm(isNew) != kEventOk) return;
    // Done before the save so that a new header is stored together with its estimate link. The
    // result is not tested: the header is saved either way.
    if (isNew) KshFindDistrEstimate();
    if (KshDistrSave() == 0) {
        if (isNew) GiveNumberBack();
    } else if (NewHeaderAwaitsAudit()) {
        WriteDistrAudit(obligations::kAuditSaved, kDistrAuditType);
    }
    Refresh();
}

void InsertHeader() {
    // Cleared first, or the new header would start with the values of whichever distribution was
    // loaded last.
    g_distr = {};
    g_distr.bjt = 1;
    RunHeader(DistrMode::kNew);
}

// The header is edited under its record lock, so a second station waits for the first.
void EditHeader() {
    const int32_t current = CurrentDistribution();
    if (current == 0 || !LoadDistribution(current)) return;
    if (maltorn::s_LockRecordPrm_(&g_kshDistrTable, VELTA_SOURCE_FILE, __LINE__) == 0) return;
    // RunHeader comes back here after a cancel and after a refused save too, so the lock taken
    // above is released in each case.
    RunHeader(DistrMode::kEdit);
    maltorn::s_UnlockRecordPrm_(&g_kshDistrTable, VELTA_SOURCE_FILE, __LINE__);
}

bool AgreesToDelete() {
    const bool russian = Language() == kLanguageRussian;
    return rt::XQueryBoxStr(russian ? "Внимание" : "Увага", "%s", 0, 0,
                            russian ? "Удалить распределение по смете и все её данные?"
                                    : "Видалити розподіл за кошторисом і всі її дані") == decl::maltorn::kAnswerYes;
}

// The event concerns one grid, named by the argument. The mark is looked up for the grid's current
// row and handed back for that row's drawing.
void ShowMark(intptr_t argument) {
    static rt::Proxy<decl::quentar::s_IsRecordMarkedRcd_> s_IsRecordMarkedRcd_;
    static rt::Proxy<kavune::s_DSRX_SetMarkValue_> s_DSRX_SetMarkValue_;
    if (static_cast<uint32_t>(argument) != kDistributionGrid) return;
    const int32_t current = CurrentDistribution();
    s_DSRX_SetMarkValue_(&Grid(kDistributions), s_IsRecordMarkedRcd_(kMarkedDistributions, current));
}

void Print() {
    static rt::Proxy<decl::quentar::s_GetRepCargo_> s_GetRepCargo_;
    static rt::Proxy<decl::quentar::s_SizeMarker_> s_SizeMarker_;
    // The cargo is the host's own memory viewed through the packed layout; the size assertion
    // above keeps these writes inside it.
    auto* cargo = reinterpret_cast<DistributionPrintCargo*>(s_GetRepCargo_());
    const int32_t current = CurrentDistribution();
    if (cargo == nullptr || current == 0 || !LoadDistribution(current)) return;
    cargo->markSet = kMarkedDistributions;
    // Only the marks bit changes and the other flags stay: 6 becomes 2 when nothing is marked.
    // Clearing it matters because the bit may be left from an earlier print.
    if (s_SizeMarker_(kMarkedDistributions, 0) != 0) {
        cargo->flags |= kCargoMarked;
    } else {
        cargo->flags &= static_cast<uint16_t>(~kCargoMarked);
    }
    cargo->distribution = g_distr.rcd;
}

// The chosen site's net code owns the distributions shown, and its organisations the other page.
void ChangeSite() {
    if (ChooseSite()) Refresh();
}

}  // namespace

// True only once the record is gone. A failed load, an approved state, a declined question and a
// refused deletion all give false and leave the number and the audit alone.
bool DeleteDistribution(int32_t distribution) {
    if (!LoadDistribution(distribution)) return false;
    if (g_distr.stt == kApproved) {
        const bool ukrainian = Language() == kLanguageUkrainian;
        rt::XMessBoxStr(ukrainian ? "Увага!" : "Внимание!", "%s", 0, 0,
                        ukrainian ? "Неможливо видалити ухвалену довідку розподілу!"
                                  : "Невозможно удалить утвержденную справку распределение!");
        return false;
    }
    if (!AgreesToDelete() || KshDistrDelete(distribution) == 0) return false;
    // The buffer still holds the deleted header, which supplies the number's record and date.
    GiveNumberBack();
    Refresh();
    WriteDistrAudit(obligations::kAuditDeleted, kDistrAuditType);
    return true;
}

// Only the estimate link is stored: the header the grid read may be stale, and rewriting it whole
// would undo a change another station made under the header's lock, such as its approval.
bool OpenDistributionRows(const DistrRecord& shown) {
    static rt::Proxy<decl::tervane::f_BuildTmpD_> f_BuildTmpD_;
    // The estimate search and the store work on g_distr, so the grid's values go in first; the
    // full record replaces them afterwards.
    g_distr = shown;
    if (g_distr.stt != kChecked && g_distr.stt != kClosed && KshFindDistrEstimate() != 0) StoreDistrEstimate();
    // The rows read the header's estimate and kinds, which the grid does not show.
    LoadDistribution(shown.rcd);
    const auto year = static_cast<int16_t>(XYear(g_window.periodFirst));
    // The working rows must be built before the form that edits them opens. The year is that of
    // the shown period's first day.
    f_BuildTmpD_(g_distr.rcd, kWorkingRowsKind, year);
    // Leaving the rows without OK skips the grid refresh; after OK the refresh is given this
    // distribution's record, to keep the place in the grid.
    if (RunDistrRows() != kEventOk) return false;
    KshRefreshGridKeep(&Grid(kDistributions), shown.rcd);
    return true;
}

// 1 means that the grid consumed the event. Events handled in the switch return 0, just as unknown
// ones do.
int KshDistrPageProc(int event, intptr_t argument) {
    if (OfferToGrid(event, argument)) return 1;
    switch (event) {
        case kEventOpened:
            PageOpened();
            break;
        case kEventFieldChanged:
            // Other controls' changes are ignored; a new period reloads the grid and returns the
            // focus to it.
            if (static_cast<uint32_t>(argument) != kPeriodCombo) return 0;
            Refresh();
            Focus(kDistributionGrid);
            break;
        case kPageActivated:
            PageActivated();
            break;
        case kOrganisationsFocus:
        case kOrganisationsFocusToo:
            Focus(kOrganisationGrid);
            break;
        case kEventMenuStates: {
            static rt::Proxy<kavune::s_Mnu_ItemFlag_> s_Mnu_ItemFlag_;
            s_Mnu_ItemFlag_(kMainMenu, kSignatures, kavune::kMenuDisabled, 0);
            break;
        }
        case kEventInsertRequest:
            InsertHeader();
            break;
        case kEditHeader:
            EditHeader();
            break;
        case kOpenRows:
            // The row is read from the grid into a local record, and nothing opens when there is
            // no row to read.
            if (DistrRecord shown{}; ReadDistributionRow(shown)) OpenDistributionRows(shown);
            break;
        case kEventDeleteRequest:
            if (CurrentDistribution() != 0) DeleteDistribution(CurrentDistribution());
            break;
        case kEventRowStyle:
            ShowMark(argument);
            break;
        case kFormStatements:
            FormBankStatements(CurrentDistribution());
            break;
        case kDeleteStatements:
            DeleteBankStatements(CurrentDistribution());
            break;
        case kExport:
        case kExportToo:
            if (CurrentDistribution() == 0) break;
            // The export runs only after its settings are confirmed, while the refresh follows
            // either way.
            if (RunDistrExportSettings()) KshDistrExportVdd();
            Refresh();
            break;
        case kImport:
        case kImportToo:
            // The result is ignored, so the grid is refreshed even after a declined import.
            KshDistrImportVdd();
            Refresh();
            break;
        case kSignatures:
            // The same settings form as before an export, here without exporting afterwards.
            RunDistrExportSettings();
            break;
        case kPrint:
            Print();
            break;
        case kChangeOfSite:
            ChangeSite();
            break;
        default:
            return 0;
    }
    return 0;
}

}  // namespace velta::network
