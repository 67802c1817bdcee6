/*
 * Makes table bases from a server's description, a table file or another base's columns, and
 * routes each table call to the base behind its descriptor. ForTable, FromFile and QueryOver build
 * a base and pass it to Keep, which owns it in bases_ under its descriptor's address; that address
 * is the handle callers hold until Free. The forwarding calls look the base up through BaseOf, so
 * their descriptor must be one that Owns accepts. ConvertStructure, Rebuild and CreateOnServer
 * instead find a server connection from a file path and do not consult bases_. The mutex guards
 * the map, not the work done on a base.
 */
#include "catalogue_bases.h"

#include <algorithm>
#include <filesystem>

#include "server_tables.h"
#include "structure_conversion.h"

namespace velta::host {

CatalogueBases::CatalogueBases(ConnectionFinder finder, ErrorSink error)
    : finder_(std::move(finder)), error_(std::move(error)) {}

CatalogueBases::~CatalogueBases() = default;

TableDescr* CatalogueBases::Keep(std::unique_ptr<CatalogueBase> base) {
    // The address is taken before the move below empties `base`. Moving the unique_ptr leaves the
    // base itself where it is, so the key stays valid.
    TableDescr* descriptor = &base->descriptor();
    std::lock_guard lock(mutex_);
    bases_[descriptor] = std::move(base);
    return descriptor;
}

TableDescr* CatalogueBases::ForTable(const std::string& file, const std::string& table) {
    SQLHDBC server = ServerOf(file);
    // A path whose folder has no connection and a table name holding a double quote are both
    // refused before the server is asked for a description.
    if (server == SQL_NULL_HDBC || table.find('"') != std::string::npos) return nullptr;
    std::optional<TableShape> shape = DescribeServerTable(server, table);
    if (!shape) return nullptr;
    return Keep(std::make_unique<CatalogueBase>(CatalogueBase::Kind::Table, table, file, kStorageServerTable,
                                                std::move(*shape), finder_, error_));
}

TableDescr* CatalogueBases::FromFile(const std::string& file) {
    std::string path = file;
    // Only the path used for opening gets forward slashes: "D\T.dat" is opened as "D/T.dat", while
    // the base below receives `file` as the caller spelled it.
    std::replace(path.begin(), path.end(), '\\', '/');
    TableFile tableFile;
    TableShape shape;
    if (!tableFile.Open(path, shape)) return nullptr;
    // Opening has already filled the shape, so the file need not stay open while the base is made.
    tableFile.Close();
    // Copied out first because the shape is handed on by move in the same call, which may empty
    // shape.name.
    const std::string name = shape.name;
    return Keep(std::make_unique<CatalogueBase>(CatalogueBase::Kind::Table, name, file, kStorageTableFile,
                                                std::move(shape), finder_, error_));
}

TableDescr* CatalogueBases::QueryOver(const TableDescr* base, const std::string& name) {
    // BaseOf has released the lock by the time it returns, which lets Keep take the non-recursive
    // mutex again. The source base must not be freed while its shape is read here.
    CatalogueBase* over = BaseOf(base);
    if (over == nullptr) return nullptr;
    return Keep(
        std::make_unique<CatalogueBase>(CatalogueBase::Kind::DataSet, name, "", 0, over->shape(), finder_, error_));
}

bool CatalogueBases::Free(const void* descriptor) {
    // Declared outside the locked block so that the base is destroyed after the mutex is released;
    // closing it then holds up no other lookup.
    std::unique_ptr<CatalogueBase> freed;
    {
        std::lock_guard lock(mutex_);
        // The pointer is only compared as a key and not dereferenced, so a descriptor from
        // elsewhere simply answers false.
        auto it = bases_.find(static_cast<const TableDescr*>(descriptor));
        if (it == bases_.end()) return false;
        freed = std::move(it->second);
        bases_.erase(it);
    }
    return true;
}

// The result is a plain pointer, still owned by bases_ and valid until Free takes that descriptor.
CatalogueBase* CatalogueBases::BaseOf(const TableDescr* table) {
    std::lock_guard lock(mutex_);
    auto it = bases_.find(table);
    return it == bases_.end() ? nullptr : it->second.get();
}

bool CatalogueBases::Owns(const TableDescr* table) { return BaseOf(table) != nullptr; }

// From here on the calls use BaseOf's answer without a null check. Open and Create ignore their
// mode argument.
int CatalogueBases::Open(TableDescr* table, uint32_t) { return BaseOf(table)->Open(); }
int CatalogueBases::Create(TableDescr* table, uint32_t) { return BaseOf(table)->Create(); }
int CatalogueBases::Close(TableDescr* table) { return BaseOf(table)->Close(); }
int CatalogueBases::IsOpen(TableDescr* table) { return BaseOf(table)->IsOpen() ? 1 : 0; }
int CatalogueBases::Top(TableDescr* table) { return BaseOf(table)->Top(); }
int CatalogueBases::Next(TableDescr* table) { return BaseOf(table)->Next(); }
int CatalogueBases::StepBack(TableDescr* table) { return BaseOf(table)->StepBack(); }
int CatalogueBases::HasRecord(TableDescr* table) { return BaseOf(table)->HasRecord(); }
int64_t CatalogueBases::Count(TableDescr* table) { return BaseOf(table)->Count(); }
int CatalogueBases::Insert(TableDescr* table) { return BaseOf(table)->Insert(); }
int64_t CatalogueBases::DeleteAll(TableDescr* table) { return BaseOf(table)->DeleteAll(); }
int CatalogueBases::ClearRecord(TableDescr* table) { return BaseOf(table)->ClearRecord(); }
uint32_t CatalogueBases::SetFlags(TableDescr* table, uint32_t flags) { return BaseOf(table)->SetFlags(flags); }
int CatalogueBases::DefineIndex(TableDescr* table, uint32_t index, const char* fieldNames) {
    return BaseOf(table)->DefineIndex(index, fieldNames);
}
int CatalogueBases::SetIndex(TableDescr* table, uint32_t index) { return BaseOf(table)->SetIndex(index); }
int CatalogueBases::GetKey(TableDescr* table) { return BaseOf(table)->GetKey(); }
int CatalogueBases::Update(TableDescr* table) { return BaseOf(table)->Update(); }
int CatalogueBases::Delete(TableDescr* table) { return BaseOf(table)->Delete(); }
int CatalogueBases::BeginTrans(TableDescr* table) { return BaseOf(table)->BeginTrans(); }
int CatalogueBases::CommitTrans(TableDescr* table) { return BaseOf(table)->CommitTrans(); }
int CatalogueBases::RollbackTrans(TableDescr* table) { return BaseOf(table)->RollbackTrans(); }
int CatalogueBases::SetFile(TableDescr* table, const char* file) { return BaseOf(table)->SetFile(file); }
int CatalogueBases::SetOption(TableDescr* table, uint8_t kind) { return BaseOf(table)->SetOption(kind); }
int CatalogueBases::PutRow(TableDescr* table, const void* row, size_t length) {
    return BaseOf(table)->PutRow(row, length);
}
const void* CatalogueBases::RowBuffer(TableDescr* table, size_t* length) { return BaseOf(table)->RowBuffer(length); }
// Builds the "DSQ=" form that DbObject parses, from the folder part alone: "DB\SALES\CUST" asks
// for "DSQ=DB\SALES". A name without a separator gives just "DSQ=".
SQLHDBC CatalogueBases::ServerOf(const std::string& file) {
    const size_t cut = file.find_last_of("\\/");
    return finder_("DSQ=" + file.substr(0, cut == std::string::npos ? 0 : cut));
}

// The server is chosen by the new `file`, not by table->file. The host:: prefix is needed because
// this member hides the free function of the same name.
int CatalogueBases::ConvertStructure(TableDescr* table, const char* file) {
    SQLHDBC server = file != nullptr ? ServerOf(file) : SQL_NULL_HDBC;
    if (server != SQL_NULL_HDBC) return host::ConvertStructure(server, *table, error_);
    error_(0);
    return kConversionFailed;
}

int CatalogueBases::Rebuild(TableDescr* table, RebuildProgress progress) {
    SQLHDBC server = table->file != nullptr ? ServerOf(table->file) : SQL_NULL_HDBC;
    if (server != SQL_NULL_HDBC) return host::Rebuild(server, *table, progress, error_);
    error_(0);
    return 0;
}

// No connected server gives nullopt, without a call to error_, so the caller can tell that case
// from an answer of the server's own.
std::optional<int> CatalogueBases::CreateOnServer(TableDescr* table) {
    SQLHDBC server = table->file != nullptr ? ServerOf(table->file) : SQL_NULL_HDBC;
    if (server == SQL_NULL_HDBC) return std::nullopt;
    return host::CreateTable(server, *table, error_);
}

int CatalogueBases::PutBlock(TableDescr* table, const char* block, const void* data) {
    return BaseOf(table)->PutBlock(block, data);
}

}  // namespace velta::host
