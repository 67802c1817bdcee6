// The platform interfaces as modules see them. Operations are listed in their fixed order; later
// operations are appended, never inserted.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string>

#include "velta/abi/com.h"
#include "velta/abi/fd.h"

namespace velta {

struct ModuleExports;
class IMeroModule;
class MeroBFrame;
struct CFormCallback;
namespace Kavune {
class TObject;
}
class IMeroDataManager;

// A 16-byte variant; the value word is at offset 8.
struct Variant {
    uint16_t type = 0;
    uint16_t reserved[3] = {};
    union {
        void* pointer;
        int64_t integer;
    } value = {nullptr};
};
static_assert(sizeof(Variant) == 16);

enum VariantType : uint16_t {
    kVariantEmpty = 0,
    kVariantInteger = 3,
    kVariantUnsigned32 = 19,  // a pointer-sized value in this port: the value word is 64 bits wide
    kVariantText = 30,        // the address of a zero-terminated text
    kVariantPointer = 0x4000,
};

// Environment variables that modules read.
// Variable 19 publishes the current exchange file object (kVariantUnsigned32; 0: none); the
// environment keeps a copy of the pointer and counts no reference for it.
enum EnvVariable : uint32_t { kEnvLinkerTable = 3, kEnvStation = 4, kEnvExchangeFile = 19 };

class IMeroConv : public IMeroUnknown {
public:
    // Sets the storage to the empty value of its type; length counts the characters of a text
    // (0x81, 4 bytes each plus the terminator) or the bytes of a raw value (0x80).
    virtual void Clear(uint32_t type, uint16_t length, void* storage) = 0;

protected:
    ~IMeroConv() = default;
};

// Answers of the value stack's operations; anything but kStackOk left the stack and the storage
// it was given unchanged.
enum StackStatus : int {
    kStackOk = 0,
    kStackOverflow,
    kStackDivisionByZero,
    kStackUnderflow,
    kStackTypeMismatch,
    kStackBadText,
    kStackInvalidArgument,
};

// A stack item as Peek shows it: numbers as their unscaled 8-byte value (0 when it needs more),
// dates and times as their day number or minutes, texts and raw values as 0.
struct StackPeek {
    uint32_t type = 0;
    uint8_t decimals = 0;
    int64_t value = 0;
};

// The typed value stack of exact arithmetic. Every module has a stack of its own: each binding of
// the interface is a separate stack object.
class IMeroStack : public IMeroUnknown {
public:
    // A field's value: decimals scale the types 0x50..0x59; length as for IMeroConv::Clear.
    virtual int Push(const void* storage, uint32_t type, uint8_t decimals, uint16_t length) = 0;
    // The top value converted to the field's type, rounded half away from zero.
    virtual int Pop(void* storage, uint32_t type, uint8_t decimals, uint16_t length) = 0;
    virtual int PushLong(int32_t value, uint8_t decimals) = 0;   // type 0x56
    virtual int PushQword(int64_t value, uint8_t decimals) = 0;  // type 0x54
    // The top value as text into a buffer of `width` bytes including the terminator.
    virtual int PopFormatted(char* buffer, size_t width, uint8_t decimals, int option) = 0;
    // Sub and Div take the first pushed of the two as their left operand.
    virtual int Add() = 0;
    virtual int Sub() = 0;
    virtual int Mul() = 0;
    virtual int Div() = 0;
    virtual int Neg() = 0;
    virtual int Round(uint8_t decimals) = 0;
    virtual int Dup() = 0;
    virtual int Drop() = 0;
    virtual void Clear() = 0;
    // -1, 0 or 1 of the top value, which stays.
    virtual int Sign(int* out) = 0;
    // Removes the two top values and compares the first pushed with the last: -1, 0 or 1.
    virtual int Compare(int* out) = 0;
    // Non-zero and the item at `position` (0 is the top) when there is one.
    virtual int Peek(size_t position, StackPeek* out) = 0;

protected:
    ~IMeroStack() = default;
};

class IMeroCore : public IMeroUnknown {
public:
    // Operation 12: a message box with the caption and the flags (0 plain); answers the box's answer.
    virtual int MessageBox(const char* text, const char* caption, uint32_t flags) = 0;

protected:
    ~IMeroCore() = default;
};

// A value of a connect parameter: a 16-bit type (kVariantText: the address of a zero-terminated
// text; kVariantUnsigned32: a handle) and a pointer-wide slot, packed.
#pragma pack(push, 1)
struct TypedValue {
    uint16_t type = kVariantEmpty;
    uintptr_t value = 0;
};
#pragma pack(pop)
static_assert(sizeof(TypedValue) == 2 + sizeof(uintptr_t));

// The database interface. A catalogue is connected from a named list of connect parameters; a data
// source "DSQ=<data path>" names the catalogue connected under that path's list (the path with every
// "\" an "_").
class IMeroDB : public IMeroUnknown {
public:
    virtual uint32_t ServerType() = 0;
    // The platform's INI file as "@" + path, and a flag; 0 when recorded.
    virtual int LoadConfig(const char* source, int flag) = 0;
    // Adds or replaces a parameter of a list (made at its first parameter); a text is copied. 0 when set.
    virtual int SetConnectParam(const char* list, const char* key, const TypedValue* value) = 0;
    // 0 and the value (a text stays valid while the list keeps it) when the list has the key.
    virtual int GetConnectParam(const char* list, const char* key, TypedValue* value) = 0;
    // 1: the catalogue collates Russian texts; recorded for the next connection.
    virtual int SetCollation(int russian) = 0;
    // "CONNECT=<list>": connects the list's DATASOURCE as USER with PASSWORD and puts the connection's
    // "HENV" and "HDBC" into the list; 0 when connected.
    virtual int Connect(const char* request) = 0;
    // 0 and the number of the catalogue's tables.
    virtual int TableCount(const char* dataSource, int* count) = 0;
    // 0 when a table was returned: its name and file name (the name here), each cut to size - 1.
    virtual int FirstTable(const char* dataSource, char* name, size_t nameSize, char* file, size_t fileSize) = 0;
    virtual int NextTable(const char* dataSource, char* name, size_t nameSize, char* file, size_t fileSize) = 0;
    // Drops the table (its name quoted); 0 when dropped.
    virtual int DropTable(const char* dataSource, const char* table, int flag) = 0;
    // 0 and an object of the catalogue's table (the caller releases it) when the catalogue has it.
    virtual int ServerTable(const char* dataSource, const char* table, IMeroUnknown** out) = 0;
    // The driver kind of the catalogue ("MERO.MSS", "MERO.ORA", "MERO.MKD"); "" when not connected.
    virtual const char* DriverKind(const char* dataSource) = 0;
    // The server's version number (2000, 2005, ...).
    virtual uint32_t ServerVersion() = 0;

protected:
    ~IMeroDB() = default;
};

// Platform memory (from IMeroCore).
class IMeroMemory : public IMeroUnknown {
public:
    // Null when nothing could be allocated.
    virtual void* Alloc(size_t size) = 0;
    // Nothing for null.
    virtual void Free(void* block) = 0;

protected:
    ~IMeroMemory() = default;
};

// A mode of the platform that a conversion turns on around a firm's tables (from IMeroCore).
class IMeroModeSwitch : public IMeroUnknown {
public:
    // 1 on, 0 off; answers the previous state.
    virtual int Switch(int on) = 0;

protected:
    ~IMeroModeSwitch() = default;
};

// A text file opened for reading by lines.
class IMeroTextFile : public IMeroUnknown {
public:
    // Non-zero and the next line without its end (cut to size - 1) and its length; 0 at the end.
    virtual int ReadLine(char* buffer, size_t size, size_t* length) = 0;

protected:
    ~IMeroTextFile() = default;
};

// The catalogue alias service (from IMeroEnv). A catalogue path "ALIAS:rest" lies in the alias's
// directory; any other path is a real one. Paths are the platform's ("\" separates).
class IMeroAliasService : public IMeroUnknown {
public:
    // Non-zero when set.
    virtual int SetAlias(const char* alias, const char* directory) = 0;
    // Non-zero when the path, which may be a mask ("*.dt"), names an existing file.
    virtual int FileExists(const char* path) = 0;
    // Non-zero and the real path into out, cut to size - 1.
    virtual int RealPath(char* out, size_t size, const char* path) = 0;
    // Non-zero and the file when it opened.
    virtual int OpenTextFile(const char* path, int mode, IMeroTextFile** out) = 0;

protected:
    ~IMeroAliasService() = default;
};

class IMeroFormat : public IMeroUnknown {
public:
    // snprintf-like: width is the buffer size including the terminator; answers the length written.
    virtual int Format(char* buffer, size_t width, const char* format, va_list args) = 0;
    // The whole text: writes at most size - 1 bytes and the terminator (never part of a character)
    // and answers the length of the whole text, so a caller sizes its buffer with a first call.
    virtual int FormatStd(char* buffer, size_t size, const char* format, va_list args) = 0;
    // Copies a text into a field of `width` characters (plus terminator), never splitting a character.
    virtual char* CopyStr(char* destination, const char* source, size_t width) = 0;
    // Converts a text in place to the interface's character form.
    virtual void ConvertText(char* text) = 0;
    // Reads the text into the field's value; 0 when it was read.
    virtual int SetText(MeroFD* field, const char* text) = 0;
    // Platform day numbers; 0 is "no date" and the answer for a day the number cannot reach.
    virtual uint16_t DateMake(int day, int month, int year) = 0;
    virtual void DateSplit(uint16_t date, int* day, int* month, int* year) = 0;
    virtual uint16_t DateAdd(uint16_t date, int32_t days) = 0;
    // A day past the end of the target month becomes its last day.
    virtual uint16_t DateAddMonths(uint16_t date, int32_t months) = 0;
    virtual uint16_t MonthStart(uint16_t date) = 0;
    virtual uint16_t MonthEnd(uint16_t date) = 0;
    virtual uint16_t YearEnd(uint16_t date) = 0;
    // Bit n of a flag set is bit n % 8 of its byte n / 8.
    virtual void SetBit(void* flags, uint32_t bit, int value) = 0;
    virtual uint8_t TestBit(const void* flags, uint32_t bit) = 0;
    // A monotonic clock in milliseconds.
    virtual uint64_t Milliseconds() = 0;
    // The order of two texts under the host's collation: -1, 0 or 1.
    virtual int Collate(const char* a, const char* b) = 0;
    // The date shifted by a signed number of years; 29 February becomes 28 February in a common year.
    virtual uint16_t DateAddYears(uint16_t date, int32_t years) = 0;
    // The code of the platform's last failure of a table operation (a server's native code).
    virtual uint32_t LastError() = 0;

protected:
    ~IMeroFormat() = default;
};

// A saved position of a table (IMeroBaseService::SavePos); restoring or freeing uses it up.
using PositionHandle = uint64_t;

// The platform's object of an open table, in TableDescr::openTable.
class IMeroTable : public IMeroUnknown {
public:
    // Discards a saved position without restoring it; 0 for an unknown handle.
    virtual int FreeState(PositionHandle handle) = 0;

protected:
    ~IMeroTable() = default;
};

// A table's event handler: called with the table, a command and a flag.
using TableHandler = int (*)(TableDescr* table, int command, int flag);
// The command a handler gets for each row that Next or Prev reaches, the row in the record buffer;
// a row it answers kRowSkipped for is passed over.
constexpr int kHandlerRowFilter = 96;
constexpr int kRowShown = 61969;
constexpr int kRowSkipped = 61970;

// Where a table is positioned (IMeroBaseService::PosState); 0 means no position.
enum TablePosition : uint32_t { kPosNone = 0, kPosTop, kPosBottom, kPosOnRecord, kPosBetween };

// Open flags of OpenEx: the table lives only while it is open.
constexpr uint32_t kOpenTemporaryTable = 0x10000;

// Told the records a rebuild copied (IMeroBaseService::Rebuild).
using RebuildProgress = void (*)(int64_t copied);
// ConvertStructure's answer when the records must be rebuilt.
constexpr int kRebuildNeeded = 2;
// ConvertStructure's answer when it failed. Not -1, which tells a caller that nothing more is to
// do: one that rebuilds on any other answer tries the rebuild and reports the table when that fails.
constexpr int kConversionFailed = -2;

// The table service. Every operation answers 0 (or null) for a null table or one that is not
// open, and for a fault of the store, which the platform reports itself. Reads fill the calling
// descriptor's fields; tables of one name share index, restrictions and position.
class IMeroBaseService : public IMeroUnknown {
public:
    // Non-zero when the table is open for this descriptor (also when it already was).
    virtual int Open(TableDescr* table, uint32_t mode) = 0;
    virtual int OpenEx(TableDescr* table, uint32_t flags) = 0;
    virtual int Create(TableDescr* table, uint32_t mode) = 0;
    virtual int Close(TableDescr* table) = 0;
    virtual int IsOpen(TableDescr* table) = 0;
    virtual int SetIndex(TableDescr* table, uint32_t index) = 0;
    virtual int SelectIndex(TableDescr* table, uint32_t index) = 0;
    virtual uint32_t CurIndex(TableDescr* table) = 0;
    virtual int HasIndex(TableDescr* table, uint32_t index) = 0;
    // An index with duplicates from a comma-separated list of field names.
    virtual int DefineIndex(TableDescr* table, uint32_t index, const char* fieldNames) = 0;
    // Key fields after the last non-empty one are not compared (a partial key).
    virtual int GetKey(TableDescr* table) = 0;
    virtual int FastGetKey(TableDescr* table) = 0;
    virtual int KeyExists(TableDescr* table, int mode, uint32_t index) = 0;
    // The first n key fields of the current index must equal the descriptor's; n = 0 lifts it.
    virtual int Part(TableDescr* table, int constant, unsigned n) = 0;
    virtual int Range(TableDescr* table, int constant, unsigned n) = 0;
    virtual int Top(TableDescr* table) = 0;
    virtual int Bottom(TableDescr* table) = 0;
    virtual int Next(TableDescr* table) = 0;
    virtual int Prev(TableDescr* table) = 0;
    virtual int StepBack(TableDescr* table) = 0;
    virtual int StepForward(TableDescr* table) = 0;
    virtual int HasRecord(TableDescr* table) = 0;
    virtual int LoadCurrent(TableDescr* table) = 0;
    // Gives up the current record without ending a scan; non-zero while the scan can go on.
    virtual int Unposition(TableDescr* table) = 0;
    virtual uint32_t PosState(TableDescr* table) = 0;
    // Records within the table's restrictions (every mode counts the same).
    virtual int64_t Count(TableDescr* table, int mode) = 0;
    virtual int Insert(TableDescr* table) = 0;
    virtual int Update(TableDescr* table) = 0;
    virtual int Delete(TableDescr* table) = 0;
    // Deletes every record within the restrictions; answers how many. A text block loses its text.
    virtual int64_t DeleteAll(TableDescr* table) = 0;
    virtual int ClearRecord(TableDescr* table) = 0;
    // A copy of the descriptor's fields from the C allocator; the caller frees it.
    virtual void* SaveRecBuf(TableDescr* table) = 0;
    // 0 for a copy of another table; a null copy changes nothing.
    virtual int RestRecBuf(TableDescr* table, const void* copy) = 0;
    virtual int64_t Bookmark(TableDescr* table) = 0;
    virtual int GotoBookmark(TableDescr* table, int64_t bookmark) = 0;
    virtual int SavePos(TableDescr* table, PositionHandle* handle, int mode) = 0;
    virtual int RestPos(TableDescr* table, PositionHandle handle, int mode) = 0;
    // A stored document text with its 16-bit length first, valid until the next call; null when
    // the handle is unknown.
    virtual const char* DocText(int64_t handle) = 0;
    virtual int SetHandler(TableDescr* table, TableHandler handler) = 0;
    virtual int HandlerActive(TableDescr* table) = 0;
    virtual TableHandler GetHandler(TableDescr* table) = 0;
    virtual int EnableHandler(TableDescr* table, int enable) = 0;
    // The table's flag word (bulk loading and the like); answers the previous one.
    virtual uint32_t SetFlags(TableDescr* table, uint32_t flags) = 0;
    // Operation 23: marks the table as being edited in a form.
    virtual int MarkEditing(TableDescr* table) = 0;
    // A transaction on the database that holds the table; nested ones are savepoints. 1 when done.
    virtual int BeginTrans(TableDescr* table) = 0;
    virtual int CommitTrans(TableDescr* table) = 0;
    virtual int RollbackTrans(TableDescr* table) = 0;
    // Text blocks (kTableText): the first field of the block holds the 64-bit handle of its text
    // (0: none). Operation 37: stores a text with its 16-bit length first as the block's text; 1
    // when done.
    virtual int SetBlockText(TableDescr* block, const char* text) = 0;
    // Operation 128: the handle of the block's text, also written to `place`; 0 when it has none.
    virtual int64_t BlockTextHandle(TableDescr* block, int64_t* place) = 0;
    // Operation 126: stores a copy of the text of `handle` (taken from `source` by BlockTextHandle)
    // as the block's text, so that changing one later leaves the other; a handle of 0 empties the
    // block. 1 when done.
    virtual int CopyBlockText(TableDescr* block, int64_t handle, TableDescr* source) = 0;
    // Operation 116: removes the table with its rows, closing it first where it is open; 1 when it
    // is gone (also when it never existed).
    virtual int Remove(TableDescr* table) = 0;
    // Operations 16 and 27: two cursor options a module sets on an open table before it reads a grid
    // base. The table keeps each value; the answer is the value the option held before (0 at first,
    // and for a table that is not open).
    virtual int Op16(TableDescr* table, int value) = 0;
    virtual int Op27(TableDescr* table, int value) = 0;
    // The tables of a connected server and the table files, as the data manager describes them
    // (BaseForTable, BaseFromFile). Where the descriptor's table lives from now on; 1 when taken.
    virtual int SetFile(TableDescr* table, const char* file) = 0;
    // Its storage kind (TableStorage); answers the kind it held, 0 for another descriptor.
    virtual int SetOption(TableDescr* table, uint8_t kind) = 0;
    // Fills the record from a row image as RowBuffer hands it out; 1 when it fits the columns.
    virtual int PutRow(TableDescr* table, const void* row, size_t length) = 0;
    // The current row's image, valid until the next move; null when there is none.
    virtual const void* RowBuffer(TableDescr* table, size_t* length) = 0;
    // Stores a block whose first 16 bits give its whole length in the block column named `block` of
    // the current record (the one found by its key or inserted last under the current index); 1 when
    // stored, else the format service's LastError tells why.
    virtual int PutBlock(TableDescr* table, const char* block, const void* data) = 0;
    // The server table of the description's name, in the connected catalogue whose data path holds
    // `file`, brought to the description's fields: 0 when nothing more is to do (the columns it
    // lacked added), kRebuildNeeded when a column keeps another kind of value (Rebuild), kConversionFailed
    // when it failed (LastError tells why; nothing changed).
    virtual int ConvertStructure(TableDescr* table, const char* file) = 0;
    // The server table of the description's file made anew of its fields, its records copied and
    // converted by the server in one transaction; `progress`, when given, learns how many. 1 when
    // done.
    virtual int Rebuild(TableDescr* table, int reserved1, int reserved2, RebuildProgress progress) = 0;

protected:
    ~IMeroBaseService() = default;
};

class IMeroDataManager : public IMeroUnknown {
public:
    // A data-field descriptor with storage of its own; 0 on success. The two further values come
    // in reverse order.
    virtual int CreateFD(uint32_t type, uint16_t length, uint8_t decimals, const char* name, int further2, int further1,
                         MeroFD** out) = 0;
    // Frees a descriptor this data manager created; 0 when it did.
    virtual int FreeBase(void* object) = 0;
    // An SQL data set over the result columns `fields` (null-terminated, not owned): a table
    // descriptor named for the statement, open, whose openTable is an IMeroDataset; 0 on success.
    // It goes with FreeBase after the table service closed it.
    virtual int CreateDataset(int reserved1, const char* statementName, int reserved2, MeroFD* const* fields,
                              int reserved3, const char* kind, int reserved4, int reserved5, TableDescr** out) = 0;
    // The work base of that name over the fields of the shape (an open data set or table), made at
    // the first request of the name and the same one after; closed, without a file, so the table
    // service keeps its rows where only this process's connection sees them. 0 on success; it goes
    // with FreeBase.
    virtual int FindFD(TableDescr* shape, const char* name, TableDescr** out) = 0;
    // A table descriptor of the kind over the fields (null-terminated, not owned) and the file, for
    // the table service to create; 0 on success. It goes with FreeBase.
    virtual int CreateTable(uint8_t kind, const char* name, MeroFD* const* fields, const char* file,
                            TableDescr** out) = 0;
    // A table of a connected catalogue, described by the server's columns: `file` is the catalogue's
    // data path with the table's file name and ".dt", its storage kind kStorageServerTable. 0 on
    // success; it goes with FreeBase.
    virtual int BaseForTable(const char* file, const char* table, int flag, TableDescr** out) = 0;
    // The table of a table file as the file describes it, storage kind kStorageTableFile. 0 on
    // success; it goes with FreeBase.
    virtual int BaseFromFile(const char* file, int flag, TableDescr** out) = 0;
    // A data set named `name` over the fields of a base from BaseForTable or BaseFromFile, whose
    // openTable (IMeroDataset) runs the statement given on its data source "DSQ=<data path>[;...]";
    // its rows are read through the table service. 0 on success; it goes with FreeBase.
    virtual int QueryDataSet(TableDescr* base, const char* name, TableDescr** out) = 0;
    // Reads the shared types of a types file ("def.psc") for the table descriptions read after it;
    // 0 when read.
    virtual int LoadTypedefByPic(const char* path) = 0;
    // The table a description file describes under `identifier` (docs/table-descriptions.md): its fields,
    // indexes and file; 0 on success. It goes with FreeBase.
    virtual int BaseFromPic(const char* path, const char* identifier, int flag, TableDescr** out) = 0;

protected:
    ~IMeroDataManager() = default;
};

// Where a base of BaseForTable or BaseFromFile keeps its rows (IMeroBaseService::SetOption).
enum TableStorage : uint8_t { kStorageServerTable = 1, kStorageTableFile = 17 };

// A stream of bytes, as an open table hands out a record.
class IMeroStream : public IMeroUnknown {
public:
    // Reads at most `size` bytes from the position; `read` gets how many. 0 when done.
    virtual int Read(void* out, size_t size, size_t* read) = 0;
    // Writes at the position, growing the stream; 0 when done.
    virtual int Write(const void* data, size_t size) = 0;
    // Operation 24: moves to a position from the start; 0 when done.
    virtual int Seek(uint64_t position) = 0;

protected:
    ~IMeroStream() = default;
};

// The kinds of record stream; kind 6 is the row image of RowBuffer and PutRow.
enum RecordStreamKind : int { kRecordStreamRow = 6 };

// The record of an open base of BaseForTable or BaseFromFile as a stream (its openTable answers
// this interface), so whole records pass between two bases without a field's conversion.
class IMeroRecordImage : public IMeroUnknown {
public:
    // The current record as a new stream of the kind at its end; 0 on success, the caller
    // releases it.
    virtual int GetRecord(int kind, IMeroStream** out) = 0;
    // Takes the stream's bytes from its position as the record; 0 when they fit the columns.
    virtual int SetRecord(int kind, IMeroStream* stream) = 0;

protected:
    ~IMeroRecordImage() = default;
};

// The open-table object of an SQL data set. Rows of a statement are read through the table
// service like any table's; parameters are bound by name (':Name', without regard to case) from
// the descriptors' values at each execution, and a name the text lacks is skipped.
enum SqlParamKind : int { kSqlParamIn = 1, kSqlParamInOut = 2, kSqlParamOut = 4 };

class IMeroDataset : public IMeroTable {
public:
    // The statement text in the server's dialect and its data source; 0 when accepted.
    virtual int SetText(const char* dataSource, const char* text, int flag) = 0;
    // Further result columns, matched by name like the data set's fields; non-zero when bound.
    virtual int BindCols(MeroFD* const* columns) = 0;
    // Forgets every parameter list bound before; 0.
    virtual int ClearParams(int reserved) = 0;
    // Adds a null-terminated list of parameters of a kind; 0 when bound.
    virtual int BindParams(int kind, MeroFD* const* params) = 0;
    // Runs the statement: rows replace the data set's, output parameters take the first row's
    // columns of their name; 0 when it ran. The platform's two flags both say what the statement
    // does (1 reads rows, 0 changes them); the stand-in runs every statement alike.
    virtual int Execute(int use, int sameUse) = 0;
    // The text last executed; non-zero when there is one.
    virtual int StatementText(const char** out) = 0;
    // The server's message of the last failure, or an empty text.
    virtual const char* LastError() = 0;

protected:
    ~IMeroDataset() = default;
};

// What a module's link interface offers the environment and the run time.
constexpr uint32_t kLinkPageSize = 1024;

class IModuleLinkInterface : public IMeroUnknown {
public:
    // Links a dictionary by the handle the platform wrote into its header's flags word; 0 when linked.
    virtual int LinkDictionary(uint32_t dictionary, int mode) = 0;
    // The module's objects in pages: page index k (from 1) has a page number p, and the objects
    // of page p are at positions p * kLinkPageSize + j (j from 1) up to the first position refused.
    // Both answer 0 when there is one.
    virtual int Page(uint32_t index, uint32_t* number) = 0;
    virtual int Item(uint32_t position, FdHead** object) = 0;
    // A base (table) of the module by its name; 0 and the base when found. FindBaseEx also finds a
    // base that carries the module's suffix after the name ("tmKEKV" finds "tmKEKV_FIN").
    virtual int FindBase(const char* name, TableDescr** out) = 0;
    virtual int FindBaseEx(const char* name, TableDescr** out) = 0;

protected:
    ~IModuleLinkInterface() = default;
};

class IMeroModule : public IMeroUnknown {
public:
    virtual const char* FileName() = 0;
    virtual const char* GetName() = 0;
    virtual HRESULT LinkInterface(IModuleLinkInterface** out) = 0;

protected:
    ~IMeroModule() = default;
};

class IMeroEnv : public IMeroUnknown {
public:
    virtual HRESULT RegisterModule(void* instance, const char* code, PIC* dictionaries, IMeroModule** out) = 0;
    // Answers 0 and fills the variant, or 1 when the variable is unknown.
    virtual int GetVariable(uint32_t id, Variant* value) = 0;
    virtual HRESULT CreateDataManager(IMeroModule* module, int mode, IMeroDataManager** out) = 0;
    // attach 1 when the module's link count rises from 0, 0 when it falls back to 0.
    virtual HRESULT LinkModule(IModuleLinkInterface* link, int attach) = 0;
    // A descriptor of a linked dictionary by name; 0 and the descriptor when found.
    virtual int FindFD(const char* name, FdHead** out) = 0;
    // Module number `index` (from 0) of those the environment knows, with a reference added; 0 when
    // there is one, non-zero past the last.
    virtual int GetModule(uint32_t index, IMeroModule** out) = 0;
    // Answers 0 and keeps the value, or 1 when the variable cannot be set.
    virtual int SetVariable(uint32_t id, const Variant* value) = 0;
    // The next descriptor of the same name after `after` in the linked dictionaries; 0 and the
    // descriptor when one follows.
    virtual int FindNextFD(const char* name, const FdHead* after, FdHead** out) = 0;

protected:
    ~IMeroEnv() = default;
};

// The weak references of the window library: the window system clears a registered reference's
// key cell when its object is destroyed.
class IWidgetRegistry {
public:
    virtual void Register(uintptr_t* keyCell, uintptr_t key) = 0;
    virtual void Unregister(uintptr_t* keyCell) = 0;

protected:
    ~IWidgetRegistry() = default;
};

// The window system. Where a frame may be given, null addresses the current form; controls are
// named by their identifiers. Source positions are the caller's, for reports of misuse.
class IMeroWindow : public IMeroUnknown {
public:
    // Runs the form modally and answers its end code.
    virtual int RunForm(MeroBFrame* frame, const CFormCallback* callback, IMeroModule* module) = 0;
    virtual int RunFormEx(MeroBFrame* frame, const CFormCallback* callback, IMeroModule* module) = 0;
    virtual void EndForm(int code) = 0;
    virtual void RefreshForm(MeroBFrame* frame) = 0;
    virtual uint8_t AcceptInput(MeroBFrame* frame) = 0;
    virtual void RefreshControl(MeroBFrame* frame, uint32_t control) = 0;
    virtual void RedrawControl(MeroBFrame* frame, uint32_t control) = 0;
    virtual MeroBFrame* CurrentFrame() = 0;
    virtual uint32_t FocusControl() = 0;
    virtual uint32_t CurrentGrid(int reserved) = 0;
    virtual void BindGrid(MeroBFrame* frame, uint32_t grid, TableDescr* table) = 0;
    virtual TableDescr* ControlBase(MeroBFrame* frame, uint32_t control) = 0;
    virtual MeroFD* ControlFD(MeroBFrame* frame, uint32_t control) = 0;
    virtual void EnableControl(MeroBFrame* frame, uint32_t control, int flag, const char* file, int line) = 0;
    virtual void SetCtlParam(int reserved, int parameter, intptr_t value) = 0;
    virtual int IsChecked(MeroBFrame* frame, uint32_t control) = 0;
    virtual void ShowControl(MeroBFrame* frame, uint32_t control, int flag, const char* file, int line) = 0;
    virtual void SetCaption(MeroBFrame* frame, const char* text) = 0;
    virtual void SendCommand(int code) = 0;
    virtual void SendCommandEx(int code, int option) = 0;
    virtual void PostCommand(int code) = 0;
    virtual int Query70(int value) = 0;
    virtual uint8_t Op336(MeroFD* field, intptr_t value) = 0;
    virtual void SetFocus(MeroBFrame* frame, uint32_t control, const char* file, int line) = 0;
    virtual void BindControl(MeroBFrame* frame, uint32_t control, MeroFD* field) = 0;
    // 0 and the live object in out when the window system knows the key, else non-zero and null.
    virtual int ResolveObject(uintptr_t key, const Guid& iid, void** out) = 0;
    virtual IWidgetRegistry* WidgetRegistry() = 0;
    virtual uintptr_t ObjectKey(Kavune::TObject* object) = 0;
    // The window-library object of a control of the current form, or null.
    virtual Kavune::TObject* ControlObject(MeroBFrame* frame, uint32_t control) = 0;
    // Operation 35: passes a command to a control (a combo's 317 opens its selection).
    virtual void CtlCommand(int command, MeroBFrame* frame, uint32_t control) = 0;
    // Operation 27 on a control, after a selection wrote the values it shows.
    virtual void Op27(MeroBFrame* frame, uint32_t control) = 0;
    // Operation 24: the control shows its value anew; non-zero when the form has the control.
    virtual int SetCtlValue(MeroBFrame* frame, uint32_t control) = 0;
    // Operation 216: the object of a reference pair (Kavune::ObjectReference); 0 and the object
    // when it is live, else non-zero and null.
    virtual int ResolveReference(uint32_t word1, uint32_t word2, Kavune::TObject** out) = 0;
    // Operation 242: the active control of the form; 0 when no form runs.
    virtual uint32_t ActiveControl(MeroBFrame* frame) = 0;
    // The last key the user pressed (27 Esc); reading takes it, so the next read answers 0 until
    // the user presses another.
    virtual int LastKey() = 0;
    // A validation message at a control; non-zero when the form has the control.
    virtual uint8_t ShowCtlError(MeroBFrame* frame, uint32_t control, const char* text) = 0;
    // A command with its parameter to a control: the form that has it gets the command as an
    // event; the form's answer, 0 when the form does not run or lacks the control.
    virtual int SendToControl(MeroBFrame* frame, uint32_t control, int command, intptr_t parameter) = 0;
    // A control of the frame's form, or else of any running form, the innermost first; null when
    // no running form has it.
    virtual Kavune::TObject* FindControlObject(uint32_t control, MeroBFrame* frame) = 0;
    // Operation 55: the frame's form runs as the page of the current form, its events going to the
    // page's procedure.
    virtual void BindFramePage(uint32_t page, MeroBFrame* frame, IMeroModule* module) = 0;
    // Operation 175: the window-library object of a grid of the frame's form, or null.
    virtual Kavune::TObject* GridControl(MeroBFrame* frame, uint32_t grid) = 0;
    // Operation 44: the frame's answer to a request to close it, 0 blocking the close until it
    // answers again; non-zero when a running form has the frame.
    virtual int CanClose(MeroBFrame* frame, int result) = 0;
    // Operation 148: the native handle of the frame's window; 0 when no running form has it.
    virtual uintptr_t FrameHwnd(MeroBFrame* frame) = 0;

protected:
    ~IMeroWindow() = default;
};

// The window library's audit protocol (KAVUNE's export GetProtInterface).
class IMeroProtocol : public IMeroUnknown {
public:
    // One audit record; answers 1 when it was written.
    virtual int Write(int action, int reserved1, int docType, const char* text, uint32_t record, int reserved2) = 0;

protected:
    ~IMeroProtocol() = default;
};

using GetProtInterfaceFn = HRESULT (*)(IMeroProtocol** out);

// The attachment service's view of one document's attached files (BRISEL's export
// GetAttachInterface). Changes stay with the interface until Store writes them.
class IMeroAttach : public IMeroUnknown {
public:
    // Reads the attachments of the document; the title names the register. 1 when they were read.
    virtual int Open(int reserved, int docCode, uint32_t record, const char* title) = 0;
    // An event of the form while the attachments page is active; non-zero when it was handled.
    virtual int HandleCommand(MeroBFrame* frame, int event, intptr_t argument, uint32_t page) = 0;
    // Non-zero when the attachments changed since the last call.
    virtual int Refresh() = 0;
    // Writes the attachments for the document they belong to; 1 when they were written.
    virtual int Store() = 0;
    // Binds the document (its number may have been given at the save) and, with show 1, reads
    // its stored attachments anew. 1 when they were read.
    virtual int Reload(int reserved, int docCode, uint32_t record, int show) = 0;

protected:
    ~IMeroAttach() = default;
};

using GetAttachInterfaceFn = HRESULT (*)(IMeroAttach** out);

// Identifiers of the platform's classes and interfaces.
inline constexpr Guid CLSID_MeroCore = {0x5a1e0001, 0x7e1a, 0x4c00, {0x90, 0x11, 0, 0, 0, 0, 0, 0x01}};
inline constexpr Guid CLSID_MeroDB = {0x5a1e0002, 0x7e1a, 0x4c00, {0x90, 0x11, 0, 0, 0, 0, 0, 0x02}};
inline constexpr Guid CLSID_MeroEnv = {0x5a1e0003, 0x7e1a, 0x4c00, {0x90, 0x11, 0, 0, 0, 0, 0, 0x03}};

inline constexpr Guid IID_IMeroCore = {0x5a1e1001, 0x7e1a, 0x4c00, {0x90, 0x12, 0, 0, 0, 0, 0, 0x01}};
inline constexpr Guid IID_IMeroConv = {0x5a1e1002, 0x7e1a, 0x4c00, {0x90, 0x12, 0, 0, 0, 0, 0, 0x02}};
inline constexpr Guid IID_IMeroStack = {0x5a1e1003, 0x7e1a, 0x4c00, {0x90, 0x12, 0, 0, 0, 0, 0, 0x03}};
inline constexpr Guid IID_IMeroDB = {0x5a1e1004, 0x7e1a, 0x4c00, {0x90, 0x12, 0, 0, 0, 0, 0, 0x04}};
inline constexpr Guid IID_IMeroEnv = {0x5a1e1005, 0x7e1a, 0x4c00, {0x90, 0x12, 0, 0, 0, 0, 0, 0x05}};
inline constexpr Guid IID_IMeroFormat = {0x5a1e1006, 0x7e1a, 0x4c00, {0x90, 0x12, 0, 0, 0, 0, 0, 0x06}};
inline constexpr Guid IID_IMeroBaseService = {0x5a1e1007, 0x7e1a, 0x4c00, {0x90, 0x12, 0, 0, 0, 0, 0, 0x07}};
inline constexpr Guid IID_IMeroModule = {0x5a1e1008, 0x7e1a, 0x4c00, {0x90, 0x12, 0, 0, 0, 0, 0, 0x08}};
inline constexpr Guid IID_IMeroDataManager = {0x5a1e1009, 0x7e1a, 0x4c00, {0x90, 0x12, 0, 0, 0, 0, 0, 0x09}};
inline constexpr Guid IID_IModuleLinkInterface = {0x5a1e100a, 0x7e1a, 0x4c00, {0x90, 0x12, 0, 0, 0, 0, 0, 0x0a}};
inline constexpr Guid IID_IMeroWindow = {0x5a1e100b, 0x7e1a, 0x4c00, {0x90, 0x12, 0, 0, 0, 0, 0, 0x0b}};
// The window library's control interface, as weak references resolve it.
inline constexpr Guid IID_IMeroProtocol = {0x5a1e100d, 0x7e1a, 0x4c00, {0x90, 0x12, 0, 0, 0, 0, 0, 0x0d}};
inline constexpr Guid IID_KavuneControl = {0x5a1e100c, 0x7e1a, 0x4c00, {0x90, 0x12, 0, 0, 0, 0, 0, 0x0c}};
inline constexpr Guid IID_IMeroAttach = {0x5a1e100f, 0x7e1a, 0x4c00, {0x90, 0x12, 0, 0, 0, 0, 0, 0x0f}};
inline constexpr Guid IID_IMeroDataset = {0x5a1e100e, 0x7e1a, 0x4c00, {0x90, 0x12, 0, 0, 0, 0, 0, 0x0e}};
inline constexpr Guid IID_IMeroMemory = {0x5a1e1010, 0x7e1a, 0x4c00, {0x90, 0x12, 0, 0, 0, 0, 0, 0x10}};
inline constexpr Guid IID_IMeroAliasService = {0x5a1e1011, 0x7e1a, 0x4c00, {0x90, 0x12, 0, 0, 0, 0, 0, 0x11}};
inline constexpr Guid IID_IMeroModeSwitch = {0x5a1e1012, 0x7e1a, 0x4c00, {0x90, 0x12, 0, 0, 0, 0, 0, 0x12}};
inline constexpr Guid IID_IMeroTextFile = {0x5a1e1013, 0x7e1a, 0x4c00, {0x90, 0x12, 0, 0, 0, 0, 0, 0x13}};
inline constexpr Guid IID_IMeroStream = {0x5a1e1014, 0x7e1a, 0x4c00, {0x90, 0x12, 0, 0, 0, 0, 0, 0x14}};
inline constexpr Guid IID_IMeroRecordImage = {0x5a1e1015, 0x7e1a, 0x4c00, {0x90, 0x12, 0, 0, 0, 0, 0, 0x15}};

// Names of the platform libraries in the platform directory, and of the host's own images.
inline constexpr const char* kCoreLibrary = "Mero50.so";
inline constexpr const char* kDbLibrary = "Mero50db.so";
inline constexpr const char* kEnvLibrary = "Mero50en.so";
inline constexpr const char* kHostExecutable = "xqwstart";

using GetMeroDirectoryFn = const char* (*)();
using InitWindowFn = IMeroWindow* (*)(int);

}  // namespace velta
