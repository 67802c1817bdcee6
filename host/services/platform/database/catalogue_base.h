// A base of the data manager over a table that is not the catalogue's own: a table of a connected
// server (storage kind 1), a table file (kind 17), or a data set whose statement runs on a
// connected server. Its record buffer is its fields; the rows pass between bases whole, as row
// images (row_image.h). The rows a base creates and fills are one transaction of its destination,
// kept only by CommitTrans: Close and RollbackTrans drop them, and a table file with them.
#pragma once

#include <sql.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "odbc_statement.h"
#include "row_image.h"
#include "table_file.h"
#include "velta/abi/platform.h"
#include "write_transaction.h"

namespace velta::host {

// The connection of a connected catalogue's data source ("DSQ=<data path>[;...]"), or null.
using ConnectionFinder = std::function<SQLHDBC(const std::string& dataSource)>;
// Where a failure's code goes (the format service's LastError).
using ErrorSink = std::function<void(uint32_t code)>;

class CatalogueBase {
public:
    enum class Kind { Table, DataSet };

    CatalogueBase(Kind kind, const std::string& name, const std::string& file, uint8_t storage, TableShape shape,
                  ConnectionFinder finder, ErrorSink error);
    ~CatalogueBase();
    CatalogueBase(const CatalogueBase&) = delete;
    CatalogueBase& operator=(const CatalogueBase&) = delete;

    TableDescr& descriptor() { return descriptor_; }
    const TableShape& shape() const { return shape_; }

    int Open();
    int Create();
    int Close();
    bool IsOpen() const { return descriptor_.openTable != nullptr; }
    int Top();
    int Next();
    int StepBack();
    int HasRecord() const { return haveRow_ ? 1 : 0; }
    int64_t Count();
    int Insert();
    int64_t DeleteAll();
    int ClearRecord();
    uint32_t SetFlags(uint32_t flags);
    // An index over named fields (comma-separated), numbered as the caller numbers it; 1 when defined.
    int DefineIndex(uint32_t index, const char* fieldNames);
    int SetIndex(uint32_t index);
    // The first record whose key fields of the current index equal the fields'; 1 when found.
    int GetKey();
    // The record found last by its key: rewritten from the fields, or deleted; 1 when done.
    int Update();
    int Delete();
    // A length-prefixed block into the named column of the record found by its key or inserted last;
    // the server judges the column, so a missing one fails with its own code. 1 when stored.
    int PutBlock(const char* block, const void* data);
    // A write transaction on the base's connection, kept by CommitTrans; 1 when begun.
    int BeginTrans();
    int CommitTrans();
    int RollbackTrans();
    int SetFile(const char* file);
    int SetOption(uint8_t kind);
    int PutRow(const void* row, size_t length);
    const void* RowBuffer(size_t* length);

    // The data set's statement and data source, and its run (IMeroDataset).
    int SetText(const char* dataSource, const char* text);
    int Execute();
    const std::string& lastError() const { return lastErrorText_; }
    const std::string& statementText() const { return statementText_; }

private:
    class OpenObject;

    // The server's connection for the base's file, or the table file's; null when there is none.
    SQLHDBC ServerConnection() const;
    std::string FilePath() const;
    // The quoted, folded name of the table on the server and the texts over it.
    bool PrepareTexts(SQLHDBC connection);
    bool Opened(SQLHDBC connection);
    int OpenedOnFile(std::unique_ptr<TableFile> file);
    bool Failed(SQLSMALLINT handleType, SQLHANDLE handle);
    // Runs a statement over the base's table whose parameters are the values given; false reported.
    bool RunWith(const std::string& text, RowImage& values, OdbcStmt& statement);
    // The key columns' condition of the current index, and their values in the fields.
    std::string KeyCondition() const;
    std::vector<ColumnDescription> KeyColumns() const;
    RowImage KeyOfFields() const;
    void FillFields();
    void Release();

    Kind kind_;
    std::string name_;
    std::string file_;
    uint8_t storage_;
    uint32_t flags_ = 0;
    TableShape shape_;
    ConnectionFinder finder_;
    ErrorSink error_;
    std::vector<MeroFD> fields_;
    std::vector<MeroFD*> fieldList_;
    std::vector<std::vector<unsigned char>> storages_;
    TableDescr descriptor_;
    OpenObject* open_ = nullptr;

    SQLHDBC connection_ = SQL_NULL_HDBC;
    std::unique_ptr<TableFile> tableFile_;
    std::unique_ptr<WriteTransaction> transaction_;
    std::string selectText_;
    std::string insertText_;
    std::string deleteText_;
    std::string countText_;
    std::string tableName_;  // quoted as the server takes it; empty for a table file
    std::vector<std::string> quotedColumns_;
    bool created_ = false;
    std::map<uint32_t, std::vector<size_t>> indexes_;
    uint32_t index_ = 0;
    std::optional<RowImage> foundKey_;  // the key of the record GetKey found or Insert wrote
    OdbcStmt select_;
    OdbcStmt insert_;
    bool insertPrepared_ = false;
    bool selecting_ = false;
    RowImage row_;
    bool haveRow_ = false;
    bool putRow_ = false;
    std::string dataSource_;
    std::string statementText_;
    std::string lastErrorText_;
};

}  // namespace velta::host
