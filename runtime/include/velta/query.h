// Named SQL statements: a query is given its result columns and parameters as field descriptors,
// prepared with a statement name and text, and executed; the rows come back through a data set
// that is read like any table (XTop, XNext, the fields' storage).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "velta/abi/fd.h"
#include "velta/abi/platform.h"
#include "velta/abi/records.h"

namespace velta::rt {

// A null-terminated array of descriptors the list does not own.
class FdList {
public:
    // Puts the descriptor before the terminator; answers the list, so that additions chain.
    FdList& Add(MeroFD* fd);
    void Clear();
    MeroFD* const* Items() const { return items_.data(); }
    // Array elements, the terminator included.
    uint32_t Count() const { return static_cast<uint32_t>(items_.size()); }
    // Changes with every Add and Clear, never back to an earlier value.
    uint64_t Version() const { return version_; }

private:
    std::vector<MeroFD*> items_{nullptr};
    uint64_t version_ = 0;
};

// What a statement does with rows, as the data set's Execute is told it: the platform's two execute
// flags, 1 and 1 for a statement that reads rows, 0 and 0 for one that changes them.
enum class StatementUse : uint8_t { kChangesRows = 0, kReadsRows = 1 };

class TElementaryQuery {
public:
    TElementaryQuery() = default;
    virtual ~TElementaryQuery();
    TElementaryQuery(const TElementaryQuery&) = delete;
    TElementaryQuery& operator=(const TElementaryQuery&) = delete;

    // Closes and frees the data set and the system parameters and empties the five lists; answers 1.
    virtual int Close();
    // 1 when the statement ran; a failure is reported with the server's message.
    virtual int Execute(StatementUse use = StatementUse::kReadsRows);
    // The text handed to the data set; a derived class may change it.
    virtual const char* TransformSQL(const char* text) { return text; }

    FdList& Fields() { return fields_; }
    FdList& Params() { return params_; }
    FdList& OutParams() { return outParams_; }
    FdList& InOutParams() { return inOutParams_; }
    FdList& BindCols() { return bindCols_; }
    TableDescr* DataSet() { return dataSet_; }
    // Makes the data manager's work base of that name over the shape's fields the statement's data
    // set; 1 when it was found, 0 when the statement has a data set already or the base is not had.
    int AttachBase(TableDescr* shape, const char* name);

    // 1 when prepared; 0 for an empty text, a data set still open (Close first), or a text the
    // server refuses (reported).
    int Prepare(const char* statementName, const char* text, uint8_t flag);
    // A stored-procedure call: the text is sent as it is ("{call " text "}" unless it is braced
    // already), without system parameters or reading without locks; on the current firm's data
    // source, or on the one given. 1 when prepared.
    int PrepareCall(const char* statementName, const char* text, uint8_t flag);
    int PrepareCallOn(const char* statementName, const char* text, const char* dataSource, uint8_t flag);

    // Executions bind no system parameters (SQL_STATION, SQL_USER, SQL_FIRM, SQL_CDSTE, SQL_LNGWIN).
    void SetOptOut(bool optOut) { optOut_ = optOut ? 1 : 0; }
    // Failures answer 0 without a report: for callers whose own callers hear of nothing.
    void SetQuiet(bool quiet) { quiet_ = quiet; }

private:
    int SetUp(const char* statementName, const char* text, const char* rewritten, const char* dataSource, uint8_t flag);
    int Run(IMeroDataset& dataset, const SystemInfo* info, StatementUse use);
    void WriteSystemParams(const SystemInfo* info);
    bool BindLists(IMeroDataset& dataset);
    void Report(const char* operation, const char* statementName, const char* message);

    FdList fields_;
    FdList params_;
    FdList outParams_;
    FdList inOutParams_;
    FdList bindCols_;
    // SQL_STATION, SQL_USER, SQL_FIRM, SQL_CDSTE, SQL_LNGWIN (null where the data manager refused one),
    // owned from their first execution to Close, and the list of those made.
    MeroFD* systemFields_[5] = {};
    FdList systemParams_;
    // The lists' versions when the data set took them (the system list's only when bound).
    using ListVersions = std::array<uint64_t, 4>;
    ListVersions boundVersions_{};
    bool listsBound_ = false;
    TableDescr* dataSet_ = nullptr;
    uint8_t optOut_ = 0;
    bool quiet_ = false;
};

class TSimpleQuery : public TElementaryQuery {
public:
    ~TSimpleQuery() override;
};

// "DSQ=QZSRV:DAT\FIRM_nnn" for the current firm, "DSQ=QZSRV:DAT" without one.
const char* GetSqlDataSource();
// The platform environment's station number; 0 when it refuses.
uint32_t XGetStation();

// The script language's EXECSCRIPT: runs the text as statement "QScript" without reporting a
// failure; 1 when it ran.
uint8_t ExecScript(const char* text);

}  // namespace velta::rt
