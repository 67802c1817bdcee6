// A page grid over one of the module's statements: the list shows the statement's rows, which it
// reads anew on each reload, and a row is found again by its record number on index 2.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "grid_records.h"
#include "post_documents.h"
#include "statement.h"

namespace velta::ardelin {

class StatementGrid {
public:
    struct Columns {
        const obligations::Statement& statement;
        std::vector<MeroFD*> params;
        std::vector<MeroFD*> results;
        MeroFD* key;                     // the rows' record number (int32), one of the results
        const char* synonym;             // the base the rows stand for
        decl::kavune::DsrxReadRow read;  // or null
        void (*beforeRun)();             // what the statement reads that changes between runs, or null
    };
    StatementGrid(GridRecord& record, Columns columns);
    ~StatementGrid();
    StatementGrid(const StatementGrid&) = delete;
    StatementGrid& operator=(const StatementGrid&) = delete;

    // From the next Open on, the list marks a row in its mark set by the row's record number, which
    // the walks by number read, instead of by its bookmark.
    void MarkByKey() { marks_ = obligations::MarkedBy::kRecord; }
    obligations::MarkedBy Marks() const { return marks_; }
    // From the next Open on, the list calls the procedure after each refresh.
    void AfterRefresh(decl::kavune::DsrxAfterRefresh procedure) { afterRefresh_ = procedure; }
    // Starts the list and reads the rows; false when it could not start or has no data set.
    bool Open();
    void Close();
    // Runs the statement anew and refreshes the list; false when there is no data set.
    bool Reload();
    // Reads every row anew and stands on the row that was current, where it still is.
    void ReadAnew();
    TableDescr* DataSet() const { return record_.dataSet; }
    GridRecord& Record() { return record_; }
    bool HasRow() const;
    // The current row's record number, 0 without a row.
    int32_t CurrentKey() const;
    // Stands on the row of the record by index 2, the data set's index kept; false when it is gone.
    bool Seek(int32_t key);
    // Reads the current row anew with the statement restricted to its record through the filter
    // cell (0 again afterwards): the row takes the new values where it stands, or leaves when its
    // record is gone.
    void RefreshRow(int32_t* restriction);

private:
    bool Run();

    GridRecord& record_;
    Columns columns_;
    obligations::MarkedBy marks_ = obligations::MarkedBy::kBookmark;
    decl::kavune::DsrxAfterRefresh afterRefresh_ = nullptr;
    struct Query;
    std::unique_ptr<Query> query_;
};

}  // namespace velta::ardelin
