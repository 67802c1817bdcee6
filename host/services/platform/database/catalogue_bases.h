// The bases the data manager makes over the tables of connected servers and over table files
// (catalogue_base.h), by their descriptors: what the table service hands them (ForeignBases).
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "catalogue_base.h"
#include "tables/foreign_bases.h"

namespace velta::host {

class CatalogueBases final : public ForeignBases {
public:
    CatalogueBases(ConnectionFinder finder, ErrorSink error);
    ~CatalogueBases() override;

    // A table of the catalogue whose data path holds `file`, named as the catalogue lists it and
    // described by its server; null when its catalogue is not connected or the server lists no
    // columns of a kind it keeps.
    TableDescr* ForTable(const std::string& file, const std::string& table);
    // The table a table file describes; null when the file is none.
    TableDescr* FromFile(const std::string& file);
    // A data set over the columns of one of these bases; null for another descriptor.
    TableDescr* QueryOver(const TableDescr* base, const std::string& name);
    // True when the descriptor was one of these bases, which is closed and freed.
    bool Free(const void* descriptor);

    bool Owns(const TableDescr* table) override;
    int Open(TableDescr* table, uint32_t mode) override;
    int Create(TableDescr* table, uint32_t mode) override;
    int Close(TableDescr* table) override;
    int IsOpen(TableDescr* table) override;
    int Top(TableDescr* table) override;
    int Next(TableDescr* table) override;
    int StepBack(TableDescr* table) override;
    int HasRecord(TableDescr* table) override;
    int64_t Count(TableDescr* table) override;
    int Insert(TableDescr* table) override;
    int64_t DeleteAll(TableDescr* table) override;
    int ClearRecord(TableDescr* table) override;
    uint32_t SetFlags(TableDescr* table, uint32_t flags) override;
    int DefineIndex(TableDescr* table, uint32_t index, const char* fieldNames) override;
    int SetIndex(TableDescr* table, uint32_t index) override;
    int GetKey(TableDescr* table) override;
    int Update(TableDescr* table) override;
    int Delete(TableDescr* table) override;
    int BeginTrans(TableDescr* table) override;
    int CommitTrans(TableDescr* table) override;
    int RollbackTrans(TableDescr* table) override;
    int SetFile(TableDescr* table, const char* file) override;
    int SetOption(TableDescr* table, uint8_t kind) override;
    int PutRow(TableDescr* table, const void* row, size_t length) override;
    const void* RowBuffer(TableDescr* table, size_t* length) override;
    int PutBlock(TableDescr* table, const char* block, const void* data) override;
    int ConvertStructure(TableDescr* table, const char* file) override;
    int Rebuild(TableDescr* table, RebuildProgress progress) override;
    std::optional<int> CreateOnServer(TableDescr* table) override;

private:
    CatalogueBase* BaseOf(const TableDescr* table);
    // The connection of the catalogue whose data path holds the file, or null.
    SQLHDBC ServerOf(const std::string& file);
    TableDescr* Keep(std::unique_ptr<CatalogueBase> base);

    ConnectionFinder finder_;
    ErrorSink error_;
    std::mutex mutex_;
    std::map<const TableDescr*, std::unique_ptr<CatalogueBase>> bases_;
};

}  // namespace velta::host
