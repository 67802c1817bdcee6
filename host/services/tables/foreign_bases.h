// Bases whose rows are not the catalogue's own: the tables of a connected server and the table
// files, which the platform's data manager describes. The table service hands every operation on
// such a descriptor to them; the platform registers them (BaseServiceObject::SetForeignBases).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "velta/abi/fd.h"
#include "velta/abi/platform.h"

namespace velta::host {

class ForeignBases {
public:
    virtual ~ForeignBases() = default;
    virtual bool Owns(const TableDescr* table) = 0;

    virtual int Open(TableDescr* table, uint32_t mode) = 0;
    virtual int Create(TableDescr* table, uint32_t mode) = 0;
    virtual int Close(TableDescr* table) = 0;
    virtual int IsOpen(TableDescr* table) = 0;
    virtual int Top(TableDescr* table) = 0;
    virtual int Next(TableDescr* table) = 0;
    virtual int StepBack(TableDescr* table) = 0;
    virtual int HasRecord(TableDescr* table) = 0;
    virtual int64_t Count(TableDescr* table) = 0;
    virtual int Insert(TableDescr* table) = 0;
    virtual int64_t DeleteAll(TableDescr* table) = 0;
    virtual int ClearRecord(TableDescr* table) = 0;
    virtual uint32_t SetFlags(TableDescr* table, uint32_t flags) = 0;
    // Keys: an index defined by field names, made current, a record found by the key fields.
    virtual int DefineIndex(TableDescr* table, uint32_t index, const char* fieldNames) = 0;
    virtual int SetIndex(TableDescr* table, uint32_t index) = 0;
    virtual int GetKey(TableDescr* table) = 0;
    virtual int Update(TableDescr* table) = 0;
    virtual int Delete(TableDescr* table) = 0;
    virtual int BeginTrans(TableDescr* table) = 0;
    virtual int CommitTrans(TableDescr* table) = 0;
    virtual int RollbackTrans(TableDescr* table) = 0;
    virtual int SetFile(TableDescr* table, const char* file) = 0;
    virtual int SetOption(TableDescr* table, uint8_t kind) = 0;
    virtual int PutRow(TableDescr* table, const void* row, size_t length) = 0;
    virtual const void* RowBuffer(TableDescr* table, size_t* length) = 0;
    virtual int PutBlock(TableDescr* table, const char* block, const void* data) = 0;
    // A server table brought to a description's fields (any description, not only one of these bases).
    virtual int ConvertStructure(TableDescr* table, const char* file) = 0;
    virtual int Rebuild(TableDescr* table, RebuildProgress progress) = 0;
    // A table made of any description in the connected catalogue whose data path holds its file,
    // committed: 1 made, 0 not; nullopt when no connected catalogue's data path holds the file.
    virtual std::optional<int> CreateOnServer(TableDescr* table) = 0;
};

}  // namespace velta::host
