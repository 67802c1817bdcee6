// A run that posts or recalls a document's rows one by one, each row a document of PELDOR's: one
// write transaction on the database of the document's table, each row's writes in a savepoint of
// it. A row whose writes fail is rolled back alone and reported at the end; the run commits when it
// ends (a break keeps the rows before it), and a failed commit leaves none of its rows and is told.
#pragma once

#include <cstdint>

#include "posting_report.h"
#include "velta/abi/fd.h"
#include "velta/tables.h"

namespace velta::obligations {

class RowPostingBatch {
public:
    RowPostingBatch(TableDescr* table, bool post)
        : table_(table), transaction_(table), report_(post, PostingReport::Unit::kRows) {}
    RowPostingBatch(const RowPostingBatch&) = delete;
    RowPostingBatch& operator=(const RowPostingBatch&) = delete;

    // False when the run's transaction could not begin: then nothing is written.
    bool IsOpen() const { return transaction_.IsOpen(); }

    // The row's writes stay when `write` answers true; a row it refuses (false) is rolled back and
    // reported, and so is one whose savepoint does not open or end.
    template <class Write>
    bool Row(int32_t row, Write&& write) {
        rt::TableTransaction savepoint(table_);
        if (savepoint.IsOpen() && write() && savepoint.Commit() != 0) return true;
        report_.Refused(row);
        return false;
    }

    // The run stores nothing: it could not begin.
    void Abandon() { abandoned_ = true; }
    // Commits the run and tells the user what it did not store; false when it stored nothing
    // (abandoned, or its commit failed).
    bool Finish();

private:
    TableDescr* table_;
    rt::TableTransaction transaction_;
    PostingReport report_;
    bool abandoned_ = false;
};

}  // namespace velta::obligations
