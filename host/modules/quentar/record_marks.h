// QUENTAR's record marks: numbered sets of marked records. A record is named by its table and the
// table service's bookmark of it, so marks survive moves of the table's cursor.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <utility>

#include "velta/abi/procs/quentar.h"

namespace velta::host {

class Host;

class RecordMarks {
public:
    explicit RecordMarks(Host& host);

    static int MarkRecord(uint32_t markers, TableDescr* table, int mark, int reserved);
    static int SizeMarker(uint32_t markers, int reserved);
    static int ClearMarks(uint32_t markers);
    static int GetFirstMark(uint32_t markers, int64_t* bookmark);
    static int GetNextMark(uint32_t markers, int64_t* bookmark);
    static int MarkRecordAbs(uint32_t markers, int32_t first, int32_t last, int mark);
    static int MarkAllRecordsRcd(uint32_t markers, TableDescr* table, const MeroFD* recordField);
    static int IsRecordMarked(uint32_t markers, int32_t record);
    // A record of no table, as s_MarkRecordAbs_ marks it, named by a bookmark.
    static uint8_t IsRecordMarkedAbs(uint32_t markers, int64_t bookmark);
    static uint8_t IsRecordMarkedRcd(uint32_t markers, int32_t record);
    static uint8_t GetFirstMarkRcd(uint32_t markers, int32_t* record);
    static uint8_t GetNextMarkRcd(uint32_t markers, int32_t* record);
    static int PutMarkedRecordsToServer(uint32_t markers);
    static int DeleteMarkedRecordsFromServer(uint32_t markers);

private:
    // A record marked by its number has no table.
    using Record = std::pair<const TableDescr*, int64_t>;

    // Gives the mark of the set at `it`, or 0 at its end, and keeps it as the iteration's place.
    int Give(uint32_t markers, std::set<Record>::const_iterator it, int64_t* bookmark);

    // The station's rows of the set on the server are replaced by its marks by number (put) or
    // deleted; false, reported, when the server refused.
    bool WriteToServer(uint32_t markers, bool put, const char* procedure);

    Host& host_;
    std::map<uint32_t, std::set<Record>> sets_;
    std::map<uint32_t, Record> iterations_;  // the mark each set's iteration gave last
};

}  // namespace velta::host
