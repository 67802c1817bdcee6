/*
 * Offers the platform's tables and datasets as plain functions over TableDescr. Descriptors are
 * made and freed by the library's data manager, SQL datasets work through the engine object in
 * `openTable`, and record operations go to the base service. The first two routes check for null
 * and turn the interfaces' 0 for success into 1; the third returns the service's answer as it is.
 * A SQL dataset goes through DmSqlDataSet, XSetSQL, XDataSetBind if it has parameters,
 * XExecDataSet and at last XDestroyDataSet.
 */
#include "platform_tables.h"

#include "platform_binding.h"
#include "velta/module.h"

namespace velta::penrook {

namespace {

// Null for a missing descriptor as well as for one without an engine object, so callers need a
// single test.
IMeroDataset* EngineOf(TableDescr* dataSet) {
    return dataSet != nullptr ? static_cast<IMeroDataset*>(dataSet->openTable) : nullptr;
}

// The shared frame of the functions that create a descriptor: `make` calls the manager and fills
// `base`. Null comes back when the library is not registered yet or the manager answers anything
// but 0.
template <class Make>
TableDescr* Made(Make make) {
    IMeroDataManager* manager = LibraryDataManager();
    TableDescr* base = nullptr;
    return manager != nullptr && make(*manager, base) == 0 ? base : nullptr;
}

// The base's engine object as the interface asked for; the caller releases it.
template <class Interface>
Interface* Query(TableDescr* base, const Guid& iid) {
    if (base == nullptr || base->openTable == nullptr) return nullptr;
    void* found = nullptr;
    // A successful QueryInterface adds a reference, which is why each non-null result needs its
    // own Release.
    if (static_cast<IMeroUnknown*>(base->openTable)->QueryInterface(iid, &found) != S_OK) return nullptr;
    return static_cast<Interface*>(found);
}

}  // namespace

// 0 also comes back while the format interface is unbound, so it does not prove that nothing
// failed.
uint32_t FmtLastError() { return rt::g_meroFormat != nullptr ? rt::g_meroFormat->LastError() : 0; }

TableDescr* DmBaseForTable(const std::string& file, const std::string& table, int flag) {
    return Made([&](IMeroDataManager& manager, TableDescr*& base) {
        return manager.BaseForTable(file.c_str(), table.c_str(), flag, &base);
    });
}

TableDescr* DmBaseFromFile(const std::string& file, int flag) {
    return Made(
        [&](IMeroDataManager& manager, TableDescr*& base) { return manager.BaseFromFile(file.c_str(), flag, &base); });
}

TableDescr* XQueryDataSet(TableDescr* base, const char* name) {
    return Made(
        [&](IMeroDataManager& manager, TableDescr*& dataSet) { return manager.QueryDataSet(base, name, &dataSet); });
}

// Only the name and the fields vary; the other arguments are the same for each SQL dataset.
TableDescr* DmSqlDataSet(const char* name, MeroFD* const* fields) {
    return Made([&](IMeroDataManager& manager, TableDescr*& dataSet) {
        return manager.CreateDataset(0, name, 0, fields, 0, "SQL Dataset", 0, 0, &dataSet);
    });
}

int XSetSQL(TableDescr* dataSet, const char* dataSource, const char* text, int flag) {
    IMeroDataset* engine = EngineOf(dataSet);
    if (engine == nullptr || dataSource == nullptr || text == nullptr) return 0;
    // Flags 1 and -1 both reach the engine as -1 and any other value as 0, so 2 counts as unset.
    return engine->SetText(dataSource, text, flag == 1 || flag == -1 ? -1 : 0) == 0 ? 1 : 0;
}

// Binds input parameters only; a dataset without an engine object answers 0, like a failed bind.
int XDataSetBind(TableDescr* dataSet, MeroFD* const* fields) {
    IMeroDataset* engine = EngineOf(dataSet);
    return engine != nullptr && engine->BindParams(kSqlParamIn, fields) == 0 ? 1 : 0;
}

int XExecDataSet(TableDescr* dataSet, int a, int b) {
    IMeroDataset* engine = EngineOf(dataSet);
    return engine != nullptr && engine->Execute(a, b) == 0 ? 1 : 0;
}

int XDestroyDataSet(TableDescr* dataSet) {
    if (dataSet == nullptr) return 0;
    // Closing comes first because it still needs the descriptor that DmFreeBase gives up. The
    // result tells of the closing alone; that of the freeing is dropped.
    const int closed = XClose(dataSet);
    DmFreeBase(dataSet);
    return closed;
}

// 1 only when the manager confirms; null or a missing registration gives 0.
int DmFreeBase(TableDescr* base) {
    IMeroDataManager* manager = LibraryDataManager();
    return manager != nullptr && base != nullptr && manager->FreeBase(base) == 0 ? 1 : 0;
}

// From here on the calls go straight to the base service without testing its pointer, so
// RegisterWithPlatform must have succeeded before.
int BaseOpen(TableDescr* base, uint32_t mode) { return rt::g_meroBaseService->Open(base, mode); }
int BaseCreate(TableDescr* base, uint32_t mode) { return rt::g_meroBaseService->Create(base, mode); }
int BaseSetFile(TableDescr* base, const std::string& file) {
    return rt::g_meroBaseService->SetFile(base, file.c_str());
}
int XSetOption(TableDescr* base, uint8_t kind) { return rt::g_meroBaseService->SetOption(base, kind); }
int BasePutRow(TableDescr* base, const void* row, size_t length) {
    return rt::g_meroBaseService->PutRow(base, row, length);
}
const void* DataSetRow(TableDescr* dataSet, size_t* length) {
    return rt::g_meroBaseService->RowBuffer(dataSet, length);
}
int XClose(TableDescr* base) { return rt::g_meroBaseService->Close(base); }
// Returns the number Count gives, not a bool: compare it with 0 and do not narrow it.
int64_t XNotEmpty(TableDescr* base) { return rt::g_meroBaseService->Count(base, 1); }
int XTop(TableDescr* base) { return rt::g_meroBaseService->Top(base); }
int XNext(TableDescr* base) { return rt::g_meroBaseService->Next(base); }
int XStepBack(TableDescr* base) { return rt::g_meroBaseService->StepBack(base); }
int XInsert(TableDescr* base) { return rt::g_meroBaseService->Insert(base); }
int64_t XDeleteAll(TableDescr* base) { return rt::g_meroBaseService->DeleteAll(base); }
uint32_t IMeroBase_SetFlags(TableDescr* base, uint32_t flags) { return rt::g_meroBaseService->SetFlags(base, flags); }
int BaseCommit(TableDescr* base) { return rt::g_meroBaseService->CommitTrans(base); }
int XDefineIndex(TableDescr* base, uint32_t index, const char* fieldNames) {
    return rt::g_meroBaseService->DefineIndex(base, index, fieldNames);
}
// This and XSelectIndex reach two different service calls, SetIndex and SelectIndex, so one cannot
// stand in for the other.
int XSetIndexRaw(TableDescr* base, uint32_t index) { return rt::g_meroBaseService->SetIndex(base, index); }
int XSelectIndex(TableDescr* base, uint32_t index) { return rt::g_meroBaseService->SelectIndex(base, index); }
int BaseFastGetKey(TableDescr* base) { return rt::g_meroBaseService->FastGetKey(base); }
int XUpdate(TableDescr* base) { return rt::g_meroBaseService->Update(base); }
int XDelete(TableDescr* base) { return rt::g_meroBaseService->Delete(base); }
int XClearRecord(TableDescr* base) { return rt::g_meroBaseService->ClearRecord(base); }
int BaseBeginTrans(TableDescr* base) { return rt::g_meroBaseService->BeginTrans(base); }
// No length is passed, so `data` must hold as many bytes as the block column takes.
int XPutBlock(TableDescr* base, const char* block, const void* data) {
    return rt::g_meroBaseService->PutBlock(base, block, data);
}
int BaseConvertStructure(TableDescr* base, const std::string& file) {
    return rt::g_meroBaseService->ConvertStructure(base, file.c_str());
}
int BaseRebuild(TableDescr* base, int reserved1, int reserved2, RebuildProgress progress) {
    return rt::g_meroBaseService->Rebuild(base, reserved1, reserved2, progress);
}

// Copies the current record's row by way of a stream: the source writes its image and the
// destination reads it. The destination is not touched unless the source was read.
bool CopyRecordImage(TableDescr* destination, TableDescr* source) {
    IMeroRecordImage* from = Query<IMeroRecordImage>(source, IID_IMeroRecordImage);
    if (from == nullptr) return false;
    IMeroStream* stream = nullptr;
    // Both the answer and the pointer are tested, since the stream is used below without another
    // check.
    const bool read = from->GetRecord(kRecordStreamRow, &stream) == 0 && stream != nullptr;
    // Released before the test, so the early return needs no release of its own.
    from->Release();
    if (!read) return false;
    bool copied = false;
    if (IMeroRecordImage* to = Query<IMeroRecordImage>(destination, IID_IMeroRecordImage)) {
        // Rewound first, because writing the image may have left the position at its end.
        copied = stream->Seek(0) == 0 && to->SetRecord(kRecordStreamRow, stream) == 0;
        to->Release();
    }
    // Reached whether or not the destination took the record, so the stream is released once on
    // either path.
    stream->Release();
    return copied;
}

HeldBase::~HeldBase() {
    // An empty holder makes no platform call, so it may be destroyed even when nothing was ever
    // bound.
    if (base_ == nullptr) return;
    // Closed before it is freed, as in XDestroyDataSet; both answers are dropped, since a
    // destructor has no result to give.
    XClose(base_);
    DmFreeBase(base_);
}

}  // namespace velta::penrook
