/*
 * Prepares, binds and executes SQL statements on a host data set held in dataSet_. Prepare
 * rewrites the text for the server and PrepareCall wraps it as a procedure call; both end in
 * SetUp, which makes the data set if needed, sets the text and binds the columns. Execute then
 * refreshes the system parameters, hands over the parameter lists if they have changed and runs
 * the statement. An open query has to be closed before it is set up again.
 */
#include <cstdarg>
#include <cstdlib>
#include <iterator>
#include <string>

#include "linker_internal.h"
#include "velta/abi/procs/sql_protocol.h"
#include "velta/error.h"
#include "velta/fields.h"
#include "velta/module.h"
#include "velta/procs/maltorn.h"
#include "velta/procs/maltorn_sql.h"
#include "velta/query.h"
#include "velta/tables.h"

namespace velta::rt {

namespace {

namespace kavune {
inline rt::Proxy<decl::kavune::s_WriteSqlProt_> s_WriteSqlProt_;
}  // namespace kavune

// The data set's own operations, or null when it has none open.
class DatasetRef {
public:
    // QueryInterface hands over a counted reference, which the destructor gives back; a table that
    // does not offer the interface leaves the object null.
    explicit DatasetRef(TableDescr* dataSet) {
        if (dataSet == nullptr || dataSet->openTable == nullptr) return;
        void* out = nullptr;
        if (static_cast<IMeroTable*>(dataSet->openTable)->QueryInterface(IID_IMeroDataset, &out) == S_OK)
            dataset_ = static_cast<IMeroDataset*>(out);
    }
    ~DatasetRef() {
        if (dataset_ != nullptr) dataset_->Release();
    }
    DatasetRef(const DatasetRef&) = delete;
    DatasetRef& operator=(const DatasetRef&) = delete;
    IMeroDataset* operator->() const { return dataset_; }
    IMeroDataset* get() const { return dataset_; }
    explicit operator bool() const { return dataset_ != nullptr; }

private:
    IMeroDataset* dataset_ = nullptr;
};

// The order has to match the values array in WriteSystemParams, which pairs names and values by
// index.
constexpr const char* kSystemParamNames[] = {"SQL_STATION", "SQL_USER", "SQL_FIRM", "SQL_CDSTE", "SQL_LNGWIN"};

void WriteProtocol(const char* format, ...) {
    static rt::Proxy<decl::quentar::s_WriteProtocol_> writeProtocol;
    va_list args;
    va_start(args, format);
    writeProtocol(format, args);
    va_end(args);
}

const char* NameOf(const TableDescr* dataSet) {
    return dataSet != nullptr && dataSet->caption != nullptr ? dataSet->caption : "";
}

}  // namespace

TElementaryQuery::~TElementaryQuery() { Close(); }

TSimpleQuery::~TSimpleQuery() = default;

void TElementaryQuery::Report(const char* operation, const char* statementName, const char* message) {
    if (quiet_) return;
    VELTA_REPORT(operation, kReportAlways)("Error", "SQL statement %s failed:\n%s", statementName, message);
}

// Can be called again or with nothing open, since pointers are nulled once freed. Descriptors the
// caller put in the lists are forgotten, not freed.
int TElementaryQuery::Close() {
    // After detach (a query left open until the library unloads) the data manager is gone and has
    // freed whatever it made, these descriptors too.
    for (MeroFD*& fd : systemFields_) {
        if (fd != nullptr && g_meroModule != nullptr) DmFreeFD(fd);
        fd = nullptr;
    }
    systemParams_.Clear();
    listsBound_ = false;
    if (dataSet_ != nullptr) {
        if (g_meroBaseService != nullptr) g_meroBaseService->Close(dataSet_);
        DmFreeBase(dataSet_);
        dataSet_ = nullptr;
    }
    for (FdList* list : {&fields_, &params_, &outParams_, &inOutParams_, &bindCols_}) list->Clear();
    return 1;
}

// Uses a data set found by name in shape instead of one made by SetUp; an earlier one is not
// replaced, and Close later frees the attached one.
int TElementaryQuery::AttachBase(TableDescr* shape, const char* name) {
    if (dataSet_ != nullptr) return 0;
    dataSet_ = DmFindFD(shape, name);
    return dataSet_ != nullptr ? 1 : 0;
}

int TElementaryQuery::Prepare(const char* statementName, const char* text, uint8_t flag) {
    maltorn::s_SetReadNolock_(1);
    char* rewritten = maltorn::s_CommutateSQLTextC_(text);
    const char* dataSource = GetSqlDataSource();
    // SetUp gets the original text as well, to tell an empty statement from a failed rewrite; the
    // rewritten copy belongs to this method and is freed whatever the answer.
    const int answer = SetUp(statementName, text, rewritten, dataSource, flag);
    std::free(rewritten);
    return answer;
}

int TElementaryQuery::PrepareCall(const char* statementName, const char* text, uint8_t flag) {
    return PrepareCallOn(statementName, text, GetSqlDataSource(), flag);
}

int TElementaryQuery::PrepareCallOn(const char* statementName, const char* text, const char* dataSource, uint8_t flag) {
    // Calls run without the system parameters, and Close leaves this choice in place.
    optOut_ = 1;
    if (text == nullptr || *text == '\0') return SetUp(statementName, text, text, dataSource, flag);
    // For example, p_Sum(?) becomes {call p_Sum(?)}, while a text that already starts with a brace
    // is taken as it is.
    const std::string call = *text == '{' ? std::string(text) : "{call " + std::string(text) + "}";
    return SetUp(statementName, text, call.c_str(), dataSource, flag);
}

int TElementaryQuery::SetUp(const char* statementName, const char* text, const char* rewritten, const char* dataSource,
                            uint8_t flag) {
    if (dataSet_ != nullptr && dataSet_->openTable != nullptr) return 0;  // the caller must Close first
    // An attached data set that is not open is used here; otherwise a new one is made from
    // fields_.
    if (dataSet_ == nullptr) {
        IMeroDataManager* manager = GetDataManager();
        if (manager == nullptr ||
            manager->CreateDataset(0, statementName, 0, fields_.Items(), 0, "SQL Dataset", 0, 0, &dataSet_) != 0) {
            dataSet_ = nullptr;
            return 0;
        }
    }
    // An empty text answers 0 without a report, and the data set stays for a later call.
    if (text == nullptr || *text == '\0') return 0;
    if (rewritten == nullptr || *rewritten == '\0') {
        Report("TElementaryQuery::Prepare", statementName, "the text cannot be rewritten for the server");
        return 0;
    }
    std::string failure;
    {
        DatasetRef dataset(dataSet_);  // released before Close frees the data set
        // The two answers are read in opposite senses: SetText has to give 0 and BindCols
        // non-zero.
        if (dataset && dataset->SetText(dataSource, TransformSQL(rewritten), flag == 1 ? -1 : 0) == 0 &&
            dataset->BindCols(bindCols_.Items()) != 0)
            return 1;
        failure = dataset ? dataset->LastError() : "no data set";
    }
    Report("TElementaryQuery::Prepare", statementName, failure.c_str());
    Close();
    return 0;
}

int TElementaryQuery::Execute(StatementUse use) {
    DatasetRef dataset(dataSet_);
    if (!dataset) return 0;
    const SystemInfo* info = maltorn::s_GetDornInfo_();
    // Comes before BindLists: the first run adds the system descriptors, and the list would
    // otherwise be bound empty.
    if (optOut_ == 0) WriteSystemParams(info);
    if (!BindLists(*dataset.get())) {
        Report("TElementaryQuery::Execute", NameOf(dataSet_), dataset->LastError());
        return 0;
    }
    const int answer = Run(*dataset.get(), info, use);
    if (answer == 0) Report("TElementaryQuery::Execute", NameOf(dataSet_), dataset->LastError());
    return answer;
}

// Hands the parameter lists to the data set unless it holds them as they are since the last
// execution; false when it refuses one.
bool TElementaryQuery::BindLists(IMeroDataset& dataset) {
    // Add and Clear raise a list's version, so params_ going from 3 to 4 is enough to have the
    // lists bound again. With the system parameters opted out, their version counts as 0.
    const ListVersions versions = {params_.Version(), outParams_.Version(), inOutParams_.Version(),
                                   optOut_ == 0 ? systemParams_.Version() : 0};
    if (listsBound_ && versions == boundVersions_) return true;
    // Cleared first, so that a refusal half-way makes the next execution bind everything afresh.
    listsBound_ = false;
    dataset.ClearParams(0);
    if (dataset.BindParams(kSqlParamIn, params_.Items()) != 0 ||
        dataset.BindParams(kSqlParamOut, outParams_.Items()) != 0 ||
        dataset.BindParams(kSqlParamInOut, inOutParams_.Items()) != 0 ||
        (optOut_ == 0 && dataset.BindParams(kSqlParamIn, systemParams_.Items()) != 0))
        return false;
    boundVersions_ = versions;
    listsBound_ = true;
    return true;
}

// The system parameters are made on the first execution that binds them and kept until Close;
// each execution writes the values of the moment.
void TElementaryQuery::WriteSystemParams(const SystemInfo* info) {
    // A cleared list still holds its closing null, so a count of 1 means no descriptors yet.
    if (systemParams_.Count() == 1) {
        for (size_t i = 0; i < std::size(kSystemParamNames); ++i) {
            systemFields_[i] = DmCreateFD(kTypeInt32, 0, 0, kSystemParamNames[i], 0, 0);
            if (systemFields_[i] != nullptr) systemParams_.Add(systemFields_[i]);
        }
    }
    const int32_t values[] = {static_cast<int32_t>(XGetStation()), info ? static_cast<int32_t>(info->user) : 0,
                              info ? static_cast<int32_t>(info->firm) : 0, info ? static_cast<int32_t>(info->site) : 0,
                              info ? static_cast<int32_t>(info->language) : 0};
    // Only the storage changes, not the list's version, so BindLists can skip the rebinding. A
    // descriptor that could not be made is passed over.
    for (size_t i = 0; i < std::size(values); ++i)
        if (systemFields_[i] != nullptr) *static_cast<int32_t*>(systemFields_[i]->storage) = values[i];
}

// Executes; in debug mode the statement is timed and its text goes to the protocol.
int TElementaryQuery::Run(IMeroDataset& dataset, const SystemInfo* info, StatementUse use) {
    const bool debug = info != nullptr && (info->flags & kSystemFlagDebug) != 0;
    const uint64_t start = debug && g_meroFormat != nullptr ? g_meroFormat->Milliseconds() : 0;
    const int flag = static_cast<int>(use);
    const int answer = dataset.Execute(flag, flag) == 0 ? 1 : 0;
    const char* text = nullptr;
    // The protocol is written for a failed execution too, as long as the statement text can be
    // had.
    if (!debug || dataset.StatementText(&text) == 0) return answer;
    if ((LinkerFlags() & kLinkerFlagSqlProtocol) != 0) {
        const uint64_t elapsed = g_meroFormat != nullptr ? g_meroFormat->Milliseconds() - start : 0;
        const int64_t rows = g_meroBaseService != nullptr ? g_meroBaseService->Count(dataSet_, 4) : 0;
        kavune::s_WriteSqlProt_(static_cast<uint32_t>(elapsed), NameOf(dataSet_), text, g_meroModule, 0, rows);
        XTop(dataSet_);
    }
    WriteProtocol("%s", text);  // the text goes in as data, never as a format
    return answer;
}

// Runs a text once without reports; the local query closes itself on return.
uint8_t ExecScript(const char* text) {
    TSimpleQuery query;
    query.SetQuiet(true);
    return query.Prepare("QScript", text, 1) == 1 && query.Execute() == 1 ? 1 : 0;
}

}  // namespace velta::rt
