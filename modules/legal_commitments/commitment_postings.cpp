/*
 * Runs the posting editor and hands over the posting parameters for whichever commitment the
 * RubRec buffer holds. The form's command and the save are two ways into EditUobPostings, and
 * f_SaveRubPrwExt_ reaches the save's way from a bare record id. g_prwEditing links the two: while
 * the command has the editor open, a save passes on the parameters without starting a second
 * editor.
 */
#include "commitment_postings.h"

#include "commitment_editor.h"
#include "commitment_posting_fields.h"
#include "dictionaries.h"
#include "document_run.h"
#include "named_query.h"
#include "obligation_tables.h"
#include "posting_run.h"
#include "query_by_key.h"
#include "statements.h"
#include "velta/abi/procs/jorval.h"
#include "velta/abi/procs/peldor.h"
#include "velta/abi/procs/quentar.h"
#include "velta/proc.h"
#include "velta/procs/maltorn.h"

namespace velta::savrel {

uint8_t g_prwEditing = 0;

namespace {

namespace ob = obligations;
namespace peldor = decl::peldor;
namespace quentar = decl::quentar;

constexpr int kFieldSectionKind = 9986;
constexpr const char* kFieldDictionary = "FIN\\_URO_PRFD.PIC";
constexpr int kPostingsRewritten = 2;
constexpr uint8_t kByRecordId = 2;  // RubRec's index on RubRec_Rcd alone

rt::Proxy<peldor::f_Entry_ChangeDoc_> f_Entry_ChangeDoc_;

MeroFD* RecordIdField() { return ob::FieldOf(ob::g_rubRecTable, "RubRec_Rcd"); }
MeroFD* SumField() { return ob::FieldOf(ob::g_rubRecTable, "RubRec_DcSm"); }

int RunEditor(uint8_t fromSave) {
    static rt::Proxy<peldor::f_Entry_EditOpr_> f_Entry_EditOpr_;
    ob::PostingEditorScope scope;
    ob::RubRecRecord& r = ob::g_rubRec;
    const uint32_t flags = ob::PostingEditorFlags(r.cdDoc, r.rcd, fromSave);
    const SystemInfo* info = maltorn::s_GetDornInfo_();
    // Without system information both currency bytes go out as 0.
    const uint8_t national = info != nullptr ? info->nationalCurrency : 0;
    const uint8_t following = info != nullptr ? info->currencyByte : 0;
    return f_Entry_EditOpr_(flags, r.cdDoc, r.dcCd, r.dtRub, national, following, 0, SumField(), r.predm, 2, &r.rcdTo,
                            0, r.rcd, 0);
}

void SavePostingParams() {
    ob::RubRecRecord& r = ob::g_rubRec;
    ob::SavePostingParams({r.cdDoc, r.rcd, r.dcCd, r.dtRub, SumField(), r.rcdTo, r.kAgRcd, r.predm});
}

// The record buffer of RubRec put back when the scope ends.
class KeptRecord {
public:
    // Copies the record's contents alone; the table's index and position are not put back.
    KeptRecord() : kept_(ob::g_rubRec) {}
    ~KeptRecord() { ob::g_rubRec = kept_; }
    KeptRecord(const KeptRecord&) = delete;
    KeptRecord& operator=(const KeptRecord&) = delete;

private:
    ob::RubRecRecord kept_;
};

}  // namespace

void EditUobPostings(uint8_t fromSave) {
    static rt::Proxy<quentar::s_PrgSet_AddFldSectionSpr_> s_PrgSet_AddFldSectionSpr_;
    static rt::Proxy<quentar::s_PrgSet_LoadFldPic_> s_PrgSet_LoadFldPic_;
    static rt::Proxy<peldor::f_Entry_DelAllTO_> f_Entry_DelAllTO_;
    const int section = s_PrgSet_AddFldSectionSpr_(kFieldSectionKind, 1);
    s_PrgSet_LoadFldPic_(section, kFieldDictionary, 0, 1);
    const ob::CommitmentPostingDictionary dictionary = ob::CommitmentPostingFields();
    // Reads the stored columns into the fields the posting templates use, so it has to run before
    // the editor.
    ob::NamedQuery commitment(sql::kPostingFields, {RecordIdField()}, dictionary.commitment);
    const bool stored = commitment.Run() && commitment.Next();
    ob::ReadOrganisationAccounts(sql::kAccountParams, RecordIdField(), dictionary.sch, dictionary.schZbl);
    if (!stored) return;
    const int answer = RunEditor(fromSave);
    // Runs after any answer, 0 included.
    f_Entry_DelAllTO_();
    // Answer 0 marks nothing, 1 marks the document changed, and 2 marks the document and the run's
    // postings.
    if (answer != 0) g_editor.changed = kChangedDocument;
    // Once rewritten, the postings stay changed for the run: a later refresh that answers 1 must
    // not hide them from the caller.
    if (answer == kPostingsRewritten) g_run.postChanged = 1;
}

void UobPostingsCommand() {
    static rt::Proxy<quentar::s_DocCurSave_> s_DocCurSave_;
    static rt::Proxy<decl::jorval::f_Ssu_GetInfo_> f_Ssu_GetInfo_;
    static rt::Proxy<peldor::f_Entry_Load_> f_Entry_Load_;
    // A refused save ends the command here. The settings are checked afterwards, so the document
    // stays saved even where the editor does not open.
    if (s_DocCurSave_() == 0) return;
    const decl::jorval::PostingSettings* settings = f_Ssu_GetInfo_();
    if (settings == nullptr || settings->postingsEditable != 1) return;
    f_Entry_Load_(ob::g_rubRec.cdDoc, g_run.docId, 0, 0);
    // Raised only after the save above, which therefore still brings the postings up to date
    // itself.
    g_prwEditing = 1;
    EditUobPostings(0);
    g_prwEditing = 0;
    f_Entry_ChangeDoc_(0);
}

void SaveUobPrwParams() {
    if (g_prwEditing == 0) f_Entry_ChangeDoc_(1);
    SavePostingParams();
    if (g_prwEditing == 0) EditUobPostings(1);
    // The editor gets the address of rcdTo and can change it, so the parameters are handed over
    // again with the value it left.
    SavePostingParams();
    f_Entry_ChangeDoc_(0);
}

// The id goes into the buffer as the search key, and KeptRecord undoes that on both outcomes.
// Marks the editor sets in g_editor and g_run are not undone.
void f_SaveRubPrwExt_(int32_t record) {
    KeptRecord kept;
    ob::g_rubRec.rcd = record;
    if (QueryByKey(ob::g_rubRecTable, kByRecordId) != 0) SaveUobPrwParams();
}

}  // namespace velta::savrel
