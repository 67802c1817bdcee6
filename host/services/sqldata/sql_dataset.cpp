#include "sqldata/sql_dataset.h"

#include <strings.h>

#include <algorithm>
#include <exception>

#include "core/host.h"
#include "sql/statement_runner.h"
#include "sqldata/sql_data.h"
#include "storage/field_codec.h"
#include "storage/statement.h"
#include "storage/storage_error.h"
#include "tables/base_service.h"
#include "tables/result_rows.h"

namespace velta::host {

namespace {

// The result column of that name, or -1.
int ColumnNamed(const std::vector<std::string>& columns, const char* name) {
    for (size_t c = 0; c < columns.size(); ++c)
        if (strcasecmp(columns[c].c_str(), name) == 0) return static_cast<int>(c);
    return -1;
}

// For each of the fields, the result column of its name, or -1.
std::vector<int> MatchColumns(const std::vector<MeroFD*>& fields, const std::vector<std::string>& columns) {
    std::vector<int> match;
    for (const MeroFD* field : fields) {
        if (field == nullptr) break;
        match.push_back(ColumnNamed(columns, field->name));
    }
    return match;
}

std::vector<std::string> ColumnNames(sqlite3_stmt* statement) {
    std::vector<std::string> names;
    for (int c = 0; c < sqlite3_column_count(statement); ++c) names.emplace_back(sqlite3_column_name(statement, c));
    return names;
}

// A statement that only reads rows: transaction statements count as read-only too, but give no
// columns.
bool IsQuery(sqlite3_stmt* statement) {
    return sqlite3_stmt_readonly(statement) != 0 && sqlite3_column_count(statement) > 0;
}

// How often SQLite prepared the statement again since its first preparation.
int RepreparedCount(sqlite3_stmt* statement) { return sqlite3_stmt_status(statement, SQLITE_STMTSTATUS_REPREPARE, 0); }

sql::CallValue ToCallArgument(const storage::SqlValue& value) {
    struct Convert {
        sql::CallValue operator()(std::monostate) const { return nullptr; }
        sql::CallValue operator()(int64_t v) const { return v; }
        sql::CallValue operator()(double v) const { return v; }
        sql::CallValue operator()(const std::string& v) const { return v; }
        sql::CallValue operator()(const storage::Blob& v) const { return std::string(v.bytes.begin(), v.bytes.end()); }
    };
    return std::visit(Convert{}, value);
}

storage::SqlValue FromCallResult(const sql::CallValue& value) {
    struct Convert {
        storage::SqlValue operator()(std::nullptr_t) const { return std::monostate{}; }
        storage::SqlValue operator()(int64_t v) const { return v; }
        storage::SqlValue operator()(double v) const { return v; }
        storage::SqlValue operator()(const std::string& v) const { return v; }
    };
    return std::visit(Convert{}, value);
}

// Whether `params` (null-terminated) is the list of that kind.
bool SameList(const ParameterList& list, int kind, MeroFD* const* params) {
    if (list.kind != kind) return false;
    size_t i = 0;
    for (; params != nullptr && params[i] != nullptr; ++i)
        if (i == list.fields.size() || list.fields[i] != params[i]) return false;
    return i == list.fields.size();
}

// A literal argument of a {call ...}: a number or a quoted text; anything else is passed as text.
sql::CallValue LiteralArgument(const std::string& text) {
    if (text.size() >= 2 && text.front() == '\'' && text.back() == '\'') {
        std::string unquoted;
        for (size_t i = 1; i + 1 < text.size(); ++i) {
            unquoted += text[i];
            if (text[i] == '\'' && text[i + 1] == '\'') ++i;
        }
        return unquoted;
    }
    if (text == "NULL" || text == "null") return nullptr;
    try {
        size_t used = 0;
        if (text.find_first_of(".eE") == std::string::npos) {
            const long long integer = std::stoll(text, &used);
            if (used == text.size()) return static_cast<int64_t>(integer);
        } else {
            const double real = std::stod(text, &used);
            if (used == text.size()) return real;
        }
    } catch (const std::exception&) {
    }
    return text;
}

}  // namespace

SqlDataset::SqlDataset(Host& host, SqlData& sql, std::string statementName, std::string tableName,
                       MeroFD* const* fields)
    : host_(host), sql_(sql), statementName_(std::move(statementName)), tableName_(std::move(tableName)) {
    for (MeroFD* const* entry = fields; entry != nullptr && *entry != nullptr; ++entry) fields_.push_back(*entry);
    fields_.push_back(nullptr);
    descriptor_.name = tableName_.c_str();
    descriptor_.caption = statementName_.c_str();
    descriptor_.kind = kFdTable;
    descriptor_.tableKind = kTableTemporary;
    descriptor_.fields = fields_.data();
    descriptor_.openTable = static_cast<IMeroTable*>(this);
}

SqlDataset::~SqlDataset() {
    if (host_.tables().IsOpen(&descriptor_)) host_.tables().Close(&descriptor_);
    ReleaseStatement();
}

void SqlDataset::ReleaseStatement() {
    statement_.reset();
    columns_.clear();
    resolvedNow_ = false;
}

void SqlDataset::FollowSchema() {
    sqlite3_stmt* statement = statement_->Handle();
    if (RepreparedCount(statement) == columnsPreparedAs_) return;
    columns_ = ColumnNames(statement);
    columnsPreparedAs_ = RepreparedCount(statement);
    resolvedNow_ = false;
}

HRESULT SqlDataset::QueryInterface(const Guid& iid, void** out) {
    if (iid == IID_IMeroDataset || iid == IID_IMeroUnknown) return Hand(static_cast<IMeroDataset*>(this), out);
    if (out != nullptr) *out = nullptr;
    return E_NOINTERFACE;
}

int SqlDataset::FreeState(PositionHandle handle) {
    storage::Table* table = host_.tables().TableOf(&descriptor_);
    return table != nullptr && table->FreePosition(handle) ? 1 : 0;
}

int SqlDataset::Fail(std::string message) {
    error_ = std::move(message);
    return 1;
}

int SqlDataset::SetText(const char* dataSource, const char* text, int flag) {
    if (dataSource == nullptr || text == nullptr || *text == '\0') return Fail("no statement text");
    executed_ = false;
    // The same text again keeps its prepared statement and its parameters' matching.
    if (ready_ && text_ == text && dataSource_ == dataSource) return 0;
    ready_ = false;
    ReleaseStatement();
    serverStatement_.reset();
    dataSource_ = dataSource;
    text_ = text;
    if (ServerStatements* servers = sql_.servers(); servers != nullptr && servers->Serves(dataSource_)) {
        host_.transcript().Call("dataset.SetText " + statementName_ + " " + dataSource_ + " " + std::to_string(flag));
        return SetServerText(*servers);
    }
    rewrite_ = sql_.rewrites().Get(text_);
    if (!rewrite_->ok()) return Fail(rewrite_->error);
    try {
        connection_ = &host_.tables().Catalogue().DataSource(dataSource_);
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
    if (rewrite_->call && !sql_.procedures().Find(rewrite_->call->name))
        return Fail("unknown server procedure " + rewrite_->call->name);
    // One statement is prepared now, so that a text the server refuses fails here; the statements
    // of a batch may depend on each other and are prepared as they run.
    if (!rewrite_->call && rewrite_->statements.size() == 1 && !rewrite_->inSavepoint) {
        try {
            statement_.emplace(connection_->Prepare(rewrite_->statements.front()));
        } catch (const storage::PrepareError& e) {
            return Fail(e.Reason());
        }
        columns_ = ColumnNames(statement_->Handle());
        columnsPreparedAs_ = RepreparedCount(statement_->Handle());
    }
    ready_ = true;
    return 0;
}

// The server judges the text when it is given, as the host's own catalogue does.
int SqlDataset::SetServerText(ServerStatements& servers) {
    std::string refusal;
    serverStatement_ = servers.Prepare(dataSource_, text_, refusal);
    if (!serverStatement_) return Fail(refusal);
    ready_ = true;
    return 0;
}

int SqlDataset::BindCols(MeroFD* const* columns) {
    if (host_.tables().IsOpen(&descriptor_)) return 0;  // the result table's columns are fixed by now
    fields_.pop_back();
    for (MeroFD* const* entry = columns; entry != nullptr && *entry != nullptr; ++entry) {
        bool known = false;
        for (const MeroFD* field : fields_) known = known || strcasecmp(field->name, (*entry)->name) == 0;
        if (!known) fields_.push_back(*entry);
    }
    fields_.push_back(nullptr);
    descriptor_.fields = fields_.data();
    return 1;
}

int SqlDataset::ClearParams(int) {
    pendingCount_ = 0;
    return 0;
}

int SqlDataset::BindParams(int kind, MeroFD* const* params) {
    if (kind != kSqlParamIn && kind != kSqlParamInOut && kind != kSqlParamOut)
        return Fail("unknown parameter kind " + std::to_string(kind));
    // Most executions bind the lists of the previous one, whose types were checked then; values are
    // checked as they are bound.
    if (pendingCount_ < pending_.size() && SameList(pending_[pendingCount_], kind, params)) {
        ++pendingCount_;
        return 0;
    }
    ParameterList list{kind, {}};
    for (MeroFD* const* entry = params; entry != nullptr && *entry != nullptr; ++entry) {
        if (std::string refusal = TypeRefusal(**entry); !refusal.empty()) return Fail(std::move(refusal));
        list.fields.push_back(*entry);
    }
    if (pendingCount_ == pending_.size()) pending_.emplace_back();
    pending_[pendingCount_++] = std::move(list);
    pendingChanged_ = true;
    return 0;
}

int SqlDataset::Execute(int, int) {
    if (!ready_) return Fail("no statement text");
    error_.clear();
    // A text that may write or end a transaction must find no scan of the connection holding its
    // snapshot; a query leaves the scans be, so a module's walk goes on where it stood.
    if (!serverStatement_ && (!statement_ || !IsQuery(statement_->Handle()))) connection_->ResetScans();
    if (pendingChanged_ || pendingCount_ != params_.size()) {
        params_.assign(pending_.begin(), pending_.begin() + static_cast<ptrdiff_t>(pendingCount_));
        pendingChanged_ = false;
        resolvedNow_ = false;
    }
    try {
        if (serverStatement_) {
            RunOnServer();
        } else if (rewrite_->call) {
            RunCall();
        } else if (statement_) {
            RunSingle();
        } else {
            std::string failure = sql::RunStatements(connection_->Handle(), *rewrite_,
                                                     [this](const std::string& sql) { return RunBatchStatement(sql); });
            if (!failure.empty()) throw storage::StorageError(failure);
        }
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
    executed_ = true;
    return 0;
}

// The statement is reset when its run ends, by either way out.
void SqlDataset::RunSingle() {
    sqlite3_stmt* statement = statement_->Handle();
    if (!resolvedNow_) {
        resolved_.Resolve(statement, params_);
        resolvedNow_ = true;
    }
    resolved_.Bind(statement);
    // The rows go into the storage of the rows two executions back, which the result handed back.
    std::vector<std::vector<storage::SqlValue>>& rows = rowStorage_;
    size_t count = 0;
    int step = sqlite3_step(statement);
    FollowSchema();
    for (; step == SQLITE_ROW; step = sqlite3_step(statement)) {
        if (count == rows.size()) rows.emplace_back();
        std::vector<storage::SqlValue>& row = rows[count++];
        row.resize(columns_.size());
        for (size_t c = 0; c < columns_.size(); ++c) storage::ReadColumn(statement, static_cast<int>(c), row[c]);
    }
    rows.resize(count);
    if (step != SQLITE_DONE) {
        std::string message = sqlite3_errmsg(connection_->Handle());
        sqlite3_reset(statement);
        throw storage::StorageError(message);
    }
    sqlite3_reset(statement);
    if (!columns_.empty()) TakeRows(columns_, rows);
}

// A thrown failure is answered as text too, so that the batch's savepoint is rolled back.
std::string SqlDataset::RunBatchStatement(const std::string& sql) {
    try {
        storage::Statement statement = connection_->Prepare(sql);
        BindParameters(statement.Handle(), params_);
        int step = SQLITE_ROW;
        while (step == SQLITE_ROW) step = sqlite3_step(statement.Handle());
        return step == SQLITE_DONE ? "" : sqlite3_errmsg(connection_->Handle());
    } catch (const storage::PrepareError& e) {
        return e.Reason();
    } catch (const std::exception& e) {
        return e.what();
    }
}

void SqlDataset::RunOnServer() {
    std::vector<storage::SqlValue> values;
    for (const std::string& name : serverStatement_->ParameterNames()) {
        const MeroFD* field = FindParameter(params_, name);
        values.push_back(field != nullptr ? ParameterValue(*field) : storage::SqlValue());
    }
    ServerRows result;
    if (std::string failure = serverStatement_->Run(values, result); !failure.empty())
        throw storage::StorageError(failure);
    if (!result.columns.empty()) TakeRows(result.columns, result.rows);
}

void SqlDataset::RunCall() {
    std::vector<sql::CallValue> arguments;
    for (const std::string& argument : rewrite_->call->arguments) {
        const bool named = !argument.empty() && (argument.front() == ':' || argument.front() == '@');
        if (!named) {
            arguments.push_back(LiteralArgument(argument));
            continue;
        }
        const MeroFD* field = FindParameter(params_, argument);
        arguments.push_back(field ? ToCallArgument(ParameterValue(*field)) : sql::CallValue(nullptr));
    }
    // A procedure's writes are one transaction of the connection (or a savepoint in the caller's),
    // so they commit as every write does.
    connection_->Begin();
    sql::ProcedureResult result = sql_.procedures().Call(connection_->Handle(), rewrite_->call->name, arguments);
    if (!result.error.empty()) {
        connection_->Rollback();
        throw storage::StorageError(result.error);
    }
    if (!connection_->Commit()) throw storage::StorageError(storage::Connection::kTransactionLost);
    std::vector<std::vector<storage::SqlValue>> rows;
    for (const auto& row : result.rows) {
        auto& converted = rows.emplace_back();
        for (const auto& value : row) converted.push_back(FromCallResult(value));
    }
    TakeRows(result.columns, rows);
}

ResultRows& SqlDataset::Result() {
    BaseServiceObject& service = host_.tables();
    if (ResultRows* result = service.ResultOf(&descriptor_)) return *result;
    if (service.OpenResult(&descriptor_) == 0)
        throw storage::StorageError("the result table of " + statementName_ + " cannot be opened");
    descriptor_.openTable = static_cast<IMeroTable*>(this);  // the service set its own object
    return *service.ResultOf(&descriptor_);
}

// Rows replace the previous execution's, which `rows` gets back; each column of the result table
// takes the result column of its name, or stays empty.
void SqlDataset::TakeRows(const std::vector<std::string>& columns, std::vector<std::vector<storage::SqlValue>>& rows) {
    if (!rows.empty()) FillOutputs(columns, rows.front());
    if (fields_.size() == 1) return;  // no columns wanted
    ResultRows& result = Result();
    if (columns != matchedColumns_) {
        matchedColumns_ = columns;
        columnMatch_.clear();
        for (const storage::Column& column : result.Schema().columns)
            columnMatch_.push_back(ColumnNamed(columns, column.name.c_str()));
        matchInOrder_ = columnMatch_.size() == columns.size();
        for (size_t c = 0; c < columnMatch_.size(); ++c)
            matchInOrder_ = matchInOrder_ && columnMatch_[c] == static_cast<int>(c);
    }
    if (!matchInOrder_) {
        for (auto& row : rows) {
            std::vector<storage::SqlValue> ordered;
            ordered.reserve(columnMatch_.size());
            for (int c : columnMatch_)
                ordered.push_back(c >= 0 ? std::move(row[static_cast<size_t>(c)]) : storage::SqlValue());
            row = std::move(ordered);
        }
    }
    result.Replace(rows, sql_.heldRowLimit());
}

void SqlDataset::FillOutputs(const std::vector<std::string>& columns, const std::vector<storage::SqlValue>& row) {
    for (const ParameterList& list : params_) {
        if (list.kind == kSqlParamIn) continue;
        const std::vector<int> match = MatchColumns(list.fields, columns);
        for (size_t f = 0; f < match.size(); ++f) {
            if (match[f] < 0) continue;
            MeroFD& field = *list.fields[f];
            std::vector<unsigned char> scratch(storage::StorageBytes(field));
            storage::WriteField(row[static_cast<size_t>(match[f])], field, scratch.data());
            std::copy(scratch.begin(), scratch.end(), static_cast<unsigned char*>(field.storage));
        }
    }
}

int SqlDataset::StatementText(const char** out) {
    if (out == nullptr || !executed_) return 0;
    *out = text_.c_str();
    return 1;
}

}  // namespace velta::host
