/*
 * Adapters that put table opens, record numbers, record locks and parameter blocks into the
 * procedure table modules call. Opens and closes go straight to the table service. Record calls
 * pass through OnTable, which finds the storage table behind a descriptor and turns an exception
 * from the work into a transcript note and the answer 0. Calls by absolute number also pass
 * through OnRecordNumber, which first turns the number into a bookmark. A descriptor must
 * therefore be open before any record call, and 0 alike means not open, not found, refused or
 * failed.
 */
#include "tables/table_procedures.h"

#include <strings.h>

#include <exception>
#include <string>

#include "core/host.h"
#include "core/procedure_table.h"
#include "storage/record_numbers.h"
#include "storage/storage_error.h"
#include "tables/base_service.h"
#include "tables/parameter_block.h"
#include "values/field_storage.h"
#include "velta/abi/procs/maltorn.h"
#include "velta/abi/procs/maltorn_tables.h"

namespace velta::host {

namespace {

namespace maltorn = decl::maltorn;

// The current host must be set before any procedure here runs, as the pointer is used unchecked.
BaseServiceObject& Service() { return Host::Current()->tables(); }

// Runs `work` on the table of an open descriptor; 0 when it is not open or the engine failed,
// which goes to the transcript.
template <class Work>
int OnTable(const char* procedure, TableDescr* table, Work work) {
    storage::Table* open = Service().TableOf(table);
    if (open == nullptr) return 0;
    try {
        return work(*open);
    } catch (const std::exception& e) {
        Host::Current()->transcript().Note(std::string(procedure) + " " + table->name + ": " + e.what());
        return 0;
    }
}

// The caller's record-number field, when the table has one.
MeroFD* RecordNumberField(const TableDescr& table, const storage::TableSchema& schema) {
    auto column = storage::RecordNumberColumn(schema);
    if (!column || table.fields == nullptr) return nullptr;
    const std::string& name = schema.columns[*column].name;
    // The field array ends in a null pointer. A field without a name is passed over before
    // strcasecmp, which may not be given null, and names match whatever their ASCII case.
    for (MeroFD* const* field = table.fields; *field != nullptr; ++field)
        if ((*field)->kind == kFdData && (*field)->name && strcasecmp((*field)->name, name.c_str()) == 0) return *field;
    return nullptr;
}

void TellLocked(const TableDescr& table) {
    Host::Current()->transcript().Box("Блокировка",
                                      std::string("Запись таблицы ") + table.name + " занята другим пользователем");
}

// Takes a lock on the open table. The user hears of a refusal and of a store that could not answer
// (busy with another process, or read-only); the engine's own words go to the transcript.
template <class Lock>
int TakeLock(const char* procedure, TableDescr* table, storage::Table& open, Lock lock) {
    // StorageError is caught here, inside OnTable's own handler, because a failed lock must reach
    // the user as a box as well as the transcript. Any other exception goes on to OnTable, which
    // only notes it. A refusal and a failure both end in 0.
    try {
        if (lock(open)) return 1;
        TellLocked(*table);
    } catch (const storage::StorageError& e) {
        Host::Current()->transcript().Note(std::string(procedure) + " " + table->name + ": " + e.what());
        Host::Current()->transcript().Box("Блокировка", std::string("Запись таблицы ") + table->name +
                                                            " не удалось заблокировать: хранилище блокировок "
                                                            "занято или доступно только для чтения");
    }
    return 0;
}

int OpenBase(TableDescr* table, int, int mode, const char*) { return Service().Open(table, mode); }
int CloseBase(TableDescr* table, int, const char*) { return Service().Close(table); }
// The table is made and opened at once: the statements reach it before any table-service use would.
constexpr uint32_t kDelayedOpenMode = 2;
int DelayOpenBase(TableDescr* table, int, const char*) { return Service().Open(table, kDelayedOpenMode); }

int InsertRecord(TableDescr* table, const char*, int) {
    return OnTable("s_InsertRecordPrm_", table, [&](storage::Table& open) {
        // The number is drawn before the field is looked at, so it is answered even when the
        // caller's descriptor has no field for it.
        const int64_t number = storage::NextRecordNumber(open);
        MeroFD* field = RecordNumberField(*table, open.Schema());
        int64_t current = 0;
        // Only a field that reads as zero is filled. With 57 drawn, a field holding 0 becomes 57
        // and one holding 12 stays 12, yet the answer is 57 both times.
        if (field && values::ReadStoredInteger(field->storage, field->type, current) && current == 0)
            values::WriteStoredInteger(field->storage, field->type, number);
        return static_cast<int>(number);
    });
}

int LockRecord(int, TableDescr* table, int, const char*, int) {
    return OnTable("s_LockRecordPrm_", table, [&](storage::Table& open) {
        return TakeLock("s_LockRecordPrm_", table, open, [](storage::Table& t) { return t.LockCurrent(); });
    });
}

int UnlockRecord(TableDescr* table, const char*, int) {
    // Unlike a lock, a release that does not succeed shows no box: the caller just gets 0, and an
    // exception is noted by OnTable.
    return OnTable("s_UnlockRecordPrm_", table, [](storage::Table& open) { return open.UnlockCurrent() ? 1 : 0; });
}

int UnlockDelete(TableDescr* table, const char*, int) {
    return OnTable("s_UnlockDeletePrm_", table, [](storage::Table& open) { return open.UnlockDelete() ? 1 : 0; });
}

// Absolute locks are keyed by bookmark: the record is found by its number first.
template <class Lock>
int OnRecordNumber(const char* procedure, TableDescr* table, int32_t record, Lock lock) {
    return OnTable(procedure, table, [&](storage::Table& open) {
        // A number without a bookmark answers 0 before `lock` runs, so a missing record never
        // brings up the box about another user.
        auto bookmark = storage::BookmarkOfRecordNumber(open, record);
        return bookmark ? lock(open, *bookmark) : 0;
    });
}

int LockRecordAbs(TableDescr* table, int32_t record, const char*, int) {
    return OnRecordNumber("s_LockRecordAbsPrm_", table, record, [&](storage::Table& open, int64_t bookmark) {
        // The lambda ignores the record number and locks by the bookmark found for it, while
        // TakeLock supplies the messages.
        return TakeLock("s_LockRecordAbsPrm_", table, open, [&](storage::Table& t) { return t.LockAt(bookmark); });
    });
}

int UnlockRecordAbs(TableDescr* table, int32_t record, const char*, int) {
    return OnRecordNumber("s_UnlockRecordAbsPrm_", table, record,
                          [](storage::Table& open, int64_t bookmark) { return open.UnlockAt(bookmark) ? 1 : 0; });
}

// Answers 1 for a locked record. As 0 stands for a free record and for one that was not found, it
// does not prove that the record exists.
int TestLockRecordAbs(TableDescr* table, int32_t record, const char*, int) {
    return OnRecordNumber("s_TestLockRecordAbsPrm_", table, record,
                          [](storage::Table& open, int64_t bookmark) { return open.IsLockedAt(bookmark) ? 1 : 0; });
}

// A null block answers 0 before it is dereferenced; `fields` is handed on unchecked.
int SaveRkBlk(MeroFD* block, MeroFD* const* fields) { return block && SaveParameterBlock(*block, fields) ? 1 : 0; }
int RestoreRkBlk(const MeroFD* block, MeroFD* const* fields) {
    return block && RestoreParameterBlock(*block, fields) ? 1 : 0;
}

}  // namespace

void AddTableProcedures(ProcedureTable& maltorn) {
    maltorn.Add<maltorn::s_OpenBase_, &OpenBase>();
    maltorn.Add<maltorn::s_CloseBase_, &CloseBase>();
    maltorn.Add<maltorn::s_DelayOpenBase_, &DelayOpenBase>();
    // The delayed close shares the plain adapter, since a delayed open also ends in the service's
    // Open and differs only in its mode.
    maltorn.Add<maltorn::s_DelayCloseBase_, &CloseBase>();
    maltorn.Add<maltorn::s_InsertRecordPrm_, &InsertRecord>();
    maltorn.Add<maltorn::s_LockRecordPrm_, &LockRecord>();
    maltorn.Add<maltorn::s_UnlockRecordPrm_, &UnlockRecord>();
    maltorn.Add<maltorn::s_UnlockDeletePrm_, &UnlockDelete>();
    maltorn.Add<maltorn::s_LockRecordAbsPrm_, &LockRecordAbs>();
    maltorn.Add<maltorn::s_UnlockRecordAbsPrm_, &UnlockRecordAbs>();
    maltorn.Add<maltorn::s_TestLockRecordAbsPrm_, &TestLockRecordAbs>();
    maltorn.Add<maltorn::s_SaveRkBlk_, &SaveRkBlk>();
    maltorn.Add<maltorn::s_RestoreRkBlk_, &RestoreRkBlk>();
}

}  // namespace velta::host
