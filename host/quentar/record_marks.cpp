/*
 * Keeps a set of marked records for each marker number, with calls to mark, unmark, count, clear
 * and walk them. A record is identified by its table and its bookmark. A walk stores the last
 * record given, not an iterator, and so there is one walk at a time for each number: GetFirstMark
 * starts it and GetNextMark continues it.
 */
#include "record_marks.h"

#include "core/host.h"
#include "core/linker.h"
#include "platform/platform.h"

namespace velta::host {

namespace {

namespace q = decl::quentar;

RecordMarks& Current() { return Host::Current()->recordMarks(); }

}  // namespace

RecordMarks::RecordMarks(Host& host) : host_(host) {
    ProcedureTable& quentar = host.linker().HostModule("QUENTAR");
    quentar.Add<q::s_MarkRecord_, &RecordMarks::MarkRecord>();
    quentar.Add<q::s_SizeMarker_, &RecordMarks::SizeMarker>();
    quentar.Add<q::s_ClearMarks_, &RecordMarks::ClearMarks>();
    quentar.Add<q::s_GetFirstMark_, &RecordMarks::GetFirstMark>();
    quentar.Add<q::s_GetNextMark_, &RecordMarks::GetNextMark>();
}

// Marks the record the table currently stands on, or removes its mark when mark is 0. Without a
// current record nothing changes and the answer is 0.
int RecordMarks::MarkRecord(uint32_t markers, TableDescr* table, int mark, int) {
    RecordMarks& self = Current();
    IMeroBaseService* tables = nullptr;
    if (table == nullptr || self.host_.platform().Hand(IID_IMeroBaseService, reinterpret_cast<void**>(&tables)) != S_OK)
        return 0;
    const bool current = tables->HasRecord(table) != 0;
    const Record record{table, current ? tables->Bookmark(table) : 0};
    // The bookmark has been read by now, so the interface is released here, ahead of both ways
    // out.
    tables->Release();
    if (!current) return 0;
    if (mark != 0) {
        // Marking a record twice keeps one entry, and removing a mark that is not there also
        // answers 1.
        self.sets_[markers].insert(record);
    } else {
        self.sets_[markers].erase(record);
    }
    return 1;
}

int RecordMarks::SizeMarker(uint32_t markers, int) {
    // Using find avoids creating an empty set for a number that is only counted.
    auto it = Current().sets_.find(markers);
    return it == Current().sets_.end() ? 0 : static_cast<int>(it->second.size());
}

int RecordMarks::ClearMarks(uint32_t markers) {
    Current().sets_.erase(markers);
    // The walk is dropped with the marks, so GetNextMark answers 0 until GetFirstMark starts
    // again.
    Current().iterations_.erase(markers);
    return 1;
}

int RecordMarks::Give(uint32_t markers, std::set<Record>::const_iterator it, int64_t* bookmark) {
    if (it == sets_[markers].end()) {
        // Forgetting the position at the end makes further GetNextMark calls answer 0. The
        // caller's bookmark is left as it was.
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
    // upper_bound does not need the last record to be still in the set. With bookmarks 3, 5 and 8
    // in one table, removing 5 after it was given still leads to 8.
    return self.Give(markers, self.sets_[markers].upper_bound(last->second), bookmark);
}

}  // namespace velta::host
