/*
 * Holds sets of marked records, one per marker number, in the current host. A mark is a pair: a
 * table with a bookmark, set by MarkRecord, or a null table with a record number, set by
 * MarkRecordAbs and MarkAllRecordsRcd. GetFirstMark starts a walk and GetNextMark continues it;
 * the Rcd forms do the same for marks by number. All four share one remembered position per set,
 * so two walks of the same set cannot be interleaved. WriteToServer copies the marks by number to
 * the SrvMarks table.
 */
#include "record_marks.h"

#include <cstdlib>

#include "core/host.h"
#include "core/linker.h"
#include "core/transcript.h"
#include "platform/platform.h"
#include "storage/catalogue.h"
#include "storage/storage_error.h"
#include "tables/base_service.h"

namespace velta::host {

namespace {

namespace quentar = decl::quentar;

RecordMarks& Current() { return Host::Current()->recordMarks(); }

// Has its own meaning in MarkRecordAbs only; MarkRecord treats it like any other value that is not
// zero and sets the mark.
constexpr int kToggleMark = 2;

}  // namespace

RecordMarks::RecordMarks(Host& host) : host_(host) {
    ProcedureTable& quentar = host.linker().HostModule("QUENTAR");
    quentar.Add<quentar::s_MarkRecord_, &RecordMarks::MarkRecord>();
    quentar.Add<quentar::s_SizeMarker_, &RecordMarks::SizeMarker>();
    quentar.Add<quentar::s_ClearMarks_, &RecordMarks::ClearMarks>();
    quentar.Add<quentar::s_GetFirstMark_, &RecordMarks::GetFirstMark>();
    quentar.Add<quentar::s_GetNextMark_, &RecordMarks::GetNextMark>();
    quentar.Add<quentar::s_MarkRecordAbs_, &RecordMarks::MarkRecordAbs>();
    quentar.Add<quentar::s_MarkAllRecordsRcd_, &RecordMarks::MarkAllRecordsRcd>();
    quentar.Add<quentar::s_IsRecordMarked_, &RecordMarks::IsRecordMarked>();
    quentar.Add<quentar::s_IsRecordMarkedAbs_, &RecordMarks::IsRecordMarkedAbs>();
    quentar.Add<quentar::s_IsRecordMarkedRcd_, &RecordMarks::IsRecordMarkedRcd>();
    quentar.Add<quentar::s_GetFirstMarkRcd_, &RecordMarks::GetFirstMarkRcd>();
    quentar.Add<quentar::s_GetNextMarkRcd_, &RecordMarks::GetNextMarkRcd>();
    quentar.Add<quentar::s_PutMarkedRecordsToServer_, &RecordMarks::PutMarkedRecordsToServer>();
    quentar.Add<quentar::s_DeleteMarkedRecordsFromServer_, &RecordMarks::DeleteMarkedRecordsFromServer>();
}

int RecordMarks::MarkRecord(uint32_t markers, TableDescr* table, int mark, int) {
    RecordMarks& self = Current();
    IMeroBaseService* tables = nullptr;
    if (table == nullptr || self.host_.platform().Hand(IID_IMeroBaseService, reinterpret_cast<void**>(&tables)) != S_OK)
        return 0;
    const bool current = tables->HasRecord(table) != 0;
    const Record record{table, current ? tables->Bookmark(table) : 0};
    tables->Release();
    if (!current) return 0;
    if (mark != 0) {
        self.sets_[markers].insert(record);
    } else {
        self.sets_[markers].erase(record);
    }
    return 1;
}

// Walks the table and marks each row by the number found in recordField's storage, on top of the
// marks already there. The storage has to hold a 32-bit number that Next refreshes for each row.
int RecordMarks::MarkAllRecordsRcd(uint32_t markers, TableDescr* table, const MeroFD* recordField) {
    RecordMarks& self = Current();
    IMeroBaseService* tables = nullptr;
    if (table == nullptr || recordField == nullptr || recordField->storage == nullptr ||
        self.host_.platform().Hand(IID_IMeroBaseService, reinterpret_cast<void**>(&tables)) != S_OK)
        return 0;
    std::set<Record>& set = self.sets_[markers];
    // The walk changes the table's record buffer, so the caller's record is saved here and put
    // back after the loop.
    void* kept = tables->SaveRecBuf(table);
    tables->Top(table);
    while (tables->Next(table) != 0) set.insert({nullptr, *static_cast<const int32_t*>(recordField->storage)});
    tables->RestRecBuf(table, kept);
    std::free(kept);
    tables->Release();
    return 1;
}

int RecordMarks::SizeMarker(uint32_t markers, int) {
    auto it = Current().sets_.find(markers);
    return it == Current().sets_.end() ? 0 : static_cast<int>(it->second.size());
}

int RecordMarks::ClearMarks(uint32_t markers) {
    Current().sets_.erase(markers);
    // The walk goes too; otherwise GetNextMark would carry on from the old position in a set
    // marked afresh.
    Current().iterations_.erase(markers);
    return 1;
}

// Moves the walk to a place in sets_[markers]. Reaching the end drops the remembered mark, so
// GetNextMark gives 0 until a new walk starts. The mark is kept by value, not as an iterator, so
// the caller may erase it before asking for the next.
int RecordMarks::Give(uint32_t markers, std::set<Record>::const_iterator it, int64_t* bookmark) {
    if (it == sets_[markers].end()) {
        iterations_.erase(markers);
        return 0;
    }
    iterations_[markers] = *it;
    *bookmark = it->second;
    return 1;
}

int RecordMarks::GetFirstMark(uint32_t markers, int64_t* bookmark) {
    RecordMarks& self = Current();
    if (bookmark == nullptr) return 0;
    return self.Give(markers, self.sets_[markers].cbegin(), bookmark);
}

// Marks are ordered, so a mark added or removed during the walk does not make it repeat one.
int RecordMarks::GetNextMark(uint32_t markers, int64_t* bookmark) {
    RecordMarks& self = Current();
    auto last = self.iterations_.find(markers);
    if (bookmark == nullptr || last == self.iterations_.end()) return 0;
    // With marks 3, 7 and 9 and 7 given last, the next is 9, even if 7 has been erased meanwhile;
    // a 5 added now is passed over.
    return self.Give(markers, self.sets_[markers].upper_bound(last->second), bookmark);
}

int RecordMarks::MarkRecordAbs(uint32_t markers, int32_t first, int32_t last, int mark) {
    std::set<Record>& set = Current().sets_[markers];
    // Toggling concerns the record last alone. First is not looked at, so this has to come before
    // the range test.
    if (mark == kToggleMark) {
        const Record record{nullptr, last};
        if (set.erase(record) == 0) set.insert(record);
        return 1;
    }
    if (first > last) return 0;
    // The counter has 64 bits, since a 32-bit one would overflow when last is INT32_MAX.
    for (int64_t number = first; number <= last; ++number) {
        if (mark != 0) {
            set.insert({nullptr, number});
        } else {
            set.erase({nullptr, number});
        }
    }
    return 1;
}

// Finds marks by number only: one set by MarkRecord carries its table and does not match the null
// one.
int RecordMarks::IsRecordMarked(uint32_t markers, int32_t record) {
    auto it = Current().sets_.find(markers);
    return it != Current().sets_.end() && it->second.contains({nullptr, record}) ? 1 : 0;
}

uint8_t RecordMarks::IsRecordMarkedAbs(uint32_t markers, int64_t bookmark) {
    auto it = Current().sets_.find(markers);
    return it != Current().sets_.end() && it->second.contains({nullptr, bookmark}) ? 1 : 0;
}

uint8_t RecordMarks::IsRecordMarkedRcd(uint32_t markers, int32_t record) {
    return static_cast<uint8_t>(IsRecordMarked(markers, record));
}

// Marks by number order before those of tables, so the set's first mark is its lowest number.
uint8_t RecordMarks::GetFirstMarkRcd(uint32_t markers, int32_t* record) {
    RecordMarks& self = Current();
    auto first = self.sets_[markers].cbegin();
    if (record == nullptr || first == self.sets_[markers].cend() || first->first != nullptr) return 0;
    int64_t number = 0;
    self.Give(markers, first, &number);
    *record = static_cast<int32_t>(number);
    return 1;
}

// Ends at the first mark of a table: those follow the marks by number.
uint8_t RecordMarks::GetNextMarkRcd(uint32_t markers, int32_t* record) {
    int64_t number = 0;
    if (record == nullptr || GetNextMark(markers, &number) == 0) return 0;
    // GetNextMark has just remembered the mark it gave, and its table tells the kind. With numbers
    // 3 and 8 and one table mark, the calls after 3 give 8 and then 0.
    if (Current().iterations_[markers].first != nullptr) {
        Current().iterations_.erase(markers);
        return 0;
    }
    *record = static_cast<int32_t>(number);
    return 1;
}

int RecordMarks::PutMarkedRecordsToServer(uint32_t markers) {
    return Current().WriteToServer(markers, true, "s_PutMarkedRecordsToServer_") ? 1 : 0;
}

// Removes the server's rows only; the marks in memory stay.
int RecordMarks::DeleteMarkedRecordsFromServer(uint32_t markers) {
    return Current().WriteToServer(markers, false, "s_DeleteMarkedRecordsFromServer_") ? 1 : 0;
}

// The server keeps the set as the station put it last, written whole or not at all.
bool RecordMarks::WriteToServer(uint32_t markers, bool put, const char* procedure) {
    storage::Connection& server = host_.platform().baseService().Catalogue().WorkConnection();
    const int64_t station = host_.config().station;
    try {
        server.Begin();
        try {
            // This station's former rows for the set go first in both cases. For a put the new
            // ones follow in the same transaction, so no old row survives beside them.
            server.Prepare("DELETE FROM SrvMarks WHERE Mark_Set = ? AND Mark_Station = ?")
                .Bind(1, int64_t{markers})
                .Bind(2, station)
                .Run();
            for (const Record& record : put ? sets_[markers] : std::set<Record>{}) {
                // A bookmark means something only with its table, and the row has no place for
                // one.
                if (record.first != nullptr) continue;
                server.Prepare("INSERT INTO SrvMarks (Mark_Set, Mark_Station, Mark_Rcd) VALUES (?, ?, ?)")
                    .Bind(1, int64_t{markers})
                    .Bind(2, station)
                    .Bind(3, record.second)
                    .Run();
            }
        } catch (...) {
            // Any exception here undoes the delete and the inserts. Rethrown, a StorageError
            // becomes a note and false, while others reach the caller.
            server.Rollback();
            throw;
        }
        if (server.Commit()) return true;
        host_.transcript().Note(std::string("QUENTAR ") + procedure + ": commit failed");
    } catch (const storage::StorageError& e) {
        host_.transcript().Note(std::string("QUENTAR ") + procedure + ": " + e.what());
    }
    return false;
}

}  // namespace velta::host
