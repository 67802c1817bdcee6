// Guarded positioning, opening, counting and insertion (run-time unit SYSLB092).
#include <cstdlib>

#include "service_call.h"
#include "velta/error.h"
#include "velta/procs/maltorn_tables.h"
#include "velta/tables.h"

namespace velta::rt {

namespace {

using S = IMeroBaseService;

// Passes table operations to the bound table service and adds checks where a wrong call would be
// hard to trace. Key commands without a current index are reported and refused, and so is opening
// or creating a table that is already open. The emptiness test and the record count move the
// table, so they first save the position and the record buffer and put both back afterwards. The
// scope classes undo in their destructors: one restores a record buffer, the other rolls back a
// transaction that was not committed. With no service bound, the operations answer zero.
const char kErrorTitle[] = "Ошибка";

const char* OpenStateText(TableDescr* table) { return XIsOpen(table) ? "" : "база не открыта"; }

// A key command needs a current index, except on a keyed view.
bool MayUseKey(TableDescr* table) {
    // The null test only guards the read of the kind; for a null table the answer of XCurIndex
    // decides.
    return (table != nullptr && table->tableKind == kTableKeyedView) || XCurIndex(table) != 0;
}

// The format must take the table name, the open state, the source file and the line, in this
// order. Answers 0 so that a key command can return it as its own failure.
int ReportNoIndex(const char* routine, const char* format, TableDescr* table, const char* sourceFile, unsigned line) {
    VELTA_REPORT(routine, kReportAlways)
    (kErrorTitle, format, TableName(table, "pBase == NULL"), OpenStateText(table), sourceFile, line);
    return 0;
}

// Open and Create refuse a table this module already has open.
template <auto Operation>
int OpenOnce(const char* routine, const char* format, TableDescr* table, uint32_t mode) {
    // Looks at the module's own pointer and does not ask the service.
    if (table != nullptr && table->openTable != nullptr) {
        VELTA_REPORT(routine, kReportAlways)
        (kErrorTitle, format, TableName(table, ""), g_moduleRecord.code, g_moduleRecord.author);
        // Answers 1 although nothing was opened now: the table is already open, and the mode asked
        // for is not applied.
        return 1;
    }
    return ServiceCall<Operation>(table, mode);
}

// YSize refuses these kinds. The table must not be null.
bool IsBlock(const TableDescr* table) {
    return table->tableKind == kTableBlock5 || table->tableKind == kTableBlock7 || table->tableKind == kTableBlock8;
}

// YSize asks such tables for their count, since there is no position to step from. The kinds come
// first, so the service is asked only about the others.
bool WithoutPosition(TableDescr* table) {
    return table->tableKind == kTableArray || table->tableKind == kTableStructure ||
           table->tableKind == kTableKeyedView || ServiceCall<&S::PosState>(table) == 0;
}

// Whether a record lies before or after the current position; position and fields are kept.
int HasRecordAround(TableDescr* table) {
    // Taken before the first step, because stepping can change the record's fields.
    void* copy = XSaveRecBuf(table);
    PositionHandle position = 0;
    ServiceCall<&S::SavePos>(table, &position, 0);
    int found = 0;
    // Prev is tried only when Next finds nothing, as at the end of the table. A step that succeeds
    // is undone at once in the opposite direction.
    if (XNext(table)) {
        XStepBack(table);
        found = 1;
    } else if (XPrev(table)) {
        XStepForward(table);
        found = 1;
    }
    ServiceCall<&S::RestPos>(table, position, 0);
    // Comes after the position, so that whatever restoring the position does to the buffer, the
    // saved fields are what remains.
    XRestRecBuf(table, copy);
    // The copy belongs to the caller of XSaveRecBuf; free accepts null as well.
    std::free(copy);
    return found;
}

}  // namespace

int XSetIndex(TableDescr* table, uint32_t index, const char* sourceFile, unsigned line) {
    // A nonzero answer is passed on as the service gave it; only 0 leads to the report.
    if (int answer = ServiceCall<&S::SetIndex>(table, index)) return answer;
    VELTA_REPORT("XSetIndex", kReportAlways)
    (kErrorTitle, "SetIndex\nНе удалось установить индекс %u\nдля базы %s\n%s\n%s строка %u", index,
     TableName(table, "pBase == NULL\n"), OpenStateText(table), sourceFile, line);
    return 0;
}

// The index is tested first so that a missing one gives a message with the caller's file and line,
// not just a failed lookup.
int XGetKey(TableDescr* table, const char* sourceFile, unsigned line) {
    if (MayUseKey(table)) return ServiceCall<&S::GetKey>(table);
    return ReportNoIndex("XGetKey", "GetKey\nКоманда выдана для базы %s\nбез установленного индекса %s\n%s строка %u",
                         table, sourceFile, line);
}

int XFastGetKey(TableDescr* table, const char* sourceFile, unsigned line) {
    if (MayUseKey(table)) return ServiceCall<&S::FastGetKey>(table);
    return ReportNoIndex("XFastGetKey",
                         "FastGetKey\nКоманда выдана для базы %s\nбез установленного индекса %s\n%s строка %u", table,
                         sourceFile, line);
}

// Only a nonzero n needs an index. On a plain table without a current one, n = 2 is reported and
// answers 0, while n = 0 goes straight to the service.
int XPart(TableDescr* table, unsigned n, const char* sourceFile, unsigned line) {
    if (n == 0 || MayUseKey(table)) return ServiceCall<&S::Part>(table, 16, n);
    return ReportNoIndex("XPart", "Part\nКоманда выдана для базы %s\nбез установленного индекса %s\n%s строка %u",
                         table, sourceFile, line);
}

// Follows the same rule for n as XPart.
int XRange(TableDescr* table, unsigned n, const char* sourceFile, unsigned line) {
    if (n == 0 || MayUseKey(table)) return ServiceCall<&S::Range>(table, 16, n);
    return ReportNoIndex("XRange", "Range\nКоманда выдана для базы %s\nбез установленного индекса %s\n%s строка %u",
                         table, sourceFile, line);
}

// For callers that want the service's own answer, with no index test and no report.
int XGetKeyRaw(TableDescr* table) { return ServiceCall<&S::GetKey>(table); }

int XOpen(TableDescr* table, uint32_t mode) {
    // OpenOnce fills the three places of the format with the table name, the module code and the
    // module author, in that order.
    return OpenOnce<&S::Open>("XOpen", "Open( %s ) вызван на базу,\nуже открытую в этом модуле!\nВызов в %s %s", table,
                              mode);
}

int XCreate(TableDescr* table, uint32_t mode) {
    return OpenOnce<&S::Create>("XCreate", "Create( %s ) вызван на базу,\nуже открытую в этом модуле!\nВызов в %s %s",
                                table, mode);
}

// Goes straight to the service, so a table already open in this module is not stopped here as it
// is in XOpen.
int XOpenEx(TableDescr* table, uint32_t flags) { return ServiceCall<&S::OpenEx>(table, flags); }
int XClose(TableDescr* table) { return ServiceCall<&S::Close>(table); }
int XRemove(TableDescr* table) { return ServiceCall<&S::Remove>(table); }

// Answers 1 or 0 for whether a record was found, not how many there are. A null or closed table
// gives 0 silently, a block gives 0 with a report.
int YSize(TableDescr* table) {
    if (table == nullptr || !XIsOpen(table)) return 0;
    if (IsBlock(table)) {
        VELTA_REPORT("YSize", kReportAlways)("YSize", "Выдан на L-блок %s", TableName(table, ""));
        return 0;
    }
    // Compared with zero and not returned as it is, so a count too wide for an int cannot be cut
    // down to a wrong answer.
    if (WithoutPosition(table)) return ServiceCall<&S::Count>(table, 3) != 0 ? 1 : 0;
    return HasRecordAround(table);
}

// A limit of 0 means no limit, so this walks the table to its end.
int64_t YRecCount(TableDescr* table) { return YRecCountLimit(table, 0); }

// Counts by stepping, so the cost grows with the records passed; a limit ends the walk early. With
// limit 3, a table of ten records answers 3 after three steps, and a table of two answers 2.
int64_t YRecCountLimit(TableDescr* table, int64_t limit) {
    if (table == nullptr || !XIsOpen(table)) return 0;
    void* copy = XSaveRecBuf(table);
    PositionHandle position = 0;
    ServiceCall<&S::SavePos>(table, &position, 1);
    XTop(table);
    const bool positioned = ServiceCall<&S::PosState>(table) != 0;
    int64_t count = 0;
    while ((limit == 0 || count < limit) && (positioned || XUnposition(table)) && XNext(table)) ++count;
    // Restores with mode 1 because the position was saved with mode 1; HasRecordAround pairs its
    // two calls in the same way with 0.
    ServiceCall<&S::RestPos>(table, position, 1);
    XRestRecBuf(table, copy);
    std::free(copy);
    return count;
}

int XInsertRecord(TableDescr* table) {
    // Numbers start at 1: 0 is a draw that failed, and a record must not be stored without one.
    if (maltorn::s_InsertRecordPrm_(table, VELTA_SOURCE_FILE, __LINE__) == 0) return 0;
    return XInsert(table);
}

int XTop(TableDescr* table) { return ServiceCall<&S::Top>(table); }
int XBottom(TableDescr* table) { return ServiceCall<&S::Bottom>(table); }
int XNext(TableDescr* table) { return ServiceCall<&S::Next>(table); }
int XPrev(TableDescr* table) { return ServiceCall<&S::Prev>(table); }
int XPrevStd(TableDescr* table) { return ServiceCall<&S::Prev>(table); }
int XStepBack(TableDescr* table) { return ServiceCall<&S::StepBack>(table); }
int XStepForward(TableDescr* table) { return ServiceCall<&S::StepForward>(table); }
int XHasRecord(TableDescr* table) { return ServiceCall<&S::HasRecord>(table); }
int XLoadCurrent(TableDescr* table) { return ServiceCall<&S::LoadCurrent>(table); }
int XUnposition(TableDescr* table) { return ServiceCall<&S::Unposition>(table); }
int XSetHandler(TableDescr* table, TableHandler handler) { return ServiceCall<&S::SetHandler>(table, handler); }
uint32_t XCurIndex(TableDescr* table) { return ServiceCall<&S::CurIndex>(table); }
int XSelectIndex(TableDescr* table, uint32_t index) { return ServiceCall<&S::SelectIndex>(table, index); }
int XDefineIndex(TableDescr* table, uint32_t index, const char* fieldNames) {
    return ServiceCall<&S::DefineIndex>(table, index, fieldNames);
}
int XHasIndex(TableDescr* table, uint32_t index) { return ServiceCall<&S::HasIndex>(table, index); }
int XKeyExists(TableDescr* table, uint32_t index) { return ServiceCall<&S::KeyExists>(table, 1, index); }
// Passes on the service's count as it is, so test it against 0 and do not expect exactly 1.
int64_t XNotEmpty(TableDescr* table) { return ServiceCall<&S::Count>(table, 1); }
int XInsert(TableDescr* table) { return ServiceCall<&S::Insert>(table); }
int XUpdate(TableDescr* table) { return ServiceCall<&S::Update>(table); }
int XDelete(TableDescr* table) { return ServiceCall<&S::Delete>(table); }
int64_t XDeleteAll(TableDescr* table) { return ServiceCall<&S::DeleteAll>(table); }
int XClearRecord(TableDescr* table) { return ServiceCall<&S::ClearRecord>(table); }
// The caller owns the copy and has to release it with std::free, as the users in this file do
// after XRestRecBuf.
void* XSaveRecBuf(TableDescr* table) { return ServiceCall<&S::SaveRecBuf>(table); }
int XRestRecBuf(TableDescr* table, const void* copy) { return ServiceCall<&S::RestRecBuf>(table, copy); }
int64_t XBookmark(TableDescr* table) { return ServiceCall<&S::Bookmark>(table); }
int XGotoBookmark(TableDescr* table, int64_t bookmark) { return ServiceCall<&S::GotoBookmark>(table, bookmark); }
// Asks the service, whereas OpenOnce looks at the table's openTable pointer.
int XIsOpen(TableDescr* table) { return ServiceCall<&S::IsOpen>(table); }
const char* XDocText(int64_t handle) { return ServiceCall<&S::DocText>(handle); }
int XSetBlockText(TableDescr* table, const char* text) { return ServiceCall<&S::SetBlockText>(table, text); }
int64_t XBlockTextHandle(TableDescr* table, int64_t* place) { return ServiceCall<&S::BlockTextHandle>(table, place); }
int XCopyBlockText(TableDescr* table, int64_t handle, TableDescr* source) {
    return ServiceCall<&S::CopyBlockText>(table, handle, source);
}

ScopeRecBuf::ScopeRecBuf(TableDescr* table) : table_(table) {
    if (table_ != nullptr) copy_ = XSaveRecBuf(table_);
}

// Runs on every way out of the scope, early returns and exceptions included. The table must
// outlive this object.
ScopeRecBuf::~ScopeRecBuf() {
    if (table_ == nullptr) return;
    XRestRecBuf(table_, copy_);
    std::free(copy_);
    copy_ = nullptr;
}

// open_ remembers whether the transaction was begun here. After a failed begin, neither Commit nor
// the destructor touches any transaction.
TableTransaction::TableTransaction(TableDescr* table) : table_(table), open_(ServiceCall<&S::BeginTrans>(table) != 0) {}

// Leaving the scope without a Commit undoes the changes, so an early return or an exception stores
// nothing half done.
TableTransaction::~TableTransaction() {
    if (open_) ServiceCall<&S::RollbackTrans>(table_);
}

int TableTransaction::Commit() {
    if (!open_) return 0;
    // Cleared before the outcome is known, so the destructor does not roll back once more. A
    // second Commit therefore answers 0, even after a successful first one.
    open_ = false;
    if (ServiceCall<&S::CommitTrans>(table_) != 0) return 1;
    // A failed commit may leave the transaction open: ended here, the write lock goes and no
    // later work of this station joins changes that were never stored.
    ServiceCall<&S::RollbackTrans>(table_);
    return 0;
}

}  // namespace velta::rt
