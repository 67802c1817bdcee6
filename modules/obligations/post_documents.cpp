#include "post_documents.h"

#include "bilingual.h"
#include "commitment_card.h"
#include "obligation_tables.h"
#include "posting_report.h"
#include "velta/abi/procs/maltorn_boxes.h"
#include "velta/abi/procs/quentar.h"
#include "velta/boxes.h"
#include "velta/indicator.h"
#include "velta/module.h"
#include "velta/procs/peldor.h"
#include "velta/saved_state.h"
#include "velta/tables.h"
#include "velta/values.h"

namespace velta::obligations {
namespace {

namespace peldor = decl::peldor;
namespace quentar = decl::quentar;

constexpr int kPostedInFull = 2;
using decl::maltorn::kAnswerYes;
constexpr uint32_t kIndicatorMessage = 459265;
constexpr int kRefreshCommand = 351;

rt::Proxy<peldor::f_Entry_GetDocStt_> f_Entry_GetDocStt_;
rt::Proxy<peldor::f_Entry_LoadDocTail_> f_Entry_LoadDocTail_;
rt::Proxy<peldor::f_Entry_UnloadDocTail_> f_Entry_UnloadDocTail_;
rt::Proxy<peldor::f_Entry_ShowTransHint_> f_Entry_ShowTransHint_;
rt::Proxy<quentar::s_SizeMarker_> s_SizeMarker_;
rt::Proxy<quentar::s_MarkRecord_> s_MarkRecord_;
rt::Proxy<quentar::s_MarkRecordAbs_> s_MarkRecordAbs_;
rt::Proxy<quentar::s_GetFirstMark_> s_GetFirstMark_;
rt::Proxy<quentar::s_GetNextMark_> s_GetNextMark_;
rt::Proxy<quentar::s_ClearMarks_> s_ClearMarks_;

int DocState(const PostedKind& kind) { return f_Entry_GetDocStt_(kind.docCode, *kind.record, 0); }

// The obligation of the list's current record, found in RubFin by its key.
bool FindObligation(TableDescr* base) {
    if (base == &g_rubFinTable) return rt::XLoadCurrent(base) != 0;
    rt::XFldAssign(&g_rubFinRcdField, FieldOf(*base, "RubFin_Rcd"));
    rt::XSelectIndex(&g_rubFinTable, 1);
    return rt::XFastGetKey(&g_rubFinTable, __FILE_NAME__, __LINE__) != 0;
}

// The commitment of the list's current record, found in RubRec by its key.
bool FindCommitment(TableDescr* base) {
    if (base == &g_rubRecTable) return rt::XLoadCurrent(base) != 0;
    if (rt::XLoadCurrent(base) == 0) return false;
    rt::XFldAssign(FieldOf(g_rubRecTable, "RubRec_Rcd"), FieldOf(*base, "RubRec_Rcd"));
    return rt::XFastGetKey(&g_rubRecTable, __FILE_NAME__, __LINE__) != 0;
}

// Stands the list on the row of the record number by the list's index 2, its index kept.
bool SeekRecord(TableDescr* base, const char* keyField, int64_t number) {
    MeroFD* key = FieldOf(*base, keyField);
    if (key == nullptr || rt::XHasIndex(base, 2) == 0) return false;
    const uint32_t index = rt::XCurIndex(base);
    rt::XSelectIndex(base, 2);
    *static_cast<int32_t*>(key->storage) = static_cast<int32_t>(number);
    const bool found = rt::XGetKey(base, __FILE_NAME__, __LINE__) != 0;
    rt::XSelectIndex(base, index);
    return found;
}

bool SeekMark(TableDescr* base, int64_t mark, const PostedKind& kind, MarkedBy marks) {
    if (marks == MarkedBy::kRecord) return SeekRecord(base, kind.keyField, mark);
    return rt::XGotoBookmark(base, mark) != 0;
}

// Loads or unloads the postings of the document at one mark; nothing when it cannot be reached.
// A marked document already in the target state is left alone: loading it again would post it
// twice. A document PELDOR refuses is left out whole and reported.
void ProcessMark(TableDescr** baseCell, int64_t mark, bool post, uint32_t handle, const PostedKind& kind,
                 MarkedBy marks, PostingReport& report) {
    TableDescr* base = *baseCell;
    if (!SeekMark(base, mark, kind, marks) || !kind.find(base)) return;
    const int state = DocState(kind);
    if ((post && state == kPostedInFull) || (!post && state == 0)) return;
    CEntDocTail tail(static_cast<uint32_t>(*kind.record), static_cast<uint16_t>(*kind.recordDocCode));
    CDocMarkUndo undo(baseCell, rt::XBookmark(base), static_cast<uint8_t>(state), kind.markField);
    UNDO::CUndoI* records[] = {&undo};
    UndoList list{records, 1};
    const int done = post ? f_Entry_LoadDocTail_(handle, tail, &list) : f_Entry_UnloadDocTail_(handle, tail, &list);
    if (done == 0) report.Refused(*kind.record);
}

// Why a posting did nothing: the current document is already in the state asked for.
void TellNothingDone(bool post, bool marked) {
    static constexpr Bilingual kTexts[2][2] = {
        {{"Документ не проведён: отменять нечего.", "Документ не проведено: скасовувати нічого."},
         {"Документ в текущей строке не проведён, поэтому проведение не отменено.\\nЧтобы отменить проведение "
          "отмеченных документов, встаньте на проведённый документ.",
          "Документ у поточному рядку не проведено, тому проведення не скасовано.\\nЩоб скасувати проведення "
          "відмічених документів, станьте на проведений документ."}},
        {{"Документ уже проведён.", "Документ вже проведено."},
         {"Документ в текущей строке уже проведён, поэтому ничего не проведено.\\nЧтобы провести отмеченные "
          "документы, встаньте на непроведённый документ.",
          "Документ у поточному рядку вже проведено, тому нічого не проведено.\\nЩоб провести відмічені "
          "документи, станьте на непроведений документ."}}};
    ShowWarning(kTexts[post ? 1 : 0][marked ? 1 : 0]);
}

}  // namespace

// Only yes commits again: no, cancel, or a question that could not be shown (0) roll the whole
// transaction back, so a commit that keeps failing cannot hold the user for ever.
bool CommitWithRetry(CEntTrans& transaction) {
    while (!transaction.Commit()) {
        if (rt::XQueryBoxStr("Внимание", "Повторить попытку?", 0, 0) != kAnswerYes) {
            transaction.Rollback();
            return false;
        }
    }
    return true;
}

void PostMarkedDocuments(const RfoPostRequest& request, const PostedKind& kind, MarkedBy marks) {
    TableDescr* base = request.base;
    if (base == nullptr || rt::XHasRecord(base) == 0) return;
    rt::ScopeState keep(base);
    if (rt::XGotoBookmark(base, rt::XBookmark(base)) == 0 || !kind.find(base)) return;
    int count = s_SizeMarker_(request.markSet, 1);
    const int state = DocState(kind);
    const bool post = (request.direction & 0xFF) == 1;
    // The current document decides, whatever is marked: the marks stay for another try.
    if ((post && state == kPostedInFull) || (!post && state == 0)) {
        TellNothingDone(post, count != 0);
        return;
    }
    const int mode = post ? (count != 0 ? 3 : 1) : (count != 0 ? 4 : 2);
    if (count == 0) {
        if (marks == MarkedBy::kRecord) {
            s_MarkRecordAbs_(request.markSet, *kind.record, *kind.record, 1);
        } else {
            s_MarkRecord_(request.markSet, base, 1, 0);
        }
        count = 1;
    }
    PostingReport report(post, PostingReport::Unit::kDocuments);
    {
        CEntTrans transaction;
        if (transaction.Handle() != 0) {
            CIndic indicator(kIndicatorMessage, mode, count);
            int seen = 0;
            int64_t mark = 0;
            TableDescr* cell = base;  // the undo records' base cell, for the transaction's life
            for (int more = s_GetFirstMark_(request.markSet, &mark); more != 0;
                 more = s_GetNextMark_(request.markSet, &mark)) {
                ProcessMark(&cell, mark, post, transaction.Handle(), kind, marks, report);
                CIndic::Redraw(++seen);
            }
            CIndic::Close();
            if (!CommitWithRetry(transaction)) report.CommitFailed();
            f_Entry_ShowTransHint_(transaction.Handle());
        }
        s_ClearMarks_(request.markSet);
    }
    report.Show();
}

void PostRfoDocuments(RfoPostRequest request) {
    static constexpr PostedKind kObligations = {kObligationDocCode, FindObligation, &g_rubFin.rcd,
                                                &g_rubFin.cdDoc,    "RUBFIN_MB",    "RubFin_Rcd"};
    PostMarkedDocuments(request, kObligations);
}

void ChangeRubRecState(uint8_t post, int32_t unused, TableDescr* base, uint32_t markSet, MarkedBy marks) {
    static constexpr PostedKind kCommitments = {kCommitmentDocCode, FindCommitment, &g_rubRec.rcd,
                                                &g_rubRec.cdDoc,    "RUBREC_MB",    "RubRec_Rcd"};
    {
        rt::ScopeState keep(&g_rubRecTable);
        rt::XSelectIndex(&g_rubRecTable, 2);
        PostMarkedDocuments({post, unused, base, nullptr, markSet, nullptr}, kCommitments, marks);
    }
    if (base != nullptr && rt::XHasRecord(base) != 0) rt::XLoadCurrent(base);
    if (rt::g_meroWindow != nullptr) rt::g_meroWindow->SendCommand(kRefreshCommand);
}

const char* CDocMarkUndo::Caption() { return "Состояние документа"; }

int CDocMarkUndo::SetMark(uint8_t mark) {
    TableDescr* base = *baseCell_;
    MeroFD* field = base != nullptr ? FieldOf(*base, markField_) : nullptr;
    if (field == nullptr || rt::XGotoBookmark(base, bookmark_) == 0) return 0;
    *static_cast<uint8_t*>(field->storage) = mark;
    return rt::XUpdate(base);
}

int CDocMarkUndo::Undo() { return SetMark(state_); }
int CDocMarkUndo::Redo() { return SetMark(state_ == 0 ? 1 : 0); }

}  // namespace velta::obligations
