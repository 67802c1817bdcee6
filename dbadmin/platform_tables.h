// The platform's bases over the catalogue's server tables and table files, as the transfer reaches
// them: each wrapper passes its arguments to one operation of the data manager, the table service
// or a base's engine object, and answers as its callers test it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "velta/abi/platform.h"

namespace velta::penrook {

// Mode words of the table service, OR-ed as the transfer passes them.
inline constexpr uint32_t kOpenTransferSource = 0x20000 | 0x2000;
inline constexpr uint32_t kCreateStoreDestination = 0x20000 | 0x200 | 2;
inline constexpr uint32_t kCreateLoadDestination = 0x10000 | 0x2000 | 0x200 | 1;
inline constexpr uint32_t kOpenFileToClear = 2;
// The flag word of a store's destination.
inline constexpr uint32_t kStoreDestinationFlags = 0x200;

// The platform's last error code.
uint32_t FmtLastError();
// A base of a catalogue table (file: data path, file name, ".dt") or of a table file; null when the
// data manager answered non-zero.
TableDescr* DmBaseForTable(const std::string& file, const std::string& table, int flag);
TableDescr* DmBaseFromFile(const std::string& file, int flag);
// The named data set over a base; null when there is none.
TableDescr* XQueryDataSet(TableDescr* base, const char* name);
// An SQL data set of the data manager over the fields (null-terminated); null when none was made.
TableDescr* DmSqlDataSet(const char* name, MeroFD* const* fields);
// 1 when the data set took the text, 0 when it refused it or it or a text is missing. The flag 1 or
// -1 reaches the data set as -1, any other as 0.
int XSetSQL(TableDescr* dataSet, const char* dataSource, const char* text, int flag);
// 1 when the data set took the fields (null-terminated) as the values of its ":name" parameters.
int XDataSetBind(TableDescr* dataSet, MeroFD* const* fields);
// 1 when the data set's engine object ran its statement.
int XExecDataSet(TableDescr* dataSet, int a, int b);
// Closes and frees a data set; the close's answer, 0 for none.
int XDestroyDataSet(TableDescr* dataSet);
// 1 when the data manager freed the base or data set.
int DmFreeBase(TableDescr* base);

int BaseOpen(TableDescr* base, uint32_t mode);
int BaseCreate(TableDescr* base, uint32_t mode);
int BaseSetFile(TableDescr* base, const std::string& file);
int XSetOption(TableDescr* base, uint8_t kind);
int BasePutRow(TableDescr* base, const void* row, size_t length);
const void* DataSetRow(TableDescr* dataSet, size_t* length);
// Keeps what the base's table was given since it was created: 1 when committed.
int BaseCommit(TableDescr* base);
// The table service's operations the transfer calls, as the run time's wrappers pass them; the
// library has its own, as the run time's table routines keep a module's open bases.
int XClose(TableDescr* base);
int64_t XNotEmpty(TableDescr* base);
int XTop(TableDescr* base);
int XNext(TableDescr* base);
int XStepBack(TableDescr* base);
int XInsert(TableDescr* base);
int64_t XDeleteAll(TableDescr* base);
uint32_t IMeroBase_SetFlags(TableDescr* base, uint32_t flags);
// Keyed reads and writes of a server table's base: an index named by its fields, made current, a
// record found by the key fields, rewritten or deleted, the record buffer cleared.
int XDefineIndex(TableDescr* base, uint32_t index, const char* fieldNames);
int XSetIndexRaw(TableDescr* base, uint32_t index);
int XSelectIndex(TableDescr* base, uint32_t index);
int BaseFastGetKey(TableDescr* base);
int XUpdate(TableDescr* base);
int XDelete(TableDescr* base);
int XClearRecord(TableDescr* base);
// A transaction of the base's connection, kept by BaseCommit: the writes of every base of the
// connection until then.
int BaseBeginTrans(TableDescr* base);
// A block (its first 16 bits its length) stored in the named block column of the current record.
int XPutBlock(TableDescr* base, const char* block, const void* data);
// A table of a description brought to its structure on the catalogue's server, and rebuilt.
int BaseConvertStructure(TableDescr* base, const std::string& file);
int BaseRebuild(TableDescr* base, int reserved1, int reserved2, RebuildProgress progress);
// Hands the source's current record to the destination whole (the record stream of kind 6).
bool CopyRecordImage(TableDescr* destination, TableDescr* source);

// A base or data set made for one table, closed (what it wrote and did not commit dropped) and
// freed on every way out.
class HeldBase {
public:
    explicit HeldBase(TableDescr* base = nullptr) : base_(base) {}
    ~HeldBase();
    HeldBase(const HeldBase&) = delete;
    HeldBase& operator=(const HeldBase&) = delete;
    TableDescr* get() const { return base_; }
    explicit operator bool() const { return base_ != nullptr; }

private:
    TableDescr* base_;
};

}  // namespace velta::penrook
