/*
 * Carries out table operations for descriptors, which it maps to entries holding the engine's
 * table, the event handler and, for an SQL result, its rows. Many methods first offer the call to
 * the foreign bases; the rest go through OnTable or OnRows, which look the entry up and turn
 * exceptions into a transcript note and a zero answer. OnRows works on result rows still in
 * memory, while OnTable has them spilled into the table first. A descriptor must be opened before
 * such an operation, and Close undoes what the open set in the descriptor, the map and the lookup
 * cache.
 */
#include "tables/base_service.h"

#include <dlfcn.h>

#include <cstring>
#include <exception>
#include <optional>
#include <stdexcept>
#include <utility>

#include "core/host.h"
#include "storage/record_numbers.h"
#include "tables/result_rows.h"
#include "tables/text_blocks.h"

namespace velta::host {

namespace {

// The library a descriptor lives in: the module whose object it is.
std::filesystem::path LibraryOf(const void* address) {
    Dl_info info{};
    // dladdr finds no library for an address outside the loaded ones, such as a descriptor on the
    // heap. The path is then empty, so the entry matches no module file in OpenTablesOf.
    if (dladdr(address, &info) == 0 || info.dli_fname == nullptr) return {};
    return std::filesystem::weakly_canonical(info.dli_fname);
}

// The three data directories hang off dataRoot: with /d they are /d/srv, /d/loc and /d/sys. The
// host's schema comes from the resources instead.
storage::CatalogueConfig CatalogueOf(const HostConfig& config) {
    storage::CatalogueConfig catalogue;
    catalogue.server = config.dataRoot / "srv";
    catalogue.local = config.dataRoot / "loc";
    catalogue.system = config.dataRoot / "sys";
    catalogue.station = config.station;
    catalogue.firm = config.firm;
    catalogue.busyTimeout = config.busyTimeout;
    catalogue.hostSchema = config.resourceDir / "schema";
    return catalogue;
}

}  // namespace

// What the module sees in TableDescr::openTable.
class OpenTableObject final : public SharedObject<IMeroTable> {
public:
    explicit OpenTableObject(storage::Table& table) : table_(table) {}
    // Offers no further interface, not even for the base one, and clears `out` so that the caller
    // is not left with a stale pointer.
    HRESULT QueryInterface(const Guid&, void** out) override {
        if (out != nullptr) *out = nullptr;
        return E_NOINTERFACE;
    }
    int FreeState(PositionHandle handle) override { return table_.FreePosition(handle) ? 1 : 0; }

private:
    // Borrowed, as in OpenEntry: the entry has to go before the catalogue closes the table.
    storage::Table& table_;
};

// What the service keeps for one open descriptor. The descriptor's openTable points at `object` in
// here, so an entry must stay at its address; the map therefore holds it by unique_ptr.
struct BaseServiceObject::OpenEntry {
    explicit OpenEntry(storage::Table& opened) : table(opened), object(opened) {}
    storage::Table& table;
    OpenTableObject object;
    std::filesystem::path library;
    // Taken from the running count of opens, so that OpenTablesOf can list tables in the order
    // they were opened.
    uint64_t order = 0;
    TableHandler handler = nullptr;
    bool handlerEnabled = true;
    std::unique_ptr<ResultRows> result;  // of an SQL result table
    int cursorOptions[2] = {0, 0};       // operations 16 and 27
};

// A scan keeps its statement, and so a read snapshot, only while a module's call runs: back in
// the host every scan ends, so checkpoints go on and the next move sees what others committed.
BaseServiceObject::BaseServiceObject(Host& host) : host_(host) {
    // Registered under `this`, the key by which the destructor has the callback forgotten;
    // otherwise it would run on a destroyed service.
    host_.moduleCalls().OnBackInHost(this, [this] {
        // The catalogue is made on first use, so a module's call can return before there is one.
        if (catalogue_) catalogue_->ResetScans();
    });
}

// Descriptors still open belong to libraries that are gone by now: only the engine's side closes.
BaseServiceObject::~BaseServiceObject() { host_.moduleCalls().Forget(this); }

// Inside a module's call the scan may stay, since the callback set in the constructor ends it on
// return. Outside there is no such return to wait for, so the move itself must end it.
storage::ScanHold BaseServiceObject::Hold() const {
    return host_.moduleCalls().Inside() ? storage::ScanHold::kKeep : storage::ScanHold::kEnd;
}

storage::Catalogue& BaseServiceObject::Catalogue() {
    // A constructor that throws leaves catalogue_ empty, so the next call tries again. The
    // exception reaches the caller, which is why the service's own operations call this inside
    // Reported.
    if (!catalogue_) catalogue_ = std::make_unique<storage::Catalogue>(CatalogueOf(host_.config()));
    return *catalogue_;
}

BaseServiceObject::OpenEntry* BaseServiceObject::EntryOf(const TableDescr* table) const {
    // Consecutive operations tend to name the same table, so the last one found skips the map. A
    // lookup that fails is not remembered, so opening a table needs no reset here, but Close must
    // drop the pair before it erases the entry.
    if (table != nullptr && table == lastTable_) return lastEntry_;
    auto it = open_.find(table);
    if (it == open_.end()) return nullptr;
    lastTable_ = table;
    lastEntry_ = it->second.get();
    return lastEntry_;
}

// Null when the descriptor is not open or its table cannot be created; the latter also leaves a
// note in the transcript.
storage::Table* BaseServiceObject::TableOf(const TableDescr* table) {
    OpenEntry* entry = EntryOf(table);
    if (entry == nullptr) return nullptr;
    // The work returns true so that the false Reported gives after an exception can be told from
    // success.
    const bool created = Reported("TableOf", table, [&] {
        entry->table.EnsureCreated();
        return true;
    });
    return created ? &entry->table : nullptr;
}

// Runs `work` and answers the empty value of its result type after an exception: 0, false or a
// null pointer. A caller cannot tell a failure from a plain negative answer; the difference is in
// the transcript only.
template <class Work>
auto BaseServiceObject::Reported(const char* operation, const TableDescr* table, Work work) -> decltype(work()) {
    try {
        return work();
    } catch (const std::exception& e) {
        // Both can be null here: DocText works without a table, and a descriptor may have no name.
        const char* name = table && table->name ? table->name : "null";
        host_.transcript().Note(std::string("table service: ") + operation + " " + name + ": " + e.what());
    }
    return {};
}

// The common path of operations that need the engine's table. A descriptor that is not open gets
// the empty answer without a note; only exceptions are written down.
template <class Work>
auto BaseServiceObject::OnTable(const char* operation, TableDescr* table, Work work)
    -> decltype(work(std::declval<storage::Table&>())) {
    OpenEntry* entry = EntryOf(table);
    if (entry == nullptr) return {};
    return Reported(operation, table, [&] {
        // A result table is opened deferred, so it may not exist yet and must be created before
        // the held rows can be spilled into it.
        entry->table.EnsureCreated();
        if (entry->result) entry->result->Spill();
        return work(entry->table);
    });
}

// Takes the same operation twice: `held` for rows in memory, `work` for the table. While the rows
// are held, neither EnsureCreated nor Spill runs, so a small result can be walked without its
// table being made. Ordinary tables, and results no longer held, go on to OnTable, which also
// answers for descriptors that are not open.
template <class Held, class Work>
auto BaseServiceObject::OnRows(const char* operation, TableDescr* table, Held held, Work work)
    -> decltype(work(std::declval<storage::Table&>())) {
    OpenEntry* entry = EntryOf(table);
    if (entry == nullptr || !entry->result || !entry->result->Held()) return OnTable(operation, table, work);
    return Reported(operation, table, [&] { return held(*entry->result); });
}

// Call this for SQL result tables only: the first call attaches a ResultRows to whatever open
// entry it finds. The entry owns it, so the pointer ends with Close. Null tells SqlDataset::Result
// to call OpenResult first and then ask again.
ResultRows* BaseServiceObject::ResultOf(TableDescr* table) {
    OpenEntry* entry = EntryOf(table);
    if (entry == nullptr) return nullptr;
    if (!entry->result) entry->result = std::make_unique<ResultRows>(entry->table, *table);
    return entry->result.get();
}

HRESULT BaseServiceObject::QueryInterface(const Guid& iid, void** out) {
    if (iid == IID_IMeroBaseService || iid == IID_IMeroUnknown) return Hand(this, out);
    if (out != nullptr) *out = nullptr;
    return E_NOINTERFACE;
}

template <class Opener>
int BaseServiceObject::OpenWith(const char* operation, TableDescr* table, Opener opener) {
    if (table == nullptr) return 0;
    // A second open changes nothing and answers 1; its flags are not looked at.
    if (EntryOf(table) != nullptr) return 1;
    return Reported(operation, table, [&] {
        // An opener that throws does so before the descriptor or the map is touched, so the
        // descriptor remains closed and can be tried again.
        storage::Table& opened = opener(Catalogue());
        auto entry = std::make_unique<OpenEntry>(opened);
        entry->library = LibraryOf(table);
        entry->order = ++opens_;
        // Moving the unique_ptr into the map below does not move the entry, so this pointer stays
        // good until Close clears it.
        table->openTable = static_cast<IMeroTable*>(&entry->object);
        open_[table] = std::move(entry);
        return 1;
    });
}

// The lambda spells out its reference return type, since a deduced one would drop the reference
// and return a table by value.
int BaseServiceObject::OpenWithFlags(const char* operation, TableDescr* table, uint32_t flags) {
    return OpenWith(operation, table,
                    [&](storage::Catalogue& catalogue) -> storage::Table& { return catalogue.Open(*table, flags); });
}

int BaseServiceObject::Open(TableDescr* table, uint32_t mode) {
    if (ForeignBases* foreign = ForeignOf(table)) return foreign->Open(table, mode);
    return OpenWithFlags("Open", table, mode);
}
int BaseServiceObject::OpenEx(TableDescr* table, uint32_t flags) { return OpenWithFlags("OpenEx", table, flags); }
int BaseServiceObject::Create(TableDescr* table, uint32_t mode) {
    if (ForeignBases* foreign = ForeignOf(table)) return foreign->Create(table, mode);
    // The return value says whether the call was taken, and `taken` carries the answer. They are
    // kept apart because a taken call may itself answer 0, which must not fall through to the
    // catalogue.
    if (int taken = 0; table != nullptr && structure_ != nullptr && structure_->TakeCreate(table, &taken)) return taken;
    // A description whose file lies in a connected server's catalogue makes its table there.
    if (foreign_ != nullptr && table != nullptr)
        if (const std::optional<int> made = foreign_->CreateOnServer(table)) return *made;
    // What nobody took is created by the same path as an ordinary open, so a table already open
    // here answers 1.
    return OpenWithFlags("Create", table, mode);
}
// Only registers the table: its creation waits for EnsureCreated in TableOf or OnTable.
int BaseServiceObject::OpenResult(TableDescr* table) {
    return OpenWith("OpenResult", table,
                    [&](storage::Catalogue& catalogue) -> storage::Table& { return catalogue.OpenDeferred(*table); });
}

int BaseServiceObject::Close(TableDescr* table) {
    if (ForeignBases* foreign = ForeignOf(table)) return foreign->Close(table);
    if (EntryOf(table) == nullptr) return 0;
    // It points into the entry that is about to be erased.
    table->openTable = nullptr;
    // Without this, lastEntry_ would dangle, and the next lookup of the same descriptor would
    // return it as if the table were still open.
    if (lastTable_ == table) lastTable_ = nullptr;
    // Erased before the catalogue closes the table, because the entry and its ResultRows refer to
    // it. Should the catalogue then throw, the answer is 0 but the descriptor is closed all the
    // same.
    open_.erase(table);
    return Reported("Close", table, [&] { return Catalogue().Close(*table) ? 1 : 0; });
}

// A table opened as temporary goes with its last close, and a disk table of its name stays; any
// other is dropped once no descriptor has it open.
int BaseServiceObject::Remove(TableDescr* table) {
    if (table == nullptr) return 0;
    const OpenEntry* entry = EntryOf(table);
    // Read before Close, which destroys the entry. The answer of Close does not matter, as a table
    // that was never open can be dropped too.
    const bool temporary = entry != nullptr && entry->table.Location().temporary;
    Close(table);
    if (temporary) return 1;
    return Reported("Remove", table, [&] { return Catalogue().Drop(*table) ? 1 : 0; });
}

// Answers the value it replaces, starting from 0: Op16 with 3 gives 0, and then with 5 gives 3.
// The values live in the entry and so are forgotten on Close. `option` indexes an array of two
// unchecked, so it must be 0 or 1.
int BaseServiceObject::SetCursorOption(TableDescr* table, size_t option, int value) {
    OpenEntry* entry = EntryOf(table);
    if (entry == nullptr) return 0;
    return std::exchange(entry->cursorOptions[option], value);
}
int BaseServiceObject::Op16(TableDescr* table, int value) { return SetCursorOption(table, 0, value); }
int BaseServiceObject::Op27(TableDescr* table, int value) { return SetCursorOption(table, 1, value); }

// Null means the call stays with this service. That includes a null descriptor, so callers that go
// on must cope with one themselves.
ForeignBases* BaseServiceObject::ForeignOf(const TableDescr* table) const {
    return foreign_ != nullptr && table != nullptr && foreign_->Owns(table) ? foreign_ : nullptr;
}
int BaseServiceObject::SetFile(TableDescr* table, const char* file) {
    if (ForeignBases* foreign = ForeignOf(table)) return foreign->SetFile(table, file);
    // The file is chosen before opening; an open table keeps the one it has.
    if (table == nullptr || file == nullptr || EntryOf(table) != nullptr) return 0;
    // The descriptor holds a bare pointer, so the text is copied into files_ to outlive the
    // caller's buffer. Setting another file replaces that copy and the pointer together.
    table->file = (files_[table] = file).c_str();
    return 1;
}
// Here and in PutRow, RowBuffer and PutBlock only the foreign bases do the work; a descriptor they
// do not own gets 0 or null, whether it is open or not.
int BaseServiceObject::SetOption(TableDescr* table, uint8_t kind) {
    ForeignBases* foreign = ForeignOf(table);
    return foreign != nullptr ? foreign->SetOption(table, kind) : 0;
}
int BaseServiceObject::PutRow(TableDescr* table, const void* row, size_t length) {
    ForeignBases* foreign = ForeignOf(table);
    return foreign != nullptr ? foreign->PutRow(table, row, length) : 0;
}
const void* BaseServiceObject::RowBuffer(TableDescr* table, size_t* length) {
    ForeignBases* foreign = ForeignOf(table);
    return foreign != nullptr ? foreign->RowBuffer(table, length) : nullptr;
}
int BaseServiceObject::PutBlock(TableDescr* table, const char* block, const void* data) {
    ForeignBases* foreign = ForeignOf(table);
    return foreign != nullptr ? foreign->PutBlock(table, block, data) : 0;
}
// Failure is kConversionFailed here, not the usual 0, and also covers null arguments and a call
// that nobody takes. The structure hook is asked before the foreign bases.
int BaseServiceObject::ConvertStructure(TableDescr* table, const char* file) {
    if (table == nullptr || file == nullptr) return kConversionFailed;
    if (int taken = 0; structure_ != nullptr && structure_->TakeConvert(table, file, &taken)) return taken;
    return foreign_ != nullptr ? foreign_->ConvertStructure(table, file) : kConversionFailed;
}
// The two integers are ignored, and `progress` reaches the foreign bases only: a rebuild taken by
// the structure hook is not given it.
int BaseServiceObject::Rebuild(TableDescr* table, int, int, RebuildProgress progress) {
    if (table == nullptr) return 0;
    if (int taken = 0; structure_ != nullptr && structure_->TakeRebuild(table, &taken)) return taken;
    return foreign_ != nullptr ? foreign_->Rebuild(table, progress) : 0;
}

std::vector<TableDescr*> BaseServiceObject::OpenTablesOf(const std::filesystem::path& moduleFile) const {
    std::map<uint64_t, TableDescr*> byOrder;
    // Brought to the same canonical form as in LibraryOf; otherwise a relative path or a symbolic
    // link would match nothing.
    const auto library = std::filesystem::weakly_canonical(moduleFile);
    // Keyed by the order of opening, which open_ is not: tables opened as the 3rd, 5th and 9th
    // come out in that sequence, wherever their descriptors lie in memory.
    for (const auto& [table, entry] : open_)
        if (entry->library == library) byOrder[entry->order] = const_cast<TableDescr*>(table);
    std::vector<TableDescr*> tables;
    for (const auto& [order, table] : byOrder) tables.push_back(table);
    return tables;
}

void BaseServiceObject::CloseTablesOf(const std::filesystem::path& moduleFile) {
    // Walks the returned list rather than open_, because Close erases from open_ and would upset a
    // loop over it.
    for (TableDescr* table : OpenTablesOf(moduleFile)) Close(table);
}

int BaseServiceObject::IsOpen(TableDescr* table) {
    if (ForeignBases* foreign = ForeignOf(table)) return foreign->IsOpen(table);
    return EntryOf(table) != nullptr ? 1 : 0;
}

// As in most operations here, 0 covers three cases: the engine refused, the table is not open, or
// an exception was noted.
int BaseServiceObject::SetIndex(TableDescr* table, uint32_t index) {
    if (ForeignBases* foreign = ForeignOf(table)) return foreign->SetIndex(table, index);
    return OnTable("SetIndex", table, [&](storage::Table& t) { return t.SetIndex(index) ? 1 : 0; });
}
int BaseServiceObject::SelectIndex(TableDescr* table, uint32_t index) { return SetIndex(table, index); }
uint32_t BaseServiceObject::CurIndex(TableDescr* table) {
    return OnTable("CurIndex", table, [&](storage::Table& t) { return t.CurrentIndex(); });
}
int BaseServiceObject::HasIndex(TableDescr* table, uint32_t index) {
    return OnTable("HasIndex", table, [&](storage::Table& t) { return t.HasIndex(index) ? 1 : 0; });
}
int BaseServiceObject::DefineIndex(TableDescr* table, uint32_t index, const char* fieldNames) {
    if (ForeignBases* foreign = ForeignOf(table)) return foreign->DefineIndex(table, index, fieldNames);
    // Checked after the foreign bases had their turn, so they receive a null list as it is.
    if (fieldNames == nullptr) return 0;
    return OnTable("DefineIndex", table, [&](storage::Table& t) { return t.DefineIndex(index, fieldNames) ? 1 : 0; });
}
int BaseServiceObject::GetKey(TableDescr* table) {
    if (ForeignBases* foreign = ForeignOf(table)) return foreign->GetKey(table);
    return OnTable("GetKey", table, [&](storage::Table& t) { return t.GetKey(*table) ? 1 : 0; });
}
int BaseServiceObject::FastGetKey(TableDescr* table) { return GetKey(table); }
int BaseServiceObject::KeyExists(TableDescr* table, int, uint32_t index) {
    return OnTable("KeyExists", table, [&](storage::Table& t) { return t.KeyExists(*table, index) ? 1 : 0; });
}
// The unnamed integer is ignored, here and in Range; the engine gets the descriptor and `n`.
int BaseServiceObject::Part(TableDescr* table, int, unsigned n) {
    return OnTable("Part", table, [&](storage::Table& t) { return t.SetPart(*table, n) ? 1 : 0; });
}
int BaseServiceObject::Range(TableDescr* table, int, unsigned n) {
    return OnTable("Range", table, [&](storage::Table& t) { return t.SetRange(*table, n) ? 1 : 0; });
}
// Answers 1 once the move has run, even on an empty table, and so does Bottom. Whether there is a
// row has to be asked separately, for instance with HasRecord.
int BaseServiceObject::Top(TableDescr* table) {
    if (ForeignBases* foreign = ForeignOf(table)) return foreign->Top(table);
    return OnRows(
        "Top", table, [](ResultRows& r) { return r.Top(), 1; }, [](storage::Table& t) { return t.Top(), 1; });
}
int BaseServiceObject::Bottom(TableDescr* table) {
    return OnRows(
        "Bottom", table, [](ResultRows& r) { return r.Bottom(), 1; }, [](storage::Table& t) { return t.Bottom(), 1; });
}
// Moves until a row the table's active event handler does not skip, or none is left.
template <class Move>
int BaseServiceObject::Filtered(TableDescr* table, Move move) {
    // With rows A, B and C and a handler that skips A and B, one Next moves three times and
    // answers 1 on C. If C is skipped too, the fourth move finds nothing and the answer is 0.
    int moved = move();
    // The handler is looked up again on every turn because it runs outside code that may switch it
    // off or close the table. HandlerActive comes first, since it ensures that the entry and the
    // handler are there for the next line.
    while (moved != 0 && HandlerActive(table) != 0 &&
           EntryOf(table)->handler(table, kHandlerRowFilter, 0) == kRowSkipped)
        moved = move();
    return moved;
}
// The row filter applies to this service's tables; a foreign table's move is answered as it comes.
// Hold is asked anew for each move.
int BaseServiceObject::Next(TableDescr* table) {
    if (ForeignBases* foreign = ForeignOf(table)) return foreign->Next(table);
    return Filtered(table, [&] {
        return OnRows(
            "Next", table, [](ResultRows& r) { return r.Next() ? 1 : 0; },
            [&](storage::Table& t) { return t.Next(*table, Hold()) ? 1 : 0; });
    });
}
// Filters like Next, so a skipped row stays hidden in both directions.
int BaseServiceObject::Prev(TableDescr* table) {
    return Filtered(table, [&] {
        return OnRows(
            "Prev", table, [](ResultRows& r) { return r.Prev() ? 1 : 0; },
            [&](storage::Table& t) { return t.Prev(*table, Hold()) ? 1 : 0; });
    });
}
// Unlike Prev, this bypasses the row filter and needs the engine's table, so a held result is
// spilled first. The same goes for StepForward.
int BaseServiceObject::StepBack(TableDescr* table) {
    if (ForeignBases* foreign = ForeignOf(table)) return foreign->StepBack(table);
    return OnTable("StepBack", table, [&](storage::Table& t) { return t.StepBack() ? 1 : 0; });
}
int BaseServiceObject::StepForward(TableDescr* table) {
    return OnTable("StepForward", table, [&](storage::Table& t) { return t.StepForward() ? 1 : 0; });
}
int BaseServiceObject::HasRecord(TableDescr* table) {
    if (ForeignBases* foreign = ForeignOf(table)) return foreign->HasRecord(table);
    return OnRows(
        "HasRecord", table, [](ResultRows& r) { return r.HasRecord() ? 1 : 0; },
        [](storage::Table& t) { return t.HasRecord() ? 1 : 0; });
}
int BaseServiceObject::LoadCurrent(TableDescr* table) {
    return OnRows(
        "LoadCurrent", table, [](ResultRows& r) { return r.LoadCurrent() ? 1 : 0; },
        [&](storage::Table& t) { return t.LoadCurrent(*table) ? 1 : 0; });
}
int BaseServiceObject::Unposition(TableDescr* table) {
    return OnTable("Unposition", table, [&](storage::Table& t) { return t.Unposition() ? 1 : 0; });
}
uint32_t BaseServiceObject::PosState(TableDescr* table) {
    return OnRows(
        "PosState", table, [](ResultRows& r) { return static_cast<uint32_t>(r.State()); },
        [](storage::Table& t) { return static_cast<uint32_t>(t.State()); });
}
// 0 stands for an empty table as well as for one that is not open or could not be counted.
int64_t BaseServiceObject::Count(TableDescr* table, int) {
    if (ForeignBases* foreign = ForeignOf(table)) return foreign->Count(table);
    return OnRows(
        "Count", table, [](ResultRows& r) { return r.Count(); }, [](storage::Table& t) { return t.Count(); });
}
// Writing goes through OnTable, so a held result first moves into its table; Update and Delete do
// the same.
int BaseServiceObject::Insert(TableDescr* table) {
    if (ForeignBases* foreign = ForeignOf(table)) return foreign->Insert(table);
    return OnTable("Insert", table, [&](storage::Table& t) { return t.Insert(*table) ? 1 : 0; });
}
int BaseServiceObject::Update(TableDescr* table) {
    if (ForeignBases* foreign = ForeignOf(table)) return foreign->Update(table);
    return OnTable("Update", table, [&](storage::Table& t) { return t.Update(*table) ? 1 : 0; });
}
int BaseServiceObject::Delete(TableDescr* table) {
    if (ForeignBases* foreign = ForeignOf(table)) return foreign->Delete(table);
    return OnTable("Delete", table, [&](storage::Table& t) { return t.Delete() ? 1 : 0; });
}
int64_t BaseServiceObject::DeleteAll(TableDescr* table) {
    if (ForeignBases* foreign = ForeignOf(table)) return foreign->DeleteAll(table);
    // Checked before the entry lookup, because a text block is reached through its handle and need
    // not be open; OnTable would answer 0 for it and leave the text alone.
    if (int64_t* handle = TextBlockHandle(table))
        return Reported("DeleteAll", table, [&]() -> int64_t { return EmptyBlock(Catalogue().Memos(), *handle); });
    return OnTable("DeleteAll", table, [&](storage::Table& t) { return t.DeleteAll(); });
}
int BaseServiceObject::ClearRecord(TableDescr* table) {
    if (ForeignBases* foreign = ForeignOf(table)) return foreign->ClearRecord(table);
    return OnTable("ClearRecord", table, [&](storage::Table& t) { return t.ClearRecord(*table), 1; });
}
void* BaseServiceObject::SaveRecBuf(TableDescr* table) {
    return OnTable("SaveRecBuf", table, [&](storage::Table& t) { return t.SaveRecordBuffer(*table); });
}
int BaseServiceObject::RestRecBuf(TableDescr* table, const void* copy) {
    return OnTable("RestRecBuf", table, [&](storage::Table& t) { return t.RestoreRecordBuffer(*table, copy) ? 1 : 0; });
}
// 0 means that there is no bookmark to give, so it cannot be told from a table that is not open.
int64_t BaseServiceObject::Bookmark(TableDescr* table) {
    return OnRows(
        "Bookmark", table, [](ResultRows& r) { return r.Bookmark().value_or(0); },
        [](storage::Table& t) { return t.Bookmark().value_or(0); });
}
int BaseServiceObject::GotoBookmark(TableDescr* table, int64_t bookmark) {
    return OnRows(
        "GotoBookmark", table, [&](ResultRows& r) { return r.GotoBookmark(bookmark) ? 1 : 0; },
        [&](storage::Table& t) { return t.GotoBookmark(*table, bookmark) ? 1 : 0; });
}
// Works in two steps, from number to bookmark and from there by GotoBookmark. A number without a
// bookmark answers 0 and leaves the position as it was.
int BaseServiceObject::GotoRecordNumber(TableDescr* table, int64_t number) {
    storage::Table* open = TableOf(table);
    const std::optional<int64_t> bookmark =
        open != nullptr ? storage::BookmarkOfRecordNumber(*open, number) : std::nullopt;
    return bookmark ? GotoBookmark(table, *bookmark) : 0;
}

// Every save keeps index, restrictions and position, whatever its mode asks for at least.
int BaseServiceObject::SavePos(TableDescr* table, PositionHandle* handle, int) {
    if (handle == nullptr) return 0;
    // A held result is spilled first, as the position is one of the engine's table. On failure
    // *handle is not written. The handle can be released through FreeState of the descriptor's
    // openTable.
    return OnTable("SavePos", table, [&](storage::Table& t) {
        *handle = t.SavePosition();
        return 1;
    });
}
int BaseServiceObject::RestPos(TableDescr* table, PositionHandle handle, int) {
    return OnTable("RestPos", table, [&](storage::Table& t) { return t.RestorePosition(handle) ? 1 : 0; });
}

const char* BaseServiceObject::DocText(int64_t handle) {
    // Passes no table, so a note of a failure names "null".
    return Reported("DocText", nullptr, [&]() -> const char* {
        auto text = Catalogue().Memos().DocText(handle);
        if (!text) return nullptr;
        // The service keeps the text, so the returned pointer holds until the next call that finds
        // one. A handle without text answers null and leaves the earlier text in place.
        docText_ = std::move(*text);
        return docText_.c_str();
    });
}

// Needs an open table, and Close forgets the handler with the entry. Passing null takes the
// handler away, after which Next and Prev no longer filter.
int BaseServiceObject::SetHandler(TableDescr* table, TableHandler handler) {
    OpenEntry* entry = EntryOf(table);
    if (entry == nullptr) return 0;
    entry->handler = handler;
    // A new handler starts enabled, even if the one before it was switched off; disabling
    // therefore has to come after setting.
    entry->handlerEnabled = true;
    return 1;
}
int BaseServiceObject::HandlerActive(TableDescr* table) {
    OpenEntry* entry = EntryOf(table);
    return entry && entry->handler && entry->handlerEnabled ? 1 : 0;
}
// Gives the handler even while it is disabled; HandlerActive tells whether it would be called.
TableHandler BaseServiceObject::GetHandler(TableDescr* table) {
    OpenEntry* entry = EntryOf(table);
    return entry ? entry->handler : nullptr;
}
int BaseServiceObject::EnableHandler(TableDescr* table, int enable) {
    OpenEntry* entry = EntryOf(table);
    if (entry == nullptr) return 0;
    entry->handlerEnabled = enable != 0;
    return 1;
}
uint32_t BaseServiceObject::SetFlags(TableDescr* table, uint32_t flags) {
    if (ForeignBases* foreign = ForeignOf(table)) return foreign->SetFlags(table, flags);
    return OnTable("SetFlags", table, [&](storage::Table& t) { return t.SetFlags(flags); });
}
// Marks the table as being edited in a form; the stand-in has nothing to keep for it.
int BaseServiceObject::MarkEditing(TableDescr* table) { return IsOpen(table); }

// The transaction belongs to the table's database, not to the table alone, so writes to other
// tables of that database fall under it too.
int BaseServiceObject::BeginTrans(TableDescr* table) {
    if (ForeignBases* foreign = ForeignOf(table)) return foreign->BeginTrans(table);
    return OnTable("BeginTrans", table, [&](storage::Table& t) { return t.Database().Begin(), 1; });
}
int BaseServiceObject::CommitTrans(TableDescr* table) {
    if (ForeignBases* foreign = ForeignOf(table)) return foreign->CommitTrans(table);
    // If building the indexes throws, the commit is not reached and the answer is 0, so the caller
    // still has to end the transaction.
    return OnTable("CommitTrans", table, [&](storage::Table& t) {
        t.BuildIndexes();  // the rows written since an empty table, sorted into its indexes once
        return t.Database().Commit() ? 1 : 0;
    });
}
int BaseServiceObject::RollbackTrans(TableDescr* table) {
    if (ForeignBases* foreign = ForeignOf(table)) return foreign->RollbackTrans(table);
    return OnTable("RollbackTrans", table, [&](storage::Table& t) { return t.Database().Rollback() ? 1 : 0; });
}

// `text` begins with a 16-bit length in the machine's byte order that counts its own two bytes:
// "abc" comes with 5, an empty text with 2. The longest text is thus 65533 bytes, and zero bytes
// inside it are kept.
int BaseServiceObject::SetBlockText(TableDescr* block, const char* text) {
    int64_t* handle = TextBlockHandle(block);
    if (handle == nullptr || text == nullptr) return 0;
    return Reported("SetBlockText", block, [&] {
        uint16_t length = 0;
        // Copied rather than read through a cast, as the text may start at an odd address.
        std::memcpy(&length, text, sizeof length);
        // A length of 0 or 1 would make the subtraction below wrap around to a huge size.
        if (length < sizeof length) throw std::invalid_argument("a text shorter than its length word");
        StoreBlockText(Catalogue().Memos(), *handle, std::string_view(text + sizeof length, length - sizeof length));
        return 1;
    });
}

// 0 is given both for a block without a stored text and for a descriptor that is no text block;
// `place`, if given, receives the same value.
int64_t BaseServiceObject::BlockTextHandle(TableDescr* block, int64_t* place) {
    const int64_t* handle = TextBlockHandle(block);
    const int64_t value = handle != nullptr ? *handle : 0;
    if (place != nullptr) *place = value;
    return value;
}

int BaseServiceObject::CopyBlockText(TableDescr* block, int64_t handle, TableDescr*) {
    int64_t* own = TextBlockHandle(block);
    if (own == nullptr) return 0;
    return Reported("CopyBlockText", block, [&] {
        storage::MemoStore& memos = Catalogue().Memos();
        // Handle 0 stands for no text, so copying it empties the block. The block's own handle
        // needs no work and still answers 1.
        if (handle == 0) {
            EmptyBlock(memos, *own);
        } else if (handle != *own) {
            // The text is read before the block is changed, so an unknown handle throws while the
            // block still has its old text. The block stores a text of its own instead of taking
            // over the other handle, so a later change to one does not reach the other.
            auto text = memos.Text(handle);
            if (!text) throw std::invalid_argument("no stored text " + std::to_string(handle));
            StoreBlockText(memos, *own, *text);
        }
        return 1;
    });
}

}  // namespace velta::host
