// Table access through the platform's table service: the guarded positioning routines that report
// misuse with the caller's source position, counting, insertion, and the one-line wrappers.
// Every routine treats a null table, or one whose openTable is null, as a closed table.
#pragma once

#include <cstdint>

#include "velta/abi/fd.h"
#include "velta/abi/platform.h"

namespace velta::rt {

// Guarded positioning: the table service's answer, or 0 after a message.
int XSetIndex(TableDescr* table, uint32_t index, const char* sourceFile, unsigned line);
int XGetKey(TableDescr* table, const char* sourceFile, unsigned line);
int XFastGetKey(TableDescr* table, const char* sourceFile, unsigned line);
int XPart(TableDescr* table, unsigned n, const char* sourceFile, unsigned line);
int XRange(TableDescr* table, unsigned n, const char* sourceFile, unsigned line);
int XGetKeyRaw(TableDescr* table);

// Open or create a table that is not open; one already open is reported and answers 1.
int XOpen(TableDescr* table, uint32_t mode);
int XCreate(TableDescr* table, uint32_t mode);
int XOpenEx(TableDescr* table, uint32_t flags);
int XClose(TableDescr* table);
// Operation 116: removes the table with its rows, closing it first; 1 when it is gone.
int XRemove(TableDescr* table);

// 1 when the table holds a record (within its part), else 0; position and fields unchanged.
int YSize(TableDescr* table);
int64_t YRecCount(TableDescr* table);
// Records of the current part, at most `limit` when it is not 0; position and fields unchanged.
int64_t YRecCountLimit(TableDescr* table, int64_t limit);
// Draws the record number from the kernel, then appends the record; 0 when either failed.
int XInsertRecord(TableDescr* table);

// One-line wrappers of the table service.
int XTop(TableDescr* table);
int XBottom(TableDescr* table);
int XNext(TableDescr* table);
int XPrev(TableDescr* table);
// The run time's interface names XPrev twice; module code may use either.
int XPrevStd(TableDescr* table);
int XStepBack(TableDescr* table);
int XStepForward(TableDescr* table);
int XHasRecord(TableDescr* table);
int XLoadCurrent(TableDescr* table);
int XUnposition(TableDescr* table);
// Installs the table's event handler (null removes it); navigation passes over the rows it skips.
int XSetHandler(TableDescr* table, TableHandler handler);
uint32_t XCurIndex(TableDescr* table);
int XSelectIndex(TableDescr* table, uint32_t index);
int XDefineIndex(TableDescr* table, uint32_t index, const char* fieldNames);
int XHasIndex(TableDescr* table, uint32_t index);
int XKeyExists(TableDescr* table, uint32_t index);
// The table service's count of the current part: callers take it as the record count.
int64_t XNotEmpty(TableDescr* table);
// The base's flag word (0x200 marks a store destination); the previous one, 0 without table service.
uint32_t IMeroBase_SetFlags(TableDescr* base, uint32_t flags);
// The base's cursor options 16 and 27; the value each held before, 0 without table service.
int IMeroBase_Op16(TableDescr* base, int value);
int IMeroBase_Op27(TableDescr* base, int value);
int XInsert(TableDescr* table);
int XUpdate(TableDescr* table);
int XDelete(TableDescr* table);
int64_t XDeleteAll(TableDescr* table);
int XClearRecord(TableDescr* table);
void* XSaveRecBuf(TableDescr* table);
int XRestRecBuf(TableDescr* table, const void* copy);
int64_t XBookmark(TableDescr* table);
int XGotoBookmark(TableDescr* table, int64_t bookmark);
int XIsOpen(TableDescr* table);
const char* XDocText(int64_t handle);
// Text blocks: stores a text with its 16-bit length first as the block's text; the handle of a
// block's text (also into `place`); a copy of the text of a handle as the block's text.
int XSetBlockText(TableDescr* table, const char* text);
int64_t XBlockTextHandle(TableDescr* table, int64_t* place);
int XCopyBlockText(TableDescr* table, int64_t handle, TableDescr* source);

// The field of that name in the current record of a table (a list's row); 1 with `out` set to it,
// else 0.
int DsrxRowGetField(TableDescr* table, const char* name, MeroFD** out);

// Keeps a table's record buffer for a scope and writes it back on every exit path.
class ScopeRecBuf {
public:
    explicit ScopeRecBuf(TableDescr* table);
    ~ScopeRecBuf();
    ScopeRecBuf(const ScopeRecBuf&) = delete;
    ScopeRecBuf& operator=(const ScopeRecBuf&) = delete;

private:
    TableDescr* table_;
    void* copy_ = nullptr;
};

// A transaction on the database of a table for a scope: what the scope changed stays only when
// it commits; any other exit, an exception included, rolls it back.
class TableTransaction {
public:
    explicit TableTransaction(TableDescr* table);
    ~TableTransaction();
    TableTransaction(const TableTransaction&) = delete;
    TableTransaction& operator=(const TableTransaction&) = delete;

    // False when the transaction could not begin: then nothing may be written under it.
    bool IsOpen() const { return open_; }
    // 1 when the changes were committed; a failed commit rolls them back.
    int Commit();

private:
    TableDescr* table_;
    bool open_;
};

}  // namespace velta::rt
