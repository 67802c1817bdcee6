/*
 * Merges the marked commitments into one head row and leaves the others in place, pointing at it.
 * GroupRubRec asks, checks the marks, writes inside a transaction, and only after the commit
 * writes the audit and clears the marks. The statements take their parameters from g_group and
 * deliver rows into shared record buffers, so values must be set before a query runs and copied
 * out before the next read. RubRec's buffer is shared in the same way: whoever calls
 * ReadCommitment replaces the row that the other functions see.
 */
#include "grouping.h"

#include <cstring>
#include <vector>

#include "audit.h"
#include "bilingual.h"
#include "commitment_card.h"
#include "named_query.h"
#include "obligation_tables.h"
#include "statements.h"
#include "table_definition.h"
#include "velta/abi/procs/maltorn_boxes.h"
#include "velta/abi/procs/norgai.h"
#include "velta/abi/procs/quentar.h"
#include "velta/abi/procs/weskas.h"
#include "velta/boxes.h"
#include "velta/proxies.h"
#include "velta/saved_state.h"
#include "velta/tables.h"
#include "velta/text.h"
#include "write_failure.h"

namespace velta::ardelin {
namespace {

namespace ob = obligations;
namespace quentar = decl::quentar;

constexpr uint32_t kMarks = 1704;
constexpr MessageCode kOtherNumber{0x90300, 24};
constexpr MessageCode kGroupQuestion{0x90303, 9};
constexpr MessageCode kWithdrawnQuestion{0x90303, 10};

constexpr ob::Bilingual kDated = {"от", "від"};
constexpr ob::Bilingual kMergedInto = {"объединено в ", "об'єднано в "};

// Storage behind the field descriptors below. head, merged and record are inputs a statement reads
// through them; date, withdrawn and kekv are overwritten by result rows, so a caller uses them
// before the next query.
struct GroupValues {
    int32_t head;              // sRubRcdTo
    int32_t merged;            // sRubRcdFrom
    int32_t record;            // pRecRcd
    uint16_t date;             // the register date RubDSQL. gives
    int16_t withdrawn;         // RubKEK_Otz of dbRubKEKV
    char kekv[TextBytes(20)];  // sRubNmrKEKVCdF
};
GroupValues g_group;

MeroFD g_headField = ob::StoredField("sRubRcdTo", nullptr, &g_group.head, ob::kInt32);
MeroFD g_mergedField = ob::StoredField("sRubRcdFrom", nullptr, &g_group.merged, ob::kInt32);
MeroFD g_recordField = ob::StoredField("pRecRcd", nullptr, &g_group.record, ob::kInt32);
MeroFD g_dateField = ob::StoredField("RubD_Date", nullptr, &g_group.date, ob::kDate);
MeroFD g_withdrawnField = ob::StoredField("RubKEK_Otz", nullptr, &g_group.withdrawn, ob::kInt16);
MeroFD g_kekvField = ob::TextField("sRubNmrKEKVCdF", nullptr, g_group.kekv);

MeroFD* Line(const char* name) { return ob::FieldOf(ob::g_rubKekvTable, name); }

// A statement of the group that fails tells its reason in its own box; only the other failures
// need the box that nothing was saved.
bool g_statementTold = false;

// Statements run inside the grouping transaction go through here, so that GroupRubRec knows a box
// was already shown and does not add a second one.
bool Ran(ob::NamedQuery& query) {
    if (query.Run()) return true;
    g_statementTold = true;
    return false;
}

// The commitment's row into RubRec's buffer; false when it is gone.
bool ReadCommitment(int32_t record) {
    // The lookup takes its key from the buffer, so the index is selected and rcd set before the
    // call. A hit overwrites the whole buffer, including unsaved changes to it.
    rt::XSelectIndex(&ob::g_rubRecTable, 2);
    ob::g_rubRec.rcd = record;
    return rt::XFastGetKey(&ob::g_rubRecTable, __FILE_NAME__, __LINE__) != 0;
}

// The ids are collected into a vector first, so callers may change marks or read rows while going
// through them without disturbing the walk over the set.
std::vector<int32_t> MarkedCommitments() {
    static rt::Proxy<quentar::s_GetFirstMarkRcd_> s_GetFirstMarkRcd_;
    static rt::Proxy<quentar::s_GetNextMarkRcd_> s_GetNextMarkRcd_;
    std::vector<int32_t> marked;
    int32_t record = 0;
    for (uint8_t more = s_GetFirstMarkRcd_(kMarks, &record); more != 0; more = s_GetNextMarkRcd_(kMarks, &record))
        marked.push_back(record);
    return marked;
}

// The date of the register day in RubRec's buffer; 0 when the statement gives none.
uint16_t RegisterDate() {
    ob::NamedQuery query(sql::kRegisterDate, {ob::FieldOf(ob::g_rubRecTable, "RubRec_DRcd")}, {&g_dateField});
    // Reset first, because a query without a row leaves the field as it was and the previous
    // commitment's date would be returned.
    g_group.date = 0;
    if (query.Run()) query.Next();
    return g_group.date;
}

// The KEKV code of the commitment's first withdrawn line into g_group.kekv; false when it has none.
bool HasWithdrawnLine(int32_t record) {
    g_group.record = record;
    ob::NamedQuery query(sql::kWithdrawnLines, {&g_recordField}, {&g_kekvField, &g_withdrawnField});
    if (!query.Run()) return false;
    // Stops at the first non-zero flag, so g_group.kekv still holds that row's code when
    // CheckMember puts it into its question.
    while (query.Next())
        if (g_group.withdrawn != 0) return true;
    return false;
}

void Warn(const char* text) { rt::XMessBoxStr("Внимание!", text, 0, 0); }

// The member's own checks; 0 refused, 1 passed, 2 left out of the group (unmarked).
int CheckMember(int32_t head, int32_t member, uint16_t headDate, const char* headNumber) {
    static rt::Proxy<quentar::s_MarkRecordAbs_> s_MarkRecordAbs_;
    if (!ReadCommitment(member)) return 0;
    // Equal dates pass. A member whose date comes back as 0 is refused unless the head's date is 0
    // as well.
    if (headDate > RegisterDate()) {
        Warn("Дата группирующего юридического обязательства должна быть наименьшей.");
        return 0;
    }
    if (std::strcmp(ob::g_rubRec.dcCd, headNumber) != 0) {
        maltorn::s_MessBox_(kOtherNumber);
        return 0;
    }
    // A commitment already merged elsewhere has grp set and is refused, even as the head. One that
    // is itself a head is accepted only when it is this head, which lets an existing group take in
    // more members.
    if (ob::g_rubRec.grp != 0 || (ob::g_rubRec.grpHd != 0 && member != head)) {
        Warn("Нельзя выполнить объединение, так как некоторое из обязательств \\nуже используется в другой группе.");
        return 0;
    }
    if (!HasWithdrawnLine(member)) return 1;
    if (maltorn::s_QueryBox_(kWithdrawnQuestion, g_group.kekv) != decl::maltorn::kAnswerYes) return 0;
    s_MarkRecordAbs_(kMarks, member, member, 0);
    return 2;
}

// The breakdown lines RubKEKSQL sums, read whole before the head's lines go; false when it failed.
bool SummedLines(std::vector<ob::RubKekvRecord>& lines) {
    ob::NamedQuery query(sql::kGroupKekvLines, {&g_headField, &g_mergedField},
                         {Line("RubKEK_KEKRcd"), Line("RubKEK_Year"), Line("RubKEK_RcdOU"), Line("RubKEK_KEKNpp"),
                          Line("RubKEK_DRcd"), Line("RubKEK_Otz"), Line("RubKEK_KEKSm"), Line("RubKEK_OwP")});
    // Fields the statement does not deliver stay zero in each copied line instead of carrying over
    // from an earlier row.
    ob::g_rubKekv = {};
    if (!Ran(query)) return false;
    while (query.Next()) lines.push_back(ob::g_rubKekv);
    return true;
}

// Deletes the head's breakdown lines and inserts the summed ones. The lines must already be in
// memory, since the sums include the rows deleted here.
bool ReplaceHeadLines(const std::vector<ob::RubKekvRecord>& lines) {
    TableDescr* table = &ob::g_rubKekvTable;
    rt::ScopeState keep(table);
    rt::XSelectIndex(table, 1);
    ob::g_rubKekv.recRcd = g_group.head;
    // The range limits XDeleteAll to rows with the head's recRcd; without it the deletion would
    // not stop at this commitment. It is lifted before the result is tested, so a failure does not
    // leave it set.
    rt::XRange(table, 1, __FILE_NAME__, __LINE__);
    rt::XDeleteAll(table);
    const bool cleared = rt::YSize(table) == 0;
    rt::XRange(table, 0, __FILE_NAME__, __LINE__);
    if (!cleared) return false;
    rt::XClearRecord(table);
    for (const ob::RubKekvRecord& line : lines) {
        ob::g_rubKekv = line;
        // The statement does not return the owning record, so each line is given the head's id
        // before it is inserted.
        ob::g_rubKekv.recRcd = g_group.head;
        if (rt::XInsertRecord(table) == 0) return false;
    }
    return true;
}

bool Run(const ob::Statement& statement) {
    ob::NamedQuery query(statement, {&g_headField, &g_mergedField}, {});
    return Ran(query);
}

// The head's analytics become the sum of both distributions by card.
bool MergeAnalytics() {
    static rt::Proxy<decl::norgai::f_SaveFinAnl_> f_SaveFinAnl_;
    TableDescr* lines = &ob::g_tFinAnlTable;
    std::vector<ob::FinAnlRecord> sums;
    {
        // The sums are read completely and the query ends with this block, before the working
        // table is emptied and refilled through the same g_finAnl buffer.
        ob::NamedQuery query(
            sql::kGroupAnalytics, {&g_headField, &g_mergedField},
            {ob::FieldOf(ob::g_finAnlTable, "FinAnl_RcdAnl"), ob::FieldOf(ob::g_finAnlTable, "FinAnl_Sm")});
        if (!Ran(query)) return false;
        ob::g_finAnl = {};
        while (query.Next()) sums.push_back(ob::g_finAnl);
    }
    rt::XSelectIndex(lines, 1);
    rt::XDeleteAll(lines);
    for (const ob::FinAnlRecord& sum : sums) {
        ob::g_finAnl = sum;
        if (rt::XInsert(lines) == 0) return false;
    }
    // The call names only the document and no lines, so the working table has to be filled first.
    // A zero result is not noted in g_statementTold, and GroupRubRec then shows the general box.
    return f_SaveFinAnl_(ob::kCommitmentDocCode, g_group.head, 0) != 0;
}

// Copy of the fields the audit text needs, taken while the row is in RubRec's buffer, because the
// audit is written after other rows have replaced it.
struct Merged {
    int32_t rcd;
    int16_t cdDoc;
    uint16_t dtRub;
    char dcCd[TextBytes(100)];
};

Merged Audited() {
    Merged merged{ob::g_rubRec.rcd, ob::g_rubRec.cdDoc, ob::g_rubRec.dtRub, {}};
    rt::XStrCopy(merged.dcCd, ob::g_rubRec.dcCd, sizeof merged.dcCd - 1);
    return merged;
}

// Each commitment of the group as merged into the head, opened and saved.
void WriteGroupAudit(const std::vector<Merged>& members, const Merged& head) {
    static rt::Proxy<decl::weskas::f_FindDoc_> f_FindDoc_;
    // The head is among the members, so it gets its two entries too: a group of three commitments
    // gives six. The name found for the member also stands before the head's number.
    for (const Merged& member : members) {
        char docName[decl::weskas::kDocNameBytes] = "";
        f_FindDoc_(member.cdDoc, 0, docName);
        for (ob::AuditAction action : {ob::kAuditOpened, ob::kAuditSaved})
            ob::WriteAudit(action, member.rcd, "%s №%s %s %v %s %s №%s %s %v", docName, member.dcCd,
                           ob::InLanguage(kDated), static_cast<int>(member.dtRub), ob::InLanguage(kMergedInto), docName,
                           head.dcCd, ob::InLanguage(kDated), static_cast<int>(head.dtRub));
    }
}

// The rows of the group and the head's sum and head flag; false at the first failure, when the
// caller's transaction takes everything back.
bool WriteGroup(int32_t head, const std::vector<int32_t>& marked, std::vector<Merged>& members) {
    int64_t sum = 0;
    for (int32_t record : marked) {
        if (!ReadCommitment(record)) return false;
        // Every marked row counts, the head's own included: a head of 100 with members of 40 and
        // 60 ends with 200. The sum is written only after the loop, when all rows have been read.
        sum += ob::g_rubRec.dcSm;
        members.push_back(Audited());
        if (record == head) {
            ob::g_rubRec.flgCls = 0;
            ob::g_rubRec.grp = 0;
        } else {
            ob::g_rubRec.grp = head;
            ob::g_rubRec.flgCls = 1;
            // The buffer's changes are still unsaved here; XUpdate stores them only after the
            // lines and analytics have moved.
            if (!MergeRubRec(head, record)) return false;
        }
        if (rt::XUpdate(&ob::g_rubRecTable) == 0) return false;
    }
    // The buffer holds the last marked commitment by now, so the head is read again before its sum
    // and flag are set.
    if (!ReadCommitment(head)) return false;
    ob::g_rubRec.dcSm = sum;
    ob::g_rubRec.grpHd = 1;
    return rt::XUpdate(&ob::g_rubRecTable) != 0;
}

}  // namespace

// Runs the head's own checks, then each member's, stopping at the first refusal. It may change the
// mark set, so callers must collect the marked ids afterwards.
int CheckRubRecGrouping(int32_t head) {
    static rt::Proxy<quentar::s_IsRecordMarkedRcd_> s_IsRecordMarkedRcd_;
    static rt::Proxy<quentar::s_SizeMarker_> s_SizeMarker_;
    if (s_IsRecordMarkedRcd_(kMarks, head) == 0 || !ReadCommitment(head)) {
        Warn("Не выбрано группирующее обязательство.");
        return 0;
    }
    const uint16_t headDate = RegisterDate();
    char headNumber[TextBytes(100)];
    // Copied because CheckMember reads each member into the buffer that holds the head's number.
    rt::XStrCopy(headNumber, ob::g_rubRec.dcCd, sizeof headNumber - 1);
    for (int32_t member : MarkedCommitments())
        if (CheckMember(head, member, headDate, headNumber) == 0) return 0;
    // A withdrawn line may have left the head itself out: it would stay head without its sum.
    if (s_IsRecordMarkedRcd_(kMarks, head) == 0) {
        Warn("Не выбрано группирующее обязательство.");
        return 0;
    }
    // The head is known to be marked here, so a single mark means no member is left to merge.
    return s_SizeMarker_(kMarks, 1) == 1 ? 0 : 1;
}

// Sets g_group first, as all the statements below read head and merged from it. The chain stops at
// the first failure, leaving earlier steps for the caller's transaction to take back.
bool MergeRubRec(int32_t head, int32_t merged) {
    g_group.head = head;
    g_group.merged = merged;
    std::vector<ob::RubKekvRecord> lines;
    return SummedLines(lines) && ReplaceHeadLines(lines) && Run(sql::kGroupObligationLines) &&
           Run(sql::kLinkObligationLines) && Run(sql::kGroupObligations) && MergeAnalytics();
}

bool GroupRubRec(int32_t head) {
    static rt::Proxy<quentar::s_SizeMarker_> s_SizeMarker_;
    static rt::Proxy<quentar::s_ClearMarks_> s_ClearMarks_;
    const int count = s_SizeMarker_(kMarks, 1);
    if (count <= 1 || maltorn::s_QueryBox_(kGroupQuestion, count) != decl::maltorn::kAnswerYes) return false;
    TableDescr* rows = &ob::g_rubRecTable;
    rt::ScopeState keep(rows);
    if (CheckRubRecGrouping(head) == 0) return false;
    // Collected after the check, so commitments unmarked there stay out of the group, although the
    // count in the question still included them.
    const std::vector<int32_t> marked = MarkedCommitments();
    std::vector<Merged> members;
    g_statementTold = false;
    {
        rt::TableTransaction transaction(rows);
        if (!transaction.IsOpen() || !WriteGroup(head, marked, members) || transaction.Commit() == 0) {
            if (!g_statementTold) ob::TellNotSaved();
            return false;
        }
    }
    // Brings the head's row back into the buffer, from which Audited takes the number and date
    // named in each audit entry.
    ReadCommitment(head);
    WriteGroupAudit(members, Audited());
    s_ClearMarks_(kMarks);
    return true;
}

}  // namespace velta::ardelin
