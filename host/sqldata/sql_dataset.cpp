/*
 * Runs one SQL text or procedure call and copies its rows into a temporary table, which is reached
 * through descriptor_ like other tables. SetText must come before Execute, since it picks the
 * connection and decides the path: a procedure call, a statement prepared in advance, or a batch
 * given to RunStatements. The first two can end in TakeRows, which fills the output parameters
 * from the first row and replaces the table's rows. The inner steps throw; Execute turns the
 * exception into error_ and a return of 1.
 */
#include "sqldata/sql_dataset.h"

#include <strings.h>

#include <exception>

#include "core/host.h"
#include "sql/statement_runner.h"
#include "sqldata/sql_data.h"
#include "storage/field_codec.h"
#include "storage/sql_text.h"
#include "storage/statement.h"
#include "storage/storage_error.h"
#include "tables/base_service.h"

namespace velta::host {

namespace {

// For each of the data set's fields, the result column of its name, or -1.
std::vector<int> MatchColumns(const std::vector<MeroFD*>& fields, const std::vector<std::string>& columns) {
    std::vector<int> match;
    for (const MeroFD* field : fields) {
        // The data set's own field list ends with a null entry, which gets no match; a parameter
        // list has none and is walked to its end.
        if (field == nullptr) break;
        int found = -1;
        // The search stops at the first hit, so of two result columns with the same name the left
        // one counts. Fields ID, NAME against columns name, id give 1, 0.
        for (size_t c = 0; c < columns.size() && found < 0; ++c)
            if (strcasecmp(columns[c].c_str(), field->name) == 0) found = static_cast<int>(c);
        match.push_back(found);
    }
    return match;
}

std::vector<std::string> ColumnNames(sqlite3_stmt* statement) {
    std::vector<std::string> names;
    for (int c = 0; c < sqlite3_column_count(statement); ++c) names.emplace_back(sqlite3_column_name(statement, c));
    return names;
}

sql::SqlValue ToCallArgument(const storage::SqlValue& value) {
    struct Convert {
        sql::SqlValue operator()(std::monostate) const { return nullptr; }
        sql::SqlValue operator()(int64_t v) const { return v; }
        sql::SqlValue operator()(double v) const { return v; }
        sql::SqlValue operator()(const std::string& v) const { return v; }
        // Call values have no binary kind, so the bytes travel as a string, zero bytes included,
        // and would come back from a procedure as text.
        sql::SqlValue operator()(const storage::Blob& v) const { return std::string(v.bytes.begin(), v.bytes.end()); }
    };
    return std::visit(Convert{}, value);
}

storage::SqlValue FromCallResult(const sql::SqlValue& value) {
    struct Convert {
        storage::SqlValue operator()(std::nullptr_t) const { return std::monostate{}; }
        storage::SqlValue operator()(int64_t v) const { return v; }
        storage::SqlValue operator()(double v) const { return v; }
        storage::SqlValue operator()(const std::string& v) const { return v; }
    };
    return std::visit(Convert{}, value);
}

// A literal argument of a {call ...}: a number or a quoted text; anything else is passed as text.
sql::SqlValue LiteralArgument(const std::string& text) {
    if (text.size() >= 2 && text.front() == '\'' && text.back() == '\'') {
        std::string unquoted;
        // Both outer quotes are left out and a doubled quote inside counts once: 'it''s' becomes
        // it's.
        for (size_t i = 1; i + 1 < text.size(); ++i) {
            unquoted += text[i];
            if (text[i] == '\'' && text[i + 1] == '\'') ++i;
        }
        return unquoted;
    }
    if (text == "NULL" || text == "null") return nullptr;
    try {
        size_t used = 0;
        // A dot or an exponent letter makes the text a real number: 1e3 gives 1000.0, while 12
        // gives the integer 12.
        if (text.find_first_of(".eE") == std::string::npos) {
            const long long integer = std::stoll(text, &used);
            // The whole text must be consumed: 12abc stops after 2 characters and stays text. An
            // integer beyond 64 bits makes stoll throw, and the empty catch lets it end as text
            // too.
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

// The temporary table that holds the rows, with the statements that refill it.
struct SqlDataset::Rows {
    storage::Connection* connection = nullptr;
    sqlite3* db = nullptr;
    std::string table;
    sqlite3_stmt* begin = nullptr;  // the refill is one write of the temporary database
    sqlite3_stmt* clear = nullptr;
    sqlite3_stmt* insert = nullptr;
    sqlite3_stmt* end = nullptr;
    // In the order of the insert's markers; TakeRows binds these where a row has NULL or no column
    // for the field.
    std::vector<storage::SqlValue> empty;  // of each field

    ~Rows() {
        // sqlite3_finalize ignores null, so a Rows whose preparation stopped halfway is released
        // as well.
        for (sqlite3_stmt* statement : {begin, clear, insert, end}) sqlite3_finalize(statement);
    }
};

SqlDataset::SqlDataset(Host& host, SqlData& sql, std::string statementName, std::string tableName,
                       MeroFD* const* fields)
    : host_(host), sql_(sql), statementName_(std::move(statementName)), tableName_(std::move(tableName)) {
    for (MeroFD* const* entry = fields; entry != nullptr && *entry != nullptr; ++entry) fields_.push_back(*entry);
    // The null entry ends the list for readers of descriptor_.fields. The descriptor borrows its
    // pointers from fields_, tableName_ and statementName_, so a change to one of these must renew
    // the pointer, as BindCols does.
    fields_.push_back(nullptr);
    descriptor_.name = tableName_.c_str();
    descriptor_.caption = statementName_.c_str();
    descriptor_.kind = kFdTable;
    descriptor_.tableKind = kTableTemporary;
    descriptor_.fields = fields_.data();
    descriptor_.openTable = static_cast<IMeroTable*>(this);
}

SqlDataset::~SqlDataset() {
    // The refill statements refer to the result table, so they are finalized before it is closed.
    // The table is open only once EnsureResultTable has run, hence the test.
    rows_.reset();
    if (host_.tables().IsOpen(&descriptor_)) host_.tables().Close(&descriptor_);
    FinalizeStatement();
}

void SqlDataset::FinalizeStatement() {
    sqlite3_finalize(statement_);
    statement_ = nullptr;
}

HRESULT SqlDataset::QueryInterface(const Guid& iid, void** out) {
    if (iid == IID_IMeroDataset || iid == IID_IMeroUnknown) return Hand(static_cast<IMeroDataset*>(this), out);
    if (out != nullptr) *out = nullptr;
    return E_NOINTERFACE;
}

int SqlDataset::FreeState(PositionHandle handle) {
    // Before the first result there is no open table and so no position to free; the answer is
    // then 0.
    storage::Table* table = host_.tables().TableOf(&descriptor_);
    return table != nullptr && table->FreePosition(handle) ? 1 : 0;
}

int SqlDataset::Fail(std::string message) {
    error_ = std::move(message);
    return 1;
}

int SqlDataset::SetText(const char* dataSource, const char* text, int) {
    if (dataSource == nullptr || text == nullptr || *text == '\0') return Fail("no statement text");
    // The old statement goes before connection_ can change, and StatementText answers nothing
    // until the new text has run. Bound parameters stay; only ClearParams drops them.
    FinalizeStatement();
    executed_ = false;
    dataSource_ = dataSource;
    text_ = text;
    rewrite_ = sql_.rewrites().Get(text_);
    if (!rewrite_->ok()) return Fail(rewrite_->error);
    try {
        connection_ = &host_.tables().Catalogue().DataSource(dataSource_);
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
    if (rewrite_->call) {
        return sql_.procedures().Find(rewrite_->call->name) ? 0
                                                            : Fail("unknown server procedure " + rewrite_->call->name);
    }
    // One statement is prepared now, so that a text the server refuses fails here; the statements
    // of a batch may depend on each other and are prepared as they run.
    if (rewrite_->statements.size() != 1 || rewrite_->inSavepoint) return 0;
    const std::string& statement = rewrite_->statements.front();
    // Execute chooses by this handle: with a prepared statement it takes RunSingle, without one
    // and without a call it takes RunStatements.
    if (sqlite3_prepare_v2(connection_->Handle(), statement.c_str(), static_cast<int>(statement.size()), &statement_,
                           nullptr) != SQLITE_OK) {
        FinalizeStatement();
        return Fail(sqlite3_errmsg(connection_->Handle()));
    }
    return 0;
}

int SqlDataset::BindCols(MeroFD* const* columns) {
    if (rows_) return 0;  // the result table's columns are fixed by now
    // The end marker comes off so that new fields can follow, and is put back below. A column
    // whose name is already there in another case is skipped: with ID present, id and NAME add
    // only NAME. Unlike the methods that answer 0 for success, this one returns 1 when it took the
    // columns.
    fields_.pop_back();
    for (MeroFD* const* entry = columns; entry != nullptr && *entry != nullptr; ++entry) {
        bool known = false;
        for (const MeroFD* field : fields_) known = known || strcasecmp(field->name, (*entry)->name) == 0;
        if (!known) fields_.push_back(*entry);
    }
    fields_.push_back(nullptr);
    // Growing the vector may have moved its array.
    descriptor_.fields = fields_.data();
    return 1;
}

int SqlDataset::ClearParams(int) {
    params_.clear();
    return 0;
}

// The descriptors are kept by pointer, read at each Execute and, for the kinds that carry values
// out, written by it. They must therefore outlive their use here. Lists add up until ClearParams.
int SqlDataset::BindParams(int kind, MeroFD* const* params) {
    if (kind != kSqlParamIn && kind != kSqlParamInOut && kind != kSqlParamOut)
        return Fail("unknown parameter kind " + std::to_string(kind));
    // The list is built aside and joins params_ only when all its fields pass, so a refusal leaves
    // the earlier lists as they were.
    ParameterList list{kind, {}};
    for (MeroFD* const* entry = params; entry != nullptr && *entry != nullptr; ++entry) {
        if (std::string refusal = ParameterRefusal(**entry, kind); !refusal.empty()) return Fail(std::move(refusal));
        list.fields.push_back(*entry);
    }
    params_.push_back(std::move(list));
    return 0;
}

int SqlDataset::Execute(int, int) {
    if (!rewrite_ || !rewrite_->ok() || connection_ == nullptr) return Fail("no statement text");
    error_.clear();
    // The text may write or end a transaction: no scan of the connection may hold its snapshot.
    connection_->ResetScans();
    try {
        if (rewrite_->call) {
            RunCall();
        } else if (statement_ != nullptr) {
            RunSingle();
        } else {
            // The statements of the batch draw on the same parameter lists. No rows are taken from
            // a batch, so the result table and the output parameters keep what they held.
            std::string failure = sql::RunStatements(connection_->Handle(), *rewrite_, [this](sqlite3_stmt* statement) {
                BindParameters(statement, params_);
                return std::string();
            });
            if (!failure.empty()) throw storage::StorageError(failure);
        }
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
    executed_ = true;
    return 0;
}

void SqlDataset::RunSingle() {
    sqlite3_reset(statement_);
    // sqlite3_reset keeps the bindings. Without this call a parameter that has lost its descriptor
    // would run with the previous value instead of NULL.
    sqlite3_clear_bindings(statement_);
    BindParameters(statement_, params_);
    // The column count is known before the first step. A plain UPDATE has none, so TakeRows is not
    // called and the rows of an earlier run stay; a SELECT that finds nothing does reach it and
    // empties the table.
    const bool hasRows = sqlite3_column_count(statement_) > 0;
    std::vector<std::string> columns = hasRows ? ColumnNames(statement_) : std::vector<std::string>{};
    std::vector<std::vector<storage::SqlValue>> rows;
    int step;
    while ((step = sqlite3_step(statement_)) == SQLITE_ROW) {
        std::vector<storage::SqlValue>& row = rows.emplace_back();
        for (size_t c = 0; c < columns.size(); ++c)
            row.push_back(storage::ColumnValue(statement_, static_cast<int>(c)));
    }
    if (step != SQLITE_DONE) {
        // Copied at once, because later calls on the connection may replace the message.
        std::string message = sqlite3_errmsg(connection_->Handle());
        sqlite3_reset(statement_);
        throw storage::StorageError(message);
    }
    // The rows are copied by now, so the statement is reset first and holds no read open during
    // the refill.
    sqlite3_reset(statement_);
    if (hasRows) TakeRows(columns, rows);
}

void SqlDataset::RunCall() {
    std::vector<sql::SqlValue> arguments;
    for (const std::string& argument : rewrite_->call->arguments) {
        // A quoted argument starts with its quote, so ':Id' in quotes is a literal while a bare
        // :Id names a parameter.
        const bool named = !argument.empty() && (argument.front() == ':' || argument.front() == '@');
        if (!named) {
            arguments.push_back(LiteralArgument(argument));
            continue;
        }
        const MeroFD* field = FindParameter(params_, argument);
        // A name without a descriptor is passed as NULL, as BindParameters leaves it for a
        // statement.
        arguments.push_back(field ? ToCallArgument(storage::ReadField(*field)) : sql::SqlValue(nullptr));
    }
    sql::ProcedureResult result = sql_.procedures().Call(connection_->Handle(), rewrite_->call->name, arguments);
    if (!result.error.empty()) throw storage::StorageError(result.error);
    std::vector<std::vector<storage::SqlValue>> rows;
    for (const auto& row : result.rows) {
        auto& converted = rows.emplace_back();
        for (const auto& value : row) converted.push_back(FromCallResult(value));
    }
    // Reached even when the procedure returned no rows, which then empties the result table.
    TakeRows(result.columns, rows);
}

void SqlDataset::EnsureResultTable() {
    // The table is opened for the first result and kept until destruction. From then on BindCols
    // refuses, because the insert is prepared for a fixed set of columns.
    if (rows_) return;
    BaseServiceObject& service = host_.tables();
    if (service.OpenEx(&descriptor_, kOpenTemporaryTable) == 0)
        throw storage::StorageError("the result table of " + statementName_ + " cannot be opened");
    descriptor_.openTable = static_cast<IMeroTable*>(this);  // the service set its own object
    storage::Table* table = service.TableOf(&descriptor_);
    auto rows = std::make_unique<Rows>();
    rows->connection = &table->Database();
    rows->db = table->Database().Handle();
    rows->table = storage::QualifiedName(table->Location().schema, table->Name());
    std::string columns, markers;
    for (const MeroFD* field : fields_) {
        if (field == nullptr) break;
        // Names, markers and empty values grow together, so marker n belongs to field n: two
        // fields give "?, ?".
        columns += (columns.empty() ? "" : ", ") + storage::QuoteIdentifier(field->name);
        markers += markers.empty() ? "?" : ", ?";
        rows->empty.push_back(storage::EmptyValue(storage::KindOf(*field)));
    }
    const std::string clear = "DELETE FROM " + rows->table;
    const std::string insert = "INSERT INTO " + rows->table + " (" + columns + ") VALUES (" + markers + ")";
    const std::pair<const std::string, sqlite3_stmt**> statements[] = {{"SAVEPOINT velta_rows", &rows->begin},
                                                                       {clear, &rows->clear},
                                                                       {insert, &rows->insert},
                                                                       {"RELEASE velta_rows", &rows->end}};
    // The statements still belong to the local Rows, so a failure finalizes those already prepared
    // and leaves rows_ null.
    for (const auto& [text, statement] : statements)
        if (sqlite3_prepare_v2(rows->db, text.c_str(), -1, statement, nullptr) != SQLITE_OK)
            throw storage::StorageError(sqlite3_errmsg(rows->db));
    rows_ = std::move(rows);
}

// Rows replace the previous execution's; each field takes the column of its name, or stays empty.
void SqlDataset::TakeRows(const std::vector<std::string>& columns,
                          const std::vector<std::vector<storage::SqlValue>>& rows) {
    // Done before the column check, so outputs are set even when no result columns are wanted.
    // Without a row they keep their values.
    if (!rows.empty()) FillOutputs(columns, rows.front());
    if (fields_.size() == 1) return;  // no columns wanted
    EnsureResultTable();
    const std::vector<int> match = MatchColumns(fields_, columns);
    auto run = [this](sqlite3_stmt* statement) {
        const int step = sqlite3_step(statement);
        // The reset comes before the check so that a failed statement can be run again;
        // sqlite3_reset reports the step's error anew, so the message is still there to read.
        sqlite3_reset(statement);
        if (step != SQLITE_DONE) throw storage::StorageError(sqlite3_errmsg(rows_->db));
    };
    rows_->connection->ResetScans();  // the refill writes the table a scan may be reading
    // Outside the try: if the savepoint cannot be set, there is nothing to roll back.
    run(rows_->begin);
    try {
        run(rows_->clear);
        for (const auto& row : rows) {
            for (size_t f = 0; f < match.size(); ++f) {
                const storage::SqlValue* value = match[f] >= 0 ? &row[static_cast<size_t>(match[f])] : nullptr;
                // The result table's columns hold no NULL: a missing value is the field's empty one.
                if (value == nullptr || std::holds_alternative<std::monostate>(*value)) value = &rows_->empty[f];
                // Markers count from 1, fields from 0. Each marker is bound anew for each row, so
                // no value carries over from the row before.
                storage::BindValue(rows_->insert, static_cast<int>(f) + 1, *value);
            }
            run(rows_->insert);
        }
    } catch (...) {
        // ROLLBACK TO brings the earlier rows back but leaves the savepoint open, so RELEASE must
        // follow. The exception then goes on to Execute.
        sqlite3_exec(rows_->db, "ROLLBACK TO velta_rows; RELEASE velta_rows", nullptr, nullptr, nullptr);
        throw;
    }
    run(rows_->end);
    host_.tables().Top(&descriptor_);
}

void SqlDataset::FillOutputs(const std::vector<std::string>& columns, const std::vector<storage::SqlValue>& row) {
    for (const ParameterList& list : params_) {
        if (list.kind == kSqlParamIn) continue;
        const std::vector<int> match = MatchColumns(list.fields, columns);
        for (size_t f = 0; f < match.size(); ++f) {
            if (match[f] < 0) continue;
            MeroFD& field = *list.fields[f];
            // The value is converted into a buffer of the field's size first, so a conversion that
            // throws leaves the field's storage untouched. Fields handled before it keep their new
            // values.
            std::vector<unsigned char> scratch(storage::StorageBytes(field));
            storage::WriteField(row[static_cast<size_t>(match[f])], field, scratch.data());
            std::copy(scratch.begin(), scratch.end(), static_cast<unsigned char*>(field.storage));
        }
    }
}

// Returns 1 with the text as it was given to SetText, not the rewritten one. The pointer is
// borrowed and holds until the next SetText or the end of the data set; on 0, out is left alone.
int SqlDataset::StatementText(const char** out) {
    if (out == nullptr || !executed_) return 0;
    *out = text_.c_str();
    return 1;
}

}  // namespace velta::host
