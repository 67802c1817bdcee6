// The platform's table service over the catalogue's table engine. A descriptor is open while the
// service holds an entry for it; its openTable field then points at the entry's open-table object.
// Every fault of the engine is written to the transcript and answered with 0.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/com_object.h"
#include "foreign_bases.h"
#include "storage/catalogue.h"
#include "structure_work.h"
#include "velta/abi/platform.h"

namespace velta::host {

class Host;
class ResultRows;

class BaseServiceObject final : public SharedObject<IMeroBaseService> {
public:
    explicit BaseServiceObject(Host& host);
    ~BaseServiceObject();

    // The catalogue of the host's configuration, opened on first use.
    storage::Catalogue& Catalogue();
    // The engine's table of an open descriptor, created in the database by now, or null (a table
    // that cannot be created is reported).
    storage::Table* TableOf(const TableDescr* table);
    // Opens an SQL result table: it gets a database table only when an operation needs one.
    int OpenResult(TableDescr* table);
    // The descriptors of a module's library that are open, in the order they were opened.
    std::vector<TableDescr*> OpenTablesOf(const std::filesystem::path& moduleFile) const;
    // Closes what a module's library left open: its descriptors go with the library.
    void CloseTablesOf(const std::filesystem::path& moduleFile);
    // The rows of an open SQL result table, made on first use and dropped when it closes; while
    // they are held in memory they serve the plain moves. Null when the descriptor is not open.
    ResultRows* ResultOf(TableDescr* table);
    // Makes the record whose record-number field holds `number` current; 0 when there is none.
    int GotoRecordNumber(TableDescr* table, int64_t number);

    HRESULT QueryInterface(const Guid& iid, void** out) override;
    int Open(TableDescr* table, uint32_t mode) override;
    int OpenEx(TableDescr* table, uint32_t flags) override;
    int Create(TableDescr* table, uint32_t mode) override;
    int Close(TableDescr* table) override;
    int IsOpen(TableDescr* table) override;
    int SetIndex(TableDescr* table, uint32_t index) override;
    int SelectIndex(TableDescr* table, uint32_t index) override;
    uint32_t CurIndex(TableDescr* table) override;
    int HasIndex(TableDescr* table, uint32_t index) override;
    int DefineIndex(TableDescr* table, uint32_t index, const char* fieldNames) override;
    int GetKey(TableDescr* table) override;
    int FastGetKey(TableDescr* table) override;
    int KeyExists(TableDescr* table, int mode, uint32_t index) override;
    int Part(TableDescr* table, int constant, unsigned n) override;
    int Range(TableDescr* table, int constant, unsigned n) override;
    int Top(TableDescr* table) override;
    int Bottom(TableDescr* table) override;
    int Next(TableDescr* table) override;
    int Prev(TableDescr* table) override;
    int StepBack(TableDescr* table) override;
    int StepForward(TableDescr* table) override;
    int HasRecord(TableDescr* table) override;
    int LoadCurrent(TableDescr* table) override;
    int Unposition(TableDescr* table) override;
    uint32_t PosState(TableDescr* table) override;
    int64_t Count(TableDescr* table, int mode) override;
    int Insert(TableDescr* table) override;
    int Update(TableDescr* table) override;
    int Delete(TableDescr* table) override;
    int64_t DeleteAll(TableDescr* table) override;
    int ClearRecord(TableDescr* table) override;
    void* SaveRecBuf(TableDescr* table) override;
    int RestRecBuf(TableDescr* table, const void* copy) override;
    int64_t Bookmark(TableDescr* table) override;
    int GotoBookmark(TableDescr* table, int64_t bookmark) override;
    int SavePos(TableDescr* table, PositionHandle* handle, int mode) override;
    int RestPos(TableDescr* table, PositionHandle handle, int mode) override;
    const char* DocText(int64_t handle) override;
    int SetHandler(TableDescr* table, TableHandler handler) override;
    int HandlerActive(TableDescr* table) override;
    TableHandler GetHandler(TableDescr* table) override;
    int EnableHandler(TableDescr* table, int enable) override;
    uint32_t SetFlags(TableDescr* table, uint32_t flags) override;
    int MarkEditing(TableDescr* table) override;
    int BeginTrans(TableDescr* table) override;
    int CommitTrans(TableDescr* table) override;
    int RollbackTrans(TableDescr* table) override;
    int SetBlockText(TableDescr* block, const char* text) override;
    int64_t BlockTextHandle(TableDescr* block, int64_t* place) override;
    int CopyBlockText(TableDescr* block, int64_t handle, TableDescr* source) override;
    int Remove(TableDescr* table) override;
    int Op16(TableDescr* table, int value) override;
    int Op27(TableDescr* table, int value) override;
    int SetFile(TableDescr* table, const char* file) override;
    int SetOption(TableDescr* table, uint8_t kind) override;
    int PutRow(TableDescr* table, const void* row, size_t length) override;
    const void* RowBuffer(TableDescr* table, size_t* length) override;
    int PutBlock(TableDescr* table, const char* block, const void* data) override;
    int ConvertStructure(TableDescr* table, const char* file) override;
    int Rebuild(TableDescr* table, int reserved1, int reserved2, RebuildProgress progress) override;

    // The bases the platform keeps elsewhere; they serve their descriptors from now on.
    void SetForeignBases(ForeignBases* foreign) { foreign_ = foreign; }
    // What the platform does to a table's structure.
    void SetStructureWork(StructureWork* work) { structure_ = work; }

private:
    struct OpenEntry;

    // Runs `work` on the descriptor's open table; 0 (a default answer) when it is not open or
    // the engine failed, which is reported.
    template <class Work>
    auto OnTable(const char* operation, TableDescr* table, Work work)
        -> decltype(work(std::declval<storage::Table&>()));
    template <class Work>
    auto Reported(const char* operation, const TableDescr* table, Work work) -> decltype(work());
    // As OnTable, but `held` serves the call when the table's result rows are held in memory.
    template <class Held, class Work>
    auto OnRows(const char* operation, TableDescr* table, Held held, Work work)
        -> decltype(work(std::declval<storage::Table&>()));
    // Repeats a move over the rows the table's active event handler skips.
    template <class Move>
    int Filtered(TableDescr* table, Move move);
    OpenEntry* EntryOf(const TableDescr* table) const;
    ForeignBases* ForeignOf(const TableDescr* table) const;
    // Whether a move keeps its scan open: only inside a call into a module.
    storage::ScanHold Hold() const;
    template <class Opener>
    int OpenWith(const char* operation, TableDescr* table, Opener opener);
    int OpenWithFlags(const char* operation, TableDescr* table, uint32_t flags);
    // Keeps a cursor option's value on the open table; answers the one it held.
    int SetCursorOption(TableDescr* table, size_t option, int value);

    Host& host_;
    ForeignBases* foreign_ = nullptr;
    StructureWork* structure_ = nullptr;
    // The files SetFile gave the host's own closed descriptors.
    std::map<const TableDescr*, std::string> files_;
    std::unique_ptr<storage::Catalogue> catalogue_;
    std::map<const TableDescr*, std::unique_ptr<OpenEntry>> open_;
    // The entry found last: a module's loop asks for one table's entry several times a row.
    mutable const TableDescr* lastTable_ = nullptr;
    mutable OpenEntry* lastEntry_ = nullptr;
    uint64_t opens_ = 0;
    std::string docText_;
};

}  // namespace velta::host
