/*
 * Runs the form over the commitments of the register day in the RubD2 buffer.
 * RunRegisterCommitments prepares the sum fields and clears the form's marks, and
 * RegisterCommitmentsProc then receives the events, offering them to the common grid procedure
 * before its own switch. Opening writes the day into the shared g_filter and only then opens
 * g_grid, which the commands work on. Commands that go through the editor end in
 * AfterRubRecEditor, which reloads the rows and finds the commitment again, because a reload may
 * change the current row.
 */
#include "register_commitments.h"

#include <cstring>

#include "access_flags.h"
#include "audit.h"
#include "bilingual.h"
#include "commitment_editing.h"
#include "commitment_grid.h"
#include "commitment_header.h"
#include "commitment_move.h"
#include "commitment_routines.h"
#include "menu_items.h"
#include "obligation_tables.h"
#include "post_documents.h"
#include "register_fields.h"
#include "task_state.h"
#include "velta/abi/forms.h"
#include "velta/abi/procs/dezorav.h"
#include "velta/abi/procs/kavune.h"
#include "velta/abi/procs/lantem.h"
#include "velta/abi/procs/maltorn_boxes.h"
#include "velta/abi/procs/peldor.h"
#include "velta/abi/procs/quentar.h"
#include "velta/abi/procs/weskas.h"
#include "velta/boxes.h"
#include "velta/controls.h"
#include "velta/dates.h"
#include "velta/form_frame.h"
#include "velta/forms.h"
#include "velta/module.h"
#include "velta/procs/maltorn.h"
#include "velta/proxies.h"
#include "velta/saved_state.h"
#include "velta/tables.h"
#include "velta/temp_indexes.h"
#include "velta/text.h"
#include "velta/widgets.h"
#include "velta/window_helpers.h"

namespace velta::ardelin {
namespace {

namespace ob = obligations;
namespace kavune = decl::kavune;
namespace quentar = decl::quentar;

constexpr uint32_t kGrid = 0x9000001;
constexpr uint32_t kPageGrid = 0x9000002;
// The form's own mark set: deletion, moving, posting and unposting work on it, and it is cleared
// when the form starts and after a deletion.
constexpr uint32_t kFormMarks = 1701;
constexpr uint8_t kMarkByte = 64;
constexpr int32_t kTypeCode = 0x90301;
using decl::maltorn::kAnswerYes;
constexpr int kEdit = 318;
constexpr int kOpen = 1917;
constexpr int kCopy = 319;
constexpr int kPost = 281;
constexpr int kUnpost = 275;
constexpr int kDocumentLinks = 300;
constexpr int kMove = 995;
constexpr int kRefresh = 1950;
constexpr int kPrintParameters = 1947;
constexpr int kPrint = 1962;
// This and the next number are not events: they come as the argument of kPrintParameters and
// choose which cargo layout PrintParameters fills.
constexpr int kDayReport = 1330;
constexpr int kJournalReport = 1364;
constexpr int kScreenForm = 1248;
constexpr int16_t kCommitmentCode = 35;
constexpr ob::Bilingual kDatedWord = {"от", "від"};

rt::FormFrame<> g_form("FIN\\wRubRec");

// Frame and grid are the form's; the grid shares the registers grid's state words.
GridRecord FormGridRecord() {
    GridRecord record;
    record.frame = &g_form;
    record.grid = kGrid;
    record.task = kTaskCode;
    record.twenty = 0;
    record.firstState = &g_taskState.registersGrid[0];
    record.secondState = &g_taskState.registersGrid[1];
    record.one = 1;
    record.markSet = kFormMarks;
    record.markByte = kMarkByte;
    return record;
}
// Defined after g_form and before g_grid, as objects of one file are initialised in order and
// g_grid is built from this record. Of g_taskState, which another file defines, just addresses are
// taken, so its own initialisation need not have happened yet.
GridRecord g_record = FormGridRecord();
CommitmentGrid g_grid(g_record, CommitmentGrid::Rows::kDay);

// Built for the one call; the window library takes 1 as the form's sign that the grid was refreshed.
int RegisterCommitmentsAfterRefresh(kavune::DsrxList* list) {
    const Widget widget(list->frame, list->grid);
    rt::WidgetIfE_Slot41(widget, 1);
    return 1;
}

// SetCaption hands this field to f_ReadOu_ and prints its storage; PrintParameters later copies
// the same storage, so it relies on the name read when the form opened.
MeroFD* OrgUnitName() { return ob::CommitmentField("sRubD_OuNm"); }

void SetCaption() {
    static rt::Proxy<decl::lantem::f_ReadOu_> f_ReadOu_;
    f_ReadOu_(&ob::g_rubD.ouRcd, OrgUnitName(), 0, nullptr, 0, 0, 0, 0, 0, 0);
    char caption[rt::kCaptionChars + 1] = "";
    rt::XSPrintf(caption, sizeof caption, "Юридические обязательства по счету: %s Дата: %v",
                 static_cast<const char*>(OrgUnitName()->storage), static_cast<int>(ob::g_rubD.date));
    rt::XSetCaption(&g_form, caption);
}

// Returns 1 when the grid cannot be opened and 0 when the form may go on. The filter and the
// callback must be set before g_grid.Open, so that they are in place for the first reading of the
// rows.
int Open() {
    static rt::Proxy<decl::peldor::f_EntryBuildXMLSrdStt_> f_EntryBuildXMLSrdStt_;
    static rt::Proxy<quentar::s_SetScreenForm_> s_SetScreenForm_;
    SetCaption();
    // A state word kept from earlier use stays as it is; an unset one, 0, becomes 1.
    if (g_taskState.registersGrid[0] == 0) g_taskState.registersGrid[0] = 1;
    // g_filter is shared, so the document and write-off left by another use are zeroed, which
    // leaves the day as the restriction.
    g_filter.document = 0;
    g_filter.writeOff = 0;
    g_filter.day = ob::g_rubD.rcd;
    g_filter.typeCode = kTypeCode;
    f_EntryBuildXMLSrdStt_("XRubRecStt.xml", "RubRec", "RubRec_CdDoc", "RubRec_Rcd", 0);
    g_grid.AfterRefresh(&RegisterCommitmentsAfterRefresh);
    if (!g_grid.Open()) return 1;
    s_SetScreenForm_(kScreenForm);
    return 0;
}

// The editor's commitment (a new one's number is in the row's field) is read with the others and
// posted when the editor changed its postings and the ledger does not show it posted in full.
void AfterRubRecEditor(int result) {
    // Taken before Reload, after which CurrentRow may be a different commitment. When Seek does
    // not find the number among the reloaded rows, nothing is posted.
    const int32_t commitment = CurrentRow().rcd;
    g_grid.Reload();
    if (g_grid.Seek(commitment)) PostAfterEditor(result, g_grid, kFormMarks);
}

// The form's copy stays in the register day.
void Copy() {
    const int result = CopyCurrentCommitment(g_grid, 0);
    // A negative result means there is no copy to show, so the rows are not reloaded; zero and
    // above go on to AfterRubRecEditor as an editor's result would.
    if (result < 0) return;
    AfterRubRecEditor(result);
    rt::XRefreshCtl(nullptr, kPageGrid);
}

// Writes the audit record of a deleted commitment from its row.
void AuditDeletion(const CommitmentRow& row) {
    static rt::Proxy<decl::weskas::f_FindDoc_> f_FindDoc_;
    char kind[decl::weskas::kDocNameBytes] = "";
    // A row without a document code is named by the commitment code: 0 looks up 35, while any
    // other value is looked up as it stands.
    f_FindDoc_(row.docCode != 0 ? row.docCode : kCommitmentCode, 0, kind);
    ob::WriteAudit(ob::kAuditDeleted, row.rcd, "%s №%s %s %v", kind, row.number, ob::InLanguage(kDatedWord),
                   static_cast<int>(row.date));
}

// A commitment the checks refuse stays in the grid and the next mark is tried.
void DeleteMarked() {
    static rt::Proxy<quentar::s_ClearMarks_> s_ClearMarks_;
    TableDescr* rows = g_grid.DataSet();
    int before = 0;
    // The numbers are collected before the first deletion, so removing rows does not disturb the
    // walk through them. The count in before decides the wording alone: above 0 asks about a
    // group, otherwise about the selected record.
    const std::vector<int32_t> marked = MarkedCommitments(rows, kFormMarks, &before);
    const char* question = before > 0 ? "Удалить группу записей?" : "Удалить выбранную запись?";
    if (!marked.empty() && rt::XQueryBoxStr("Внимание", question, 0, 0) == kAnswerYes) {
        // Index 2 holds for the loop and s_PrevSetIndex puts the earlier one back; nothing between
        // the two may return early.
        s_TmpSetIndex(rows, 2);
        for (int32_t commitment : marked) {
            // The position is looked up anew for each number, since the previous round may have
            // moved it or removed its row. A row that is gone or cannot be loaded is passed over.
            if (!g_grid.Seek(commitment) || rt::XLoadCurrent(rows) == 0) continue;
            // A copy, because the audit record is written after DeleteRubRec has removed the
            // commitment.
            const CommitmentRow row = CurrentRow();
            if (DeleteRubRec(commitment, 1) != 1) continue;
            AuditDeletion(row);
            // DeleteRubRec deals with the commitment and this removes its row from the grid's own
            // data set, after seeking again in case the position moved.
            if (g_grid.Seek(commitment)) rt::XDelete(rows);
        }
        s_PrevSetIndex(rows);
    }
    // Reached on all paths, also when the user declines, so the marks do not outlast the command.
    s_ClearMarks_(kFormMarks);
    rt::XRefreshCtl(nullptr, kGrid);
}

void Move() {
    // False means the command moved nothing, and the grid is left alone. After a move the rows are
    // read again, as the moved commitments belong to another day.
    if (!MoveRubRecCommand(g_grid.DataSet(), kFormMarks)) return;
    g_grid.Reload();
    rt::XRefreshCtl(nullptr, kGrid);
}

void PrintParameters(intptr_t report) {
    static rt::Proxy<quentar::s_GetRepCargo_> s_GetRepCargo_;
    uint8_t* cargo = s_GetRepCargo_();
    if (cargo == nullptr) return;
    if (report == kDayReport) {
        // Offset 323 is not a multiple of four, so the number is copied bytewise instead of being
        // stored through an int32_t pointer. The offsets are the report's layout and must not be
        // shifted.
        std::memcpy(cargo + 323, &ob::g_rubD.rcd, sizeof ob::g_rubD.rcd);
        rt::XStrCopy(reinterpret_cast<char*>(cargo + 68), static_cast<const char*>(OrgUnitName()->storage), 50);
    } else if (report == kJournalReport) {
        PutDayReportCargo(cargo, ob::g_rubD.date);
    }
}

// Sets the year and accounting object in g_filter and then passes the print fields as a list that
// ends with null. The register date field reads g_rubD.date directly, so the print shows the day
// the form was opened for.
void PrintFields() {
    static rt::Proxy<kavune::s_FRCargo_SetFields_> s_FRCargo_SetFields_;
    g_filter.year = static_cast<int16_t>(XYear(ob::g_rubD.date));
    g_filter.orgUnit = g_taskState.orgUnit;
    MeroFD registerDate = ob::StoredField("sFinRstDat", nullptr, &ob::g_rubD.date, ob::kDate);
    MeroFD* const fields[] = {
        FilterField("sFinPrmOuRcd"), &registerDate, ob::FieldOf(ob::g_rubDTable, "RubD_Nmr"), RowCommitmentField(),
        FilterField("sFinPrmYear"),  nullptr};
    s_FRCargo_SetFields_(fields);
}

void MenuStates() {
    if (g_grid.DataSet() == nullptr) return;
    const bool current = g_grid.HasRow();
    // Without a row the mark is 0, which has no effect, because the two items that look at it also
    // require a current row.
    const uint8_t mark = current ? CurrentRow().mark : 0;
    // A commitment posted in full offers unposting alone, an unposted one offers posting alone,
    // and a mark that is neither, such as a partly posted one, offers both. Inserting and moving
    // depend on the access right and not on a current row.
    const ob::MenuItemState states[] = {
        {4020, kCopy, current && g_access.canInsert != 0},
        {4021, kOpen, current},
        {4021, 338, g_access.canInsert != 0},
        {4021, kEdit, current && g_access.canEdit != 0},
        {4021, 322, current && g_access.canDelete != 0},
        {4021, kMove, g_access.canEdit != 0},
        {4021, kPost, current && mark != ob::kPostedInFull},
        {4021, kUnpost, current && mark != ob::kUnposted},
        {4023, 389, current},
    };
    ob::ApplyMenuItemStates(states);
}

}  // namespace

void RunRegisterCommitments() {
    static rt::Proxy<decl::dezorav::f_GetValSm_> f_GetValSm_;
    static rt::Proxy<quentar::s_ClearMarks_> s_ClearMarks_;
    // The outer loop runs over the names, so the five fields are set in the order written here and
    // not in that of SumFields. A name without a matching field is skipped silently.
    for (const char* name : {"sFinRstSmPaid", "sFinRstSmIn", "sFinRstSmOut", "sFinRstSmPRest", "sFinRstSmARest"})
        for (MeroFD* field : SumFields())
            if (std::string_view(field->name) == name) f_GetValSm_(nullptr, field, nullptr);
    s_ClearMarks_(kFormMarks);
    const CFormCallback callback(&RegisterCommitmentsProc);
    rt::XRunForm(&g_form, &callback, &rt::g_meroModule);
}

int RegisterCommitmentsProc(int event, intptr_t argument) {
    static rt::Proxy<kavune::s_DSRX_Proc_> s_DSRX_Proc_;
    // The common procedure has the first say, but not before the data set exists, so the opening
    // event always reaches Open. A non-zero answer means it dealt with the event and the switch
    // must not act again.
    if (g_grid.DataSet() != nullptr && s_DSRX_Proc_(&g_record, event, argument) != 0) return 1;
    switch (event) {
        case kEventOpened:
            return Open();
        case kEventClosing:
            g_grid.Close();
            return 0;
        case kEventInsertRequest:
            // A key in the grid asks as the menu does: only with the right to insert.
            if (g_access.canInsert != 0) AfterRubRecEditor(InsertCommitment(g_grid));
            // Runs with or without the right to insert, so the grid is redrawn even when the
            // request came to nothing.
            rt::XRefreshCtl(nullptr, kGrid);
            return 1;
        case kEdit:
        case kOpen:
        // The grid's own number can arrive as the event; it then acts as the edit command does,
        // and like it does nothing on an empty grid.
        case static_cast<int>(kGrid):
            if (g_grid.HasRow()) AfterRubRecEditor(EditCurrentCommitment(g_grid));
            return 1;
        case kCopy:
            Copy();
            return 1;
        case kEventDeleteRequest:
            if (g_access.canDelete != 0) DeleteMarked();
            return 1;
        case kPost:
        case kUnpost:
            // Both commands share one routine, told apart by its first argument: 1 posts and 0
            // unposts.
            ob::ChangeRubRecState(event == kPost ? 1 : 0, 1, g_grid.DataSet(), kFormMarks);
            return 1;
        case kDocumentLinks:
            ShowDocumentLinks(g_grid);
            return 1;
        case kMove:
            Move();
            return 1;
        case kRefresh:
            rt::XRefreshCtl(nullptr, kGrid);
            return 1;
        case kEventRowStyle:
            DrawCommitmentRow(kGrid);
            return 0;
        // Fills the cargo for the chosen report and then the fields; the print event that follows
        // in the switch sets the fields alone.
        case kPrintParameters:
            PrintParameters(argument);
            PrintFields();
            return 0;
        case kPrint:
            PrintFields();
            return 0;
        case kEventMenuStates:
            MenuStates();
            return 0;
        default:
            return 0;
    }
}

}  // namespace velta::ardelin
