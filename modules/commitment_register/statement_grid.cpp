/*
 * Runs a statement into a data set and keeps a grid list in step with it. Open runs the query,
 * starts the list, registers its settings and reloads; Reload swaps in a fresh query and refreshes
 * the list. The query object has to outlive the list's use of its data set, so Close ends the list
 * first. Rows pass through the storage of the result fields, which CurrentKey, Seek and RefreshRow
 * share.
 */
#include "statement_grid.h"

#include "named_query.h"
#include "velta/abi/procs/kavune.h"
#include "velta/module.h"
#include "velta/proxies.h"
#include "velta/tables.h"

namespace velta::ardelin {

namespace {

namespace kavune = decl::kavune;

constexpr uint32_t kKeyIndex = 2;
constexpr int32_t kReadingAnew = 4;  // the list's flags word while every row is read anew

}  // namespace

struct StatementGrid::Query {
    explicit Query(const Columns& columns) : query(columns.statement, {}, {}) {
        for (MeroFD* param : columns.params) query.Params().Add(param);
        for (MeroFD* result : columns.results) query.Results().Add(result);
    }
    obligations::NamedQuery query;
};

StatementGrid::StatementGrid(GridRecord& record, Columns columns) : record_(record), columns_(std::move(columns)) {}
// Defined here, where Query is a complete type, as the unique_ptr member requires.
StatementGrid::~StatementGrid() = default;

bool StatementGrid::Run() {
    if (columns_.beforeRun != nullptr) columns_.beforeRun();
    query_ = std::make_unique<Query>(columns_);
    record_.dataSet = query_->query.Run() ? query_->query.DataSet() : nullptr;
    // Each run yields a new data set, so the key index that Seek selects is defined again when
    // absent.
    if (record_.dataSet != nullptr && rt::XHasIndex(record_.dataSet, kKeyIndex) == 0)
        rt::XDefineIndex(record_.dataSet, kKeyIndex, columns_.key->name);
    return record_.dataSet != nullptr;
}

bool StatementGrid::Open() {
    static rt::Proxy<kavune::s_DSRX_Init_> s_DSRX_Init_;
    static rt::Proxy<kavune::s_DSRX_SetReadCallbackProc_> s_DSRX_SetReadCallbackProc_;
    static rt::Proxy<kavune::s_DSRX_SetUniqueKeys_> s_DSRX_SetUniqueKeys_;
    static rt::Proxy<kavune::s_DSRX_SetBaseSynonym_> s_DSRX_SetBaseSynonym_;
    static rt::Proxy<kavune::s_SDRX_SetMarkAbsField_> s_SDRX_SetMarkAbsField_;
    static rt::Proxy<kavune::s_DSRX_SetAfterRefreshProc_> s_DSRX_SetAfterRefreshProc_;
    if (!Run() || s_DSRX_Init_(&record_, rt::g_meroModule) == 0) {
        record_.dataSet = nullptr;
        query_.reset();
        return false;
    }
    // The settings follow the list's start and precede the first refresh, so that refresh already
    // uses them.
    if (columns_.read != nullptr) s_DSRX_SetReadCallbackProc_(&record_, columns_.read);
    s_DSRX_SetUniqueKeys_(&record_, columns_.key->name);
    s_DSRX_SetBaseSynonym_(&record_, columns_.synonym);
    if (marks_ == obligations::MarkedBy::kRecord) s_SDRX_SetMarkAbsField_(&record_, columns_.key->name);
    if (afterRefresh_ != nullptr) s_DSRX_SetAfterRefreshProc_(&record_, afterRefresh_);
    return Reload();
}

void StatementGrid::Close() {
    static rt::Proxy<kavune::s_DSRX_Term_> s_DSRX_Term_;
    if (record_.dataSet != nullptr) s_DSRX_Term_(&record_);
    record_.dataSet = nullptr;
    query_.reset();
}

bool StatementGrid::Reload() {
    static rt::Proxy<kavune::s_DSRX_Refresh_> s_DSRX_Refresh_;
    // Without a query the grid was never opened or has been closed, and nothing runs.
    if (query_ == nullptr || !Run()) return false;
    s_DSRX_Refresh_(&record_, 0);
    return true;
}

void StatementGrid::ReadAnew() {
    const int32_t current = CurrentKey();
    // Only this bit changes: a flags word of 1 becomes 5 during the reload and 1 again after it.
    record_.one |= kReadingAnew;
    Reload();
    record_.one &= ~kReadingAnew;
    if (current != 0) Seek(current);
}

bool StatementGrid::HasRow() const { return record_.dataSet != nullptr && rt::XHasRecord(record_.dataSet) != 0; }

int32_t StatementGrid::CurrentKey() const {
    if (!HasRow() || rt::XLoadCurrent(record_.dataSet) == 0) return 0;
    // Loading the row has just filled the result fields, so the key is read from its field's
    // storage.
    return *static_cast<const int32_t*>(columns_.key->storage);
}

bool StatementGrid::Seek(int32_t key) {
    TableDescr* rows = record_.dataSet;
    if (rows == nullptr) return false;
    const uint32_t index = rt::XCurIndex(rows);
    rt::XSelectIndex(rows, kKeyIndex);
    *static_cast<int32_t*>(columns_.key->storage) = key;
    const bool found = rt::XGetKey(rows, __FILE_NAME__, __LINE__) != 0;
    rt::XSelectIndex(rows, index);
    return found;
}

void StatementGrid::RefreshRow(int32_t* restriction) {
    static rt::Proxy<kavune::s_DSRX_Refresh_> s_DSRX_Refresh_;
    const int32_t key = CurrentKey();
    if (key == 0) return;
    TableDescr* rows = record_.dataSet;
    *restriction = key;
    {
        // A second query over the same fields leaves the list's data set in place. It skips
        // beforeRun, so the other filter cells keep their present values.
        Query one(columns_);
        if (one.query.Run() && one.query.Next()) {
            // Next has put the fresh values into the shared storage, and the update writes them
            // into the row the list stands on.
            rt::XUpdate(rows);
        } else {
            rt::XDelete(rows);
        }
    }
    *restriction = 0;
    // Refreshes the list from the data set as it now is, without running the full statement again.
    s_DSRX_Refresh_(&record_, 0);
    Seek(key);
}

}  // namespace velta::ardelin
