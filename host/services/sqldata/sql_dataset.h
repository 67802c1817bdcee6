// An SQL data set: a named statement on a data source, its parameters, and the rows of its last
// execution in a temporary table that the table service reads like any other, so navigation,
// counting and indexes defined on the result work as on tables (a small result is held in memory
// until an operation needs it in the table: tables/result_rows.h).
#pragma once

#include <sqlite3.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/com_object.h"
#include "sql/rewrite.h"
#include "sqldata/parameter_binding.h"
#include "sqldata/server_statements.h"
#include "storage/connection.h"
#include "storage/sql_value.h"
#include "storage/statement.h"
#include "velta/abi/platform.h"

namespace velta::host {

class Host;
class ResultRows;
class SqlData;

class SqlDataset final : public SharedObject<IMeroDataset> {
public:
    // `tableName` is unique in the process: two data sets of one statement name never share rows.
    SqlDataset(Host& host, SqlData& sql, std::string statementName, std::string tableName, MeroFD* const* fields);
    ~SqlDataset();
    SqlDataset(const SqlDataset&) = delete;
    SqlDataset& operator=(const SqlDataset&) = delete;

    TableDescr* Descriptor() { return &descriptor_; }

    HRESULT QueryInterface(const Guid& iid, void** out) override;
    int FreeState(PositionHandle handle) override;
    int SetText(const char* dataSource, const char* text, int flag) override;
    int BindCols(MeroFD* const* columns) override;
    int ClearParams(int reserved) override;
    int BindParams(int kind, MeroFD* const* params) override;
    int Execute(int use, int sameUse) override;
    int StatementText(const char** out) override;
    const char* LastError() override { return error_.c_str(); }

private:
    // Answers 1 after keeping the message of a failure.
    int Fail(std::string message);
    void RunSingle();
    void RunCall();
    void TakeRows(const std::vector<std::string>& columns, std::vector<std::vector<storage::SqlValue>>& rows);
    ResultRows& Result();
    void FillOutputs(const std::vector<std::string>& columns, const std::vector<storage::SqlValue>& row);
    // Gives the statement back to its connection's cache.
    void ReleaseStatement();
    // Reads the result columns anew when SQLite prepared the statement again for a changed schema.
    void FollowSchema();
    // Runs one statement of a batch with the parameters bound; the error text, or empty.
    std::string RunBatchStatement(const std::string& sql);
    // The text on a connected server, its markers bound from the parameters of their names.
    int SetServerText(ServerStatements& servers);
    void RunOnServer();

    Host& host_;
    SqlData& sql_;
    std::string statementName_;
    std::string tableName_;
    TableDescr descriptor_;
    std::vector<MeroFD*> fields_;         // the data set's columns, null-terminated
    std::vector<ParameterList> params_;   // of the last execution
    std::vector<ParameterList> pending_;  // of the next one, as the caller binds them: the first pendingCount_
    size_t pendingCount_ = 0;
    bool pendingChanged_ = false;  // a list other than the one in its place was bound since the last execution
    ResolvedParameters resolved_;  // params_ matched to the statement
    bool resolvedNow_ = false;
    std::string dataSource_;
    std::string text_;
    std::unique_ptr<ServerStatement> serverStatement_;  // when the data source names a connected server
    std::shared_ptr<const sql::RewriteResult> rewrite_;
    storage::Connection* connection_ = nullptr;  // of the data source
    // The prepared text when it is one statement, kept for the data set's life (or its text's).
    std::optional<storage::Statement> statement_;
    std::vector<std::string> columns_;                        // its result columns
    std::vector<std::vector<storage::SqlValue>> rowStorage_;  // rows read, reused from run to run
    int columnsPreparedAs_ = 0;  // SQLite's count of its preparations again when columns_ were read
    bool ready_ = false;         // the text was taken and can run
    std::vector<std::string> matchedColumns_;
    std::vector<int> columnMatch_;  // for each column of the result table, the result column of matchedColumns_
    bool matchInOrder_ = false;     // every column is the result column of its place
    bool executed_ = false;
    std::string error_;
};

}  // namespace velta::host
