/*
 * Runs a table or a statement over ODBC and moves its rows between the server, a row image and the
 * descriptor's fields. Open or Create finds the connection, prepares the texts and publishes an
 * open-table object, whose presence in the descriptor is what being open means. A data set has
 * that object from construction and gets its connection in Execute. Next fills the row image and
 * then the fields, while Insert goes the other way. Keyed work needs DefineIndex, SetIndex, and
 * then GetKey or an Insert to remember a key. Release ends it all and detaches the object from
 * outside holders.
 */
#include "catalogue_base.h"

#include <sqlext.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "core/com_object.h"
#include "field_values.h"
#include "server_names.h"
#include "server_tables.h"
#include "storage/field_codec.h"
#include "velta/abi/ascii_case.h"

namespace velta::host {

namespace {

constexpr size_t kStreamPiece = 4096;

// A record as a stream of bytes, handed out by GetRecord.
class RecordStream final : public OwnedObject<IMeroStream> {
public:
    // The position starts at the end, so a reader has to Seek to 0 first, while a Write appends.
    explicit RecordStream(std::string bytes) : bytes_(std::move(bytes)), position_(bytes_.size()) {}
    HRESULT QueryInterface(const Guid& iid, void** out) override {
        if (iid == IID_IMeroStream || iid == IID_IMeroUnknown) return Hand(this, out);
        if (out != nullptr) *out = nullptr;
        return E_NOINTERFACE;
    }
    int Read(void* out, size_t size, size_t* read) override {
        // At the end this takes 0 bytes and still answers 0, so callers see the end by the count.
        // With 10 bytes and position 8, a request for 4 gets 2.
        const size_t taken = position_ < bytes_.size() ? std::min(size, bytes_.size() - position_) : 0;
        if (taken > 0) std::memcpy(out, bytes_.data() + position_, taken);
        position_ += taken;
        if (read != nullptr) *read = taken;
        return 0;
    }
    int Write(const void* data, size_t size) override {
        // Writing inside the stream overwrites, and the stream grows only by what passes its end:
        // 4 bytes written at 8 of 10 make it 12 long.
        if (bytes_.size() < position_ + size) bytes_.resize(position_ + size);
        std::memcpy(bytes_.data() + position_, data, size);
        position_ += size;
        return 0;
    }
    int Seek(uint64_t position) override {
        // The end itself is a valid position; anything beyond it is refused and the position
        // stays.
        if (position > bytes_.size()) return 1;
        position_ = position;
        return 0;
    }

private:
    std::string bytes_;
    size_t position_;
};

// The data source "DSQ=<folder>" of the folder a file lies in.
std::string DataSourceOfFile(const std::string& file) {
    // Both kinds of slash separate folders: "data/shop/orders.tbl" gives "DSQ=data/shop", and a
    // bare file name gives "DSQ=".
    const size_t cut = file.find_last_of("\\/");
    return "DSQ=" + file.substr(0, cut == std::string::npos ? 0 : cut);
}

}  // namespace

// The open-table object: the data set's statement, and the record as a stream.
class CatalogueBase::OpenObject final : public OwnedObject<IMeroDataset> {
public:
    explicit OpenObject(CatalogueBase& base) : base_(&base), image_(*this) {}
    // A caller may hold this object longer than the base lives or stays open. After this the calls
    // that need the base answer failure or empty text instead of reaching it.
    void Detach() { base_ = nullptr; }

    HRESULT QueryInterface(const Guid& iid, void** out) override {
        if (iid == IID_IMeroDataset || iid == IID_IMeroUnknown) return Hand(this, out);
        if (iid == IID_IMeroRecordImage) return Hand(&image_, out);
        if (out != nullptr) *out = nullptr;
        return E_NOINTERFACE;
    }
    int FreeState(PositionHandle) override { return 0; }
    int SetText(const char* dataSource, const char* text, int) override {
        return base_ != nullptr ? base_->SetText(dataSource, text) : 1;
    }
    int BindCols(MeroFD* const*) override { return 0; }
    int ClearParams(int) override { return 0; }
    int BindParams(int, MeroFD* const*) override { return 1; }
    int Execute(int, int) override { return base_ != nullptr ? base_->Execute() : 1; }
    // Here 1 means a text was given, unlike SetText and Execute, where 0 is success. The pointer
    // is into the base's own string and holds until the text is set again.
    int StatementText(const char** out) override {
        if (base_ == nullptr || out == nullptr || base_->statementText().empty()) return 0;
        *out = base_->statementText().c_str();
        return 1;
    }
    const char* LastError() override { return base_ != nullptr ? base_->lastError().c_str() : ""; }

private:
    // A second interface of the same object: references and queries go to the owner, so holding
    // the image keeps the owner alive.
    class Image final : public IMeroRecordImage {
    public:
        explicit Image(OpenObject& owner) : owner_(owner) {}
        HRESULT QueryInterface(const Guid& iid, void** out) override { return owner_.QueryInterface(iid, out); }
        uint32_t AddRef() override { return owner_.AddRef(); }
        uint32_t Release() override { return owner_.Release(); }
        int GetRecord(int kind, IMeroStream** out) override {
            if (out == nullptr) return 1;
            *out = nullptr;
            CatalogueBase* base = owner_.base_;
            // A row counts here whether it was fetched by Next or handed in by PutRow. The stream
            // gets its own bytes, so later moves of the base don't change it.
            if (kind != kRecordStreamRow || base == nullptr || (!base->haveRow_ && !base->putRow_)) return 1;
            *out = new RecordStream(base->row_.Image());
            return 0;
        }
        int SetRecord(int kind, IMeroStream* stream) override {
            CatalogueBase* base = owner_.base_;
            if (kind != kRecordStreamRow || base == nullptr || stream == nullptr) return 1;
            // The stream is read from its present position, in pieces: 10000 bytes arrive as 4096,
            // 4096 and 1808. PutRow's 1 for success is turned into this interface's 0.
            std::string bytes;
            char piece[kStreamPiece];
            size_t read = 0;
            while (stream->Read(piece, sizeof piece, &read) == 0 && read > 0) bytes.append(piece, read);
            return base->PutRow(bytes.data(), bytes.size()) != 0 ? 0 : 1;
        }

    private:
        OpenObject& owner_;
    };

    CatalogueBase* base_;
    Image image_;
};

CatalogueBase::CatalogueBase(Kind kind, const std::string& name, const std::string& file, uint8_t storage,
                             TableShape shape, ConnectionFinder finder, ErrorSink error)
    : kind_(kind),
      name_(name),
      file_(file),
      storage_(storage),
      shape_(std::move(shape)),
      finder_(std::move(finder)),
      error_(std::move(error)),
      fields_(shape_.columns.size()),
      row_(shape_.columns) {
    // The descriptors point into shape_ and into the storage buffers. fields_ has its full size
    // already, and growing storages_ moves the inner vectors without moving their bytes, so the
    // pointers stay good.
    for (size_t i = 0; i < fields_.size(); ++i) {
        MeroFD& field = fields_[i];
        field.name = shape_.columns[i].name.c_str();
        DescribeField(shape_.columns[i], field);
        storages_.emplace_back(storage::StorageBytes(field), 0);
        field.storage = storages_.back().data();
        fieldList_.push_back(&field);
    }
    // A null pointer ends the field list for readers of the descriptor.
    fieldList_.push_back(nullptr);
    descriptor_.name = name_.c_str();
    descriptor_.kind = kFdTable;
    descriptor_.tableKind = kind == Kind::DataSet ? kTableTemporary : kTableFile;
    descriptor_.fields = fieldList_.data();
    descriptor_.file = file_.c_str();
    // A data set takes its statement through this object, so it must exist before anything is run.
    if (kind_ == Kind::DataSet) {
        open_ = new OpenObject(*this);
        descriptor_.openTable = static_cast<IMeroDataset*>(open_);
    }
}

CatalogueBase::~CatalogueBase() { Release(); }

std::string CatalogueBase::FilePath() const {
    std::string path = file_;
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

SQLHDBC CatalogueBase::ServerConnection() const { return finder_(DataSourceOfFile(file_)); }

// Returns false in each case, so callers can report and fail in one statement, as 0 where they
// return a number. The handle must still be the one that failed, since its diagnostics are read
// here.
bool CatalogueBase::Failed(SQLSMALLINT handleType, SQLHANDLE handle) {
    error_(static_cast<uint32_t>(NativeError(handleType, handle)));
    lastErrorText_ = DiagnosticText(handleType, handle);
    return false;
}

// Quotes the names and builds the texts in the order of the shape's columns, which the row image
// relies on when reading and binding. Columns A and B give "(A, B) VALUES (?, ?)" with the names
// quoted. The members change only after all names are accepted.
bool CatalogueBase::PrepareTexts(SQLHDBC connection) {
    const ServerNames names(connection);
    const std::string table = names(name_);
    std::string columns;
    std::string marks;
    for (const ColumnDescription& column : shape_.columns) {
        const std::string quoted = names(column.name);
        if (quoted.empty()) return false;
        columns += (columns.empty() ? "" : ", ") + quoted;
        marks += marks.empty() ? "?" : ", ?";
    }
    if (table.empty() || columns.empty()) return false;
    tableName_ = table;
    quotedColumns_.clear();
    for (const ColumnDescription& column : shape_.columns) quotedColumns_.push_back(names(column.name));
    selectText_ = "SELECT " + columns + " FROM " + table;
    insertText_ = "INSERT INTO " + table + " (" + columns + ") VALUES (" + marks + ")";
    deleteText_ = "DELETE FROM " + table;
    countText_ = "SELECT COUNT(*) FROM " + table;
    return true;
}

// Setting openTable is the step that makes IsOpen true, so it comes last, when the connection and
// texts are ready.
bool CatalogueBase::Opened(SQLHDBC connection) {
    connection_ = connection;
    open_ = new OpenObject(*this);
    descriptor_.openTable = static_cast<IMeroDataset*>(open_);
    return true;
}

// Opening an open base, or a data set, is a success that does nothing.
int CatalogueBase::Open() {
    if (kind_ == Kind::DataSet) return 1;
    if (IsOpen()) return 1;
    if (storage_ == kStorageTableFile) {
        auto file = std::make_unique<TableFile>();
        TableShape described;
        // Rows are read and bound by position, so a file with another number of columns than the
        // shape is refused.
        if (!file->Open(FilePath(), described) || described.columns.size() != shape_.columns.size()) {
            error_(0);
            return 0;
        }
        return OpenedOnFile(std::move(file));
    }
    SQLHDBC server = ServerConnection();
    // The table was there before, so RollbackTrans may drop the transaction and leave the base
    // open.
    created_ = false;
    if (server == SQL_NULL_HDBC || !PrepareTexts(server) || !DescribeServerTable(server, name_)) {
        error_(0);
        return 0;
    }
    return Opened(server) ? 1 : 0;
}

// The base takes the file's statement texts and keeps the file for its life.
int CatalogueBase::OpenedOnFile(std::unique_ptr<TableFile> file) {
    // The texts are copied before the move below, which leaves the local pointer null. tableName_
    // is not set here, and the keyed operations test it before they run.
    selectText_ = file->SelectText();
    insertText_ = file->InsertText();
    deleteText_ = file->DeleteText();
    countText_ = file->CountText();
    tableFile_ = std::move(file);
    return Opened(tableFile_->Handle()) ? 1 : 0;
}

int CatalogueBase::Create() {
    // Unlike Open, an open base is refused here, since nothing would be created.
    if (kind_ == Kind::DataSet || IsOpen()) return 0;
    if (storage_ == kStorageTableFile) {
        auto file = std::make_unique<TableFile>();
        int code = 0;
        TableShape shape = shape_;
        shape.name = name_;
        if (!file->Create(FilePath(), shape, code)) {
            file->Discard();
            error_(static_cast<uint32_t>(code));
            return 0;
        }
        return OpenedOnFile(std::move(file));
    }
    SQLHDBC server = ServerConnection();
    if (server == SQL_NULL_HDBC || !PrepareTexts(server)) {
        error_(0);
        return 0;
    }
    const ServerNames names(server);
    const std::string bytesType = ServerBytesType(server);
    std::string columns;
    for (const ColumnDescription& column : shape_.columns)
        columns += (columns.empty() ? "" : ", ") + names(column.name) + " " + ServerType(column, bytesType);
    // The transaction starts before CREATE TABLE so that the table and the rows put into it stand
    // or fall together. The statement is declared after it and is therefore destroyed first.
    auto transaction = std::make_unique<WriteTransaction>(server);
    OdbcStmt create;
    if (!transaction->started() || !SQL_SUCCEEDED(create.Alloc(server)) ||
        !SQL_SUCCEEDED(create.ExecDirect("CREATE TABLE " + names(name_) + " (" + columns + ")"))) {
        Failed(SQL_HANDLE_STMT, create.Handle());
        return 0;
    }
    transaction_ = std::move(transaction);
    // Remembered so that RollbackTrans closes the base, whose table goes with the transaction.
    created_ = true;
    return Opened(server) ? 1 : 0;
}

// Statements are freed first because they run on the connection that the transaction and table
// file use. Uncommitted work is dropped next, and the open object is detached before its reference
// is given up. Index definitions and the chosen index survive for the next opening.
void CatalogueBase::Release() {
    select_.Free();
    insert_.Free();
    insertPrepared_ = false;
    selecting_ = false;
    haveRow_ = false;
    putRow_ = false;
    foundKey_.reset();
    created_ = false;
    transaction_.reset();
    if (tableFile_ != nullptr) {
        tableFile_->Discard();
        tableFile_->Close();
        tableFile_.reset();
    }
    connection_ = SQL_NULL_HDBC;
    if (open_ != nullptr) {
        open_->Detach();
        open_->Release();
        open_ = nullptr;
    }
    descriptor_.openTable = nullptr;
}

int CatalogueBase::Close() {
    if (!IsOpen()) return 0;
    Release();
    // A data set stays open with a fresh object and keeps its statement text. Holders of the old
    // object are cut off from the base.
    if (kind_ == Kind::DataSet) {
        open_ = new OpenObject(*this);
        descriptor_.openTable = static_cast<IMeroDataset*>(open_);
    }
    return 1;
}

// Starts the select from the beginning without fetching; the first row comes with Next.
int CatalogueBase::Top() {
    if (!IsOpen() || kind_ == Kind::DataSet || connection_ == SQL_NULL_HDBC) return 0;
    haveRow_ = false;
    selecting_ = false;
    if (!SQL_SUCCEEDED(select_.Alloc(connection_)) || !SQL_SUCCEEDED(select_.ExecDirect(selectText_))) {
        Failed(SQL_HANDLE_STMT, select_.Handle());
        return 0;
    }
    selecting_ = true;
    return 1;
}

int CatalogueBase::Next() {
    if (!IsOpen()) return 0;
    // A table with no running select starts one by itself, while a data set needs Execute first.
    if (!selecting_ && (kind_ == Kind::DataSet || Top() == 0)) return 0;
    haveRow_ = false;
    putRow_ = false;
    const SQLRETURN fetched = select_.Fetch();
    // The end of the rows is not an error, so nothing is reported.
    if (fetched == SQL_NO_DATA) return 0;
    if (!SQL_SUCCEEDED(fetched) || !row_.Read(select_.Handle())) return Failed(SQL_HANDLE_STMT, select_.Handle());
    FillFields();
    haveRow_ = true;
    return 1;
}

// The cursor does not move. Only a row from PutRow is dropped, so the next Insert takes its values
// from the fields.
int CatalogueBase::StepBack() {
    if (!IsOpen()) return 0;
    putRow_ = false;
    return 1;
}

int64_t CatalogueBase::Count() {
    // A data set has no count text and answers 0, as does a count that fails.
    if (!IsOpen() || countText_.empty()) return 0;
    OdbcStmt count;
    int32_t rows = 0;
    if (SQL_SUCCEEDED(count.Alloc(connection_)) && SQL_SUCCEEDED(count.ExecDirect(countText_)) &&
        SQL_SUCCEEDED(count.Fetch()) && count.ReadInteger(1, rows))
        return rows;
    return 0;
}

int CatalogueBase::Insert() {
    if (!IsOpen() || kind_ == Kind::DataSet) return 0;
    // The insert is prepared once per opening and only bound and executed for later rows.
    if (!insertPrepared_) {
        if (!SQL_SUCCEEDED(insert_.Alloc(connection_)) || !SQL_SUCCEEDED(insert_.Prepare(insertText_)))
            return Failed(SQL_HANDLE_STMT, insert_.Handle());
        insertPrepared_ = true;
    }
    // A row from PutRow is written as it came, once; otherwise the values are collected from the
    // fields. PutRow fills the fields as well, so the key remembered below fits the written row in
    // both cases.
    if (!putRow_)
        for (size_t i = 0; i < fields_.size(); ++i) row_.SetValue(i, FieldValue(shape_.columns[i], fields_[i]));
    putRow_ = false;
    if (!row_.Bind(insert_.Handle()) || !SQL_SUCCEEDED(insert_.Execute()))
        return Failed(SQL_HANDLE_STMT, insert_.Handle());
    // The record written is the current one for a block stored after it.
    if (index_ != 0 && !tableName_.empty()) foundKey_.emplace(KeyOfFields());
    return 1;
}

int64_t CatalogueBase::DeleteAll() {
    if (!IsOpen() || deleteText_.empty()) return 0;
    OdbcStmt remove;
    if (!SQL_SUCCEEDED(remove.Alloc(connection_)) || !Ran(remove.ExecDirect(deleteText_)))
        return Failed(SQL_HANDLE_STMT, remove.Handle());
    // A negative count, which means the number is unknown, is answered as 0.
    return std::max<int64_t>(remove.ChangedRows(), 0);
}

int CatalogueBase::ClearRecord() {
    // The image is emptied first because the fields are then filled from it.
    row_.Clear();
    FillFields();
    putRow_ = false;
    return 1;
}

// Answers the flags held before: after SetFlags(4), SetFlags(1) returns 4.
uint32_t CatalogueBase::SetFlags(uint32_t flags) { return std::exchange(flags_, flags); }

int CatalogueBase::CommitTrans() {
    if (!IsOpen()) return 0;
    // On failure the transaction is kept, so the caller can still roll back. With nothing pending
    // this answers 1.
    if (tableFile_ != nullptr && !tableFile_->Commit()) return Failed(SQL_HANDLE_DBC, connection_);
    if (transaction_ != nullptr) {
        if (!transaction_->Commit()) return Failed(SQL_HANDLE_DBC, connection_);
        transaction_.reset();
    }
    return 1;
}

int CatalogueBase::RollbackTrans() {
    if (!IsOpen()) return 0;
    // A created table or a table file does not outlast the rollback, so the base closes
    // altogether; otherwise it stays open and only loses its transaction.
    if (created_ || tableFile_ != nullptr)
        Release();
    else
        transaction_.reset();
    return 1;
}

int CatalogueBase::BeginTrans() {
    // Transactions don't nest: a second begin answers 0 until the first is committed or rolled
    // back.
    if (!IsOpen() || transaction_ != nullptr || connection_ == SQL_NULL_HDBC) return 0;
    auto transaction = std::make_unique<WriteTransaction>(connection_);
    if (!transaction->started()) return Failed(SQL_HANDLE_DBC, connection_);
    transaction_ = std::move(transaction);
    return 1;
}

// Turns the names into column positions, ignoring spaces around them. With columns Id, Name and
// City, "Name, Id" is kept as 1, 0. One unknown name refuses the whole index and leaves an earlier
// one of that number as it was. Number 0 is refused because it stands for no index chosen.
int CatalogueBase::DefineIndex(uint32_t index, const char* fieldNames) {
    if (fieldNames == nullptr || index == 0) return 0;
    std::vector<size_t> key;
    std::string_view names = fieldNames;
    for (;;) {
        const size_t comma = names.find(',');
        std::string_view name = names.substr(0, comma);
        while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
        while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
        auto column = std::find_if(shape_.columns.begin(), shape_.columns.end(),
                                   [name](const ColumnDescription& c) { return ascii::SameName(c.name, name); });
        if (column == shape_.columns.end()) return 0;
        key.push_back(static_cast<size_t>(column - shape_.columns.begin()));
        if (comma == std::string_view::npos) break;
        names.remove_prefix(comma + 1);
    }
    indexes_[index] = std::move(key);
    return 1;
}

int CatalogueBase::SetIndex(uint32_t index) {
    // Only defined numbers are accepted, so a nonzero index_ can be looked up without a check.
    if (indexes_.find(index) == indexes_.end()) return 0;
    index_ = index;
    return 1;
}

std::vector<ColumnDescription> CatalogueBase::KeyColumns() const {
    std::vector<ColumnDescription> key;
    for (const size_t column : indexes_.at(index_)) key.push_back(shape_.columns[column]);
    return key;
}

// The marks follow the index's column order, the same order as KeyColumns and KeyOfFields. Two
// columns give " WHERE A = ? AND B = ?" with quoted names.
std::string CatalogueBase::KeyCondition() const {
    std::string condition;
    for (const size_t column : indexes_.at(index_))
        condition += (condition.empty() ? " WHERE " : " AND ") + quotedColumns_[column] + " = ?";
    return condition;
}

// The values are bound, not copied into the text, so the caller must keep them alive until this
// returns.
bool CatalogueBase::RunWith(const std::string& text, RowImage& values, OdbcStmt& statement) {
    if (!SQL_SUCCEEDED(statement.Alloc(connection_)) || !SQL_SUCCEEDED(statement.Prepare(text)) ||
        !values.Bind(statement.Handle()) || !Ran(statement.Execute()))
        return Failed(SQL_HANDLE_STMT, statement.Handle());
    return true;
}

RowImage CatalogueBase::KeyOfFields() const {
    RowImage key(KeyColumns());
    const std::vector<size_t>& columns = indexes_.at(index_);
    for (size_t i = 0; i < columns.size(); ++i)
        key.SetValue(i, FieldValue(shape_.columns[columns[i]], fields_[columns[i]]));
    return key;
}

int CatalogueBase::GetKey() {
    if (!IsOpen() || kind_ == Kind::DataSet || index_ == 0 || tableName_.empty()) return 0;
    // The key is taken before anything is fetched, because Next overwrites the fields.
    RowImage key = KeyOfFields();
    haveRow_ = false;
    selecting_ = false;
    foundKey_.reset();
    if (!RunWith(selectText_ + KeyCondition(), key, select_)) return 0;
    // Without this Next would call Top and read the table's first row instead of the match.
    // Further calls of Next go through the other matches.
    selecting_ = true;
    if (Next() == 0) return 0;
    foundKey_.emplace(std::move(key));
    return 1;
}

int CatalogueBase::Update() {
    if (!IsOpen() || !haveRow_ || !foundKey_ || tableName_.empty()) return 0;
    std::vector<ColumnDescription> columns = shape_.columns;
    const std::vector<ColumnDescription> key = KeyColumns();
    columns.insert(columns.end(), key.begin(), key.end());
    // One image carries the new values and then the old key, in the order of the marks. With three
    // columns and one key column, places 0 to 2 are assigned and place 3 finds the record. The
    // current index must be the one the key was remembered under.
    RowImage values(columns);
    std::string assignments;
    for (size_t i = 0; i < fields_.size(); ++i) {
        values.SetValue(i, FieldValue(shape_.columns[i], fields_[i]));
        assignments += (assignments.empty() ? "" : ", ") + quotedColumns_[i] + " = ?";
    }
    for (size_t i = 0; i < key.size(); ++i) values.SetValue(fields_.size() + i, foundKey_->Value(i));
    OdbcStmt update;
    if (!RunWith("UPDATE " + tableName_ + " SET " + assignments + KeyCondition(), values, update)) return 0;
    const std::vector<size_t>& keyColumns = indexes_.at(index_);
    // The key may itself have been changed. If Id went from 5 to 7, a following Update or Delete
    // has to look for 7.
    for (size_t i = 0; i < keyColumns.size(); ++i) foundKey_->SetValue(i, values.Value(keyColumns[i]));
    return 1;
}

int CatalogueBase::Delete() {
    if (!IsOpen() || !haveRow_ || !foundKey_ || tableName_.empty()) return 0;
    OdbcStmt remove;
    if (!RunWith("DELETE FROM " + tableName_ + KeyCondition(), *foundKey_, remove)) return 0;
    // The record is gone, so a second Delete answers 0 until GetKey finds another.
    haveRow_ = false;
    foundKey_.reset();
    return 1;
}

int CatalogueBase::PutBlock(const char* block, const void* data) {
    // haveRow_ is not asked for, since Insert leaves a key but no fetched row.
    if (!IsOpen() || !foundKey_ || tableName_.empty() || block == nullptr || data == nullptr) return 0;
    uint16_t length = 0;
    std::memcpy(&length, data, sizeof length);
    const std::string column = ServerNames(connection_)(block);
    // The 16-bit length counts its own two bytes, so less than 2 is invalid. The prefix is stored
    // too: length 10 stores itself and 8 bytes of content.
    if (length < sizeof length || column.empty()) {
        error_(0);
        return 0;
    }
    std::vector<ColumnDescription> columns = {{block, ColumnKind::Bytes, length}};
    const std::vector<ColumnDescription> key = KeyColumns();
    columns.insert(columns.end(), key.begin(), key.end());
    RowImage values(columns);
    values.SetValue(0, std::string(static_cast<const char*>(data), length));
    for (size_t i = 0; i < key.size(); ++i) values.SetValue(1 + i, foundKey_->Value(i));
    OdbcStmt update;
    if (!RunWith("UPDATE " + tableName_ + " SET " + column + " = ?" + KeyCondition(), values, update)) return 0;
    // The statement can run and match no record, so success is judged by the changed rows.
    if (update.ChangedRows() > 0) return 1;
    error_(0);  // the record is gone
    return 0;
}

int CatalogueBase::SetFile(const char* file) {
    // The path can't change while open, as the connection was chosen by it.
    if (file == nullptr || IsOpen()) return 0;
    file_ = file;
    descriptor_.file = file_.c_str();
    return 1;
}

// Answers the previous kind; the new one takes effect at the next Open or Create.
int CatalogueBase::SetOption(uint8_t kind) { return std::exchange(storage_, kind); }

// Takes a whole row image from another base. The fields are filled to match, and the next Insert
// writes the image itself.
int CatalogueBase::PutRow(const void* row, size_t length) {
    if (!IsOpen() || !row_.Take(row, length)) return 0;
    FillFields();
    putRow_ = true;
    return 1;
}

const void* CatalogueBase::RowBuffer(size_t* length) {
    // Only a fetched row counts here, not one from PutRow. The pointer is into the row's image and
    // holds until the row changes.
    if (!haveRow_) return nullptr;
    const std::string& image = row_.Image();
    if (length != nullptr) *length = image.size();
    return image.data();
}

// Stores both texts only; the connection is looked up when Execute runs, and 0 means success.
int CatalogueBase::SetText(const char* dataSource, const char* text) {
    if (dataSource == nullptr || text == nullptr) return 1;
    dataSource_ = dataSource;
    statementText_ = text;
    return 0;
}

int CatalogueBase::Execute() {
    if (kind_ != Kind::DataSet || statementText_.empty()) return 1;
    connection_ = finder_(dataSource_);
    // Cleared before anything can fail, so a failed run leaves no earlier rows for Next to read.
    selecting_ = false;
    haveRow_ = false;
    if (connection_ == SQL_NULL_HDBC) {
        error_(0);
        return 1;
    }
    const std::string text = ServerNames(connection_).FoldQuoted(statementText_);
    if (!SQL_SUCCEEDED(select_.Alloc(connection_)) || !SQL_SUCCEEDED(select_.ExecDirect(text))) {
        Failed(SQL_HANDLE_STMT, select_.Handle());
        return 1;
    }
    selecting_ = true;
    return 0;
}

// Copies the row image into the fields by position; Next, PutRow and ClearRecord call it after
// changing the image.
void CatalogueBase::FillFields() {
    for (size_t i = 0; i < fields_.size(); ++i) FillField(shape_.columns[i], row_.Value(i), fields_[i]);
}

}  // namespace velta::host
