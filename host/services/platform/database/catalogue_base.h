// A base of the data manager over a table that is not the catalogue's own: a table of a connected
// server (storage kind 1), a table file (kind 17), or a data set whose statement runs on a
// connected server. Its record buffer is its fields; the rows pass between bases whole, as row
// images (row_image.h). The rows a base creates and fills are one transaction of its destination,
// kept only by CommitTrans: Close and RollbackTrans drop them, and a table file with them.
#pragma once

#include <sql.h>

#include <functional>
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
    bool Failed(SQLSMALLINT handleType, SQLHANDLE handle);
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
