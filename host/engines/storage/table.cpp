/*
 * Keeps one shared cursor over a SQLite table and turns moves, key searches and changes into
 * cached statements. The cursor is a place relative to an anchor row held in memory, so a read can
 * seek on from a record even after it was deleted. Rows pass from a statement into the anchor and
 * into the fields of the calling descriptor, which must be attached first. Calls that build
 * statements from restrictions or fields share two scratch lists, columns and parameter values,
 * each overwriting what the last one left. Temporary tables also track which of their indexes are
 * still to be built.
 */
#include "storage/table.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "storage/record_copy.h"
#include "storage/sql_text.h"
#include "storage/storage_error.h"
#include "values/text.h"

namespace velta::storage {

namespace {

// The bookmark of a probe: before every real record with the same key.
constexpr int64_t kProbeBookmark = std::numeric_limits<int64_t>::min();

// Fewer rows than this a temporary table refills as cheaply with its indexes as without: dropping
// and building them is a schema change that every cached statement is prepared again after.
constexpr int64_t kShedRows = 10'000;

// A blob is empty when every byte is zero, whatever its length, so a blob of no bytes counts too.
// GetKey uses this to find the last key field that matters.
bool IsEmptyValue(const SqlValue& value, ColumnKind kind) {
    if (const auto* blob = std::get_if<Blob>(&value)) {
        return std::all_of(blob->bytes.begin(), blob->bytes.end(), [](unsigned char b) { return b == 0; });
    }
    return value == EmptyValue(kind);
}

std::vector<std::string> QuotedColumns(const TableSchema& schema) {
    std::vector<std::string> quoted;
    for (const auto& column : schema.columns) quoted.push_back(QuoteIdentifier(column.name));
    return quoted;
}

// The bookmark comes first, so schema column i is result column i + 1. ReadInto relies on that
// offset.
std::string SelectList(const std::vector<std::string>& quotedColumns) {
    std::string list = QuoteIdentifier(kBookmarkColumn);
    for (const auto& column : quotedColumns) list += ", " + column;
    return list;
}

}  // namespace

// Members are initialised in the order the class declares them, and later ones use earlier ones:
// the texts are made from the qualified name and the quoted columns. The location's connection is
// dereferenced here, so it must not be null.
Table::Table(TableSchema schema, TableLocation location, RecordLocks& locks, Creation creation)
    : schema_(std::move(schema)),
      created_(false),
      location_(std::move(location)),
      locks_(locks),
      qualified_(QualifiedName(location_.schema, schema_.name)),
      selectList_(SelectList(QuotedColumns(schema_))),
      quotedColumns_(QuotedColumns(schema_)),
      texts_(qualified_, quotedColumns_, selectList_),
      scan_(*location_.connection) {
    if (creation == Creation::kNow) EnsureCreated();
}

// A temporary table gets only its unique indexes here, and MarkUnbuilt notes the others for later.
// The rollback count is taken at the same moment, so only rollbacks after the creation make the
// notes stale.
void Table::EnsureCreated() {
    if (created_) return;
    EnsureTable(Database(), location_.schema, schema_,
                location_.temporary ? IndexScope::kUniqueOnly : IndexScope::kAll);
    created_ = true;
    rollbacksSeen_ = Database().Rollbacks();
    MarkUnbuilt();
}

// A descriptor attached twice keeps one binding and a count of 2, and stays attached until it has
// been detached twice.
void Table::Attach(const TableDescr& descriptor) {
    auto found = callers_.find(&descriptor);
    if (found == callers_.end()) {
        found = callers_.emplace(&descriptor, Caller{RecordBinding(descriptor, schema_), 0}).first;
    }
    ++found->second.opens;
}

bool Table::Detach(const TableDescr& descriptor) {
    auto found = callers_.find(&descriptor);
    if (found == callers_.end()) return false;
    if (--found->second.opens == 0) {
        // The remembered caller points into the map entry about to be erased. Forgetting the
        // descriptor is enough, because the caller pointer is read only after the descriptor has
        // matched.
        if (lastDescriptor_ == &descriptor) lastDescriptor_ = nullptr;
        callers_.erase(found);
    }
    return true;
}

// Remembers the last descriptor found, so a scan skips the map lookup on each row. The pointer
// kept stays valid while other descriptors come and go, since map entries do not move.
const RecordBinding& Table::BindingOf(const TableDescr& caller) const {
    if (lastDescriptor_ == &caller) return lastCaller_->binding;
    auto found = callers_.find(&caller);
    if (found == callers_.end()) {
        throw StorageError("table " + Name() + " was not opened with the descriptor the call names");
    }
    lastDescriptor_ = &caller;
    lastCaller_ = &found->second;
    return found->second.binding;
}

// Indexes ---------------------------------------------------------------------------------------

const IndexDefinition* Table::Index() const { return schema_.Index(cursor_.index); }

bool Table::HasIndex(uint32_t number) const { return schema_.Index(number) != nullptr; }

void Table::MarkUnbuilt() {
    if (!location_.temporary) return;
    for (const auto& index : schema_.indexes)
        if (!index.unique) unbuilt_.insert(index.number);
}

bool Table::BuildsIndexesLate() {
    if (!location_.temporary || !created_) return false;
    // After a rollback an index built or dropped since may be undone: each is checked again.
    const uint64_t rollbacks = Database().Rollbacks();
    // If an index was built inside a transaction and that transaction is rolled back, the index is
    // gone though its number has left the set. The changed count puts every non-unique number
    // back.
    if (rollbacks != rollbacksSeen_) {
        rollbacksSeen_ = rollbacks;
        MarkUnbuilt();
    }
    return true;
}

void Table::BuildIndex(uint32_t number) {
    if (!BuildsIndexesLate() || !unbuilt_.contains(number)) return;
    CreateIndex(Database(), location_.schema, schema_, *schema_.Index(number));
    // Erased only after the index exists: if the creation throws, the number stays noted and the
    // next read tries again.
    unbuilt_.erase(number);
}

void Table::BuildIndexes() {
    if (!BuildsIndexesLate()) return;
    while (!unbuilt_.empty()) BuildIndex(*unbuilt_.begin());
}

// Stops at the first index that cannot be dropped. Those dropped before it are already noted as
// unbuilt, so the set matches the database wherever the loop ends.
void Table::ShedIndexes() {
    if (!BuildsIndexesLate()) return;
    for (const auto& index : schema_.indexes) {
        if (index.unique || unbuilt_.contains(index.number)) continue;
        try {
            DropIndex(Database(), location_.schema, schema_, index);
        } catch (const StorageError&) {
            return;  // a statement of the temporary schema is running: the index stays, as good as before
        }
        unbuilt_.insert(index.number);
    }
}

// Part and range stay as they are, because they hold column numbers and values rather than an
// index number. A real anchor stays too: its row has every column, so AnchorKey can take the new
// index's key from it.
bool Table::SetIndex(uint32_t number) {
    if (number != 0 && !HasIndex(number)) return false;
    if (number != cursor_.index && cursor_.anchor && cursor_.anchor->probe) {
        // A probe holds only the old index's key: it cannot place the cursor in another order.
        cursor_.place = Place::kNone;
        cursor_.anchor.reset();
    }
    cursor_.index = number;
    return true;
}

// Nothing is changed until the whole list has been read, so an unknown name leaves the table as it
// was. For "a, b" the first pass takes "a" and removes two characters, and the second trims " b"
// to "b" and empties the list.
bool Table::DefineIndex(uint32_t number, std::string_view fieldNames) {
    if (number == 0 || HasIndex(number)) return false;
    IndexDefinition index{number, false, {}};
    while (!fieldNames.empty()) {
        const size_t comma = std::min(fieldNames.find(','), fieldNames.size());
        const auto column = schema_.ColumnNamed(values::TrimView(fieldNames.substr(0, comma)));
        if (!column) return false;
        index.columns.push_back(*column);
        fieldNames.remove_prefix(std::min(comma + 1, fieldNames.size()));
    }
    if (index.columns.empty()) return false;
    // A keyed read of a process's own table (a data set's rows) would otherwise scan every row; a
    // shared table's store keeps only the indexes its descriptor defines.
    if (location_.temporary) unbuilt_.insert(number);
    // Growing the list may move the definitions in memory, so a pointer obtained from Index() must
    // not be held across this call.
    schema_.indexes.push_back(std::move(index));
    return true;
}

std::vector<size_t> Table::KeyColumns() const {
    const IndexDefinition* index = Index();
    return index ? index->columns : std::vector<size_t>{};
}

// The bookmark at the end breaks ties between equal keys, so every row has one exact place and a
// scan neither repeats nor skips duplicates.
std::vector<std::string> Table::OrderColumns() const {
    std::vector<std::string> columns;
    for (size_t column : KeyColumns()) columns.push_back(quotedColumns_[column]);
    columns.push_back(QuoteIdentifier(kBookmarkColumn));
    return columns;
}

// Gives the values in the same order as OrderColumns gives the names, since Seek compares the two
// lists as rows. Needs an anchor.
std::vector<SqlValue> Table::AnchorKey() const {
    std::vector<SqlValue> key;
    for (size_t column : KeyColumns()) key.push_back(cursor_.anchor->row.values[column]);
    key.emplace_back(cursor_.anchor->row.bookmark);
    return key;
}

// Restrictions ----------------------------------------------------------------------------------

std::optional<Table::Restriction> Table::RestrictionOf(const TableDescr& caller, unsigned n) const {
    // Looked up even for n = 0, so a descriptor that is not attached throws in every case.
    const RecordBinding& binding = BindingOf(caller);
    // An empty restriction lifts the old one, while no value at all means the request was refused.
    if (n == 0) return Restriction{};
    const IndexDefinition* index = Index();
    if (!index || n > index->columns.size()) return std::nullopt;
    Restriction restriction;
    for (unsigned k = 0; k < n; ++k) {
        restriction.columns.push_back(index->columns[k]);
        // The value is taken now: later changes to the caller's fields do not move the
        // restriction.
        restriction.values.push_back(binding.Value(index->columns[k]));
    }
    return restriction;
}

SqlFilter Table::Restrictions() const {
    SqlFilter filter;
    for (const Restriction* restriction : {&cursor_.part, &cursor_.range}) {
        std::vector<std::string> columns;
        for (size_t column : restriction->columns) columns.push_back(quotedColumns_[column]);
        filter.AddEquals(columns, restriction->values);
    }
    return filter;
}

// The position stays where it is. A scan left open under the old part is not continued, because
// Continues compares the restrictions.
bool Table::SetPart(const TableDescr& caller, unsigned n) {
    auto part = RestrictionOf(caller, n);
    if (!part) return false;
    cursor_.part = std::move(*part);
    return true;
}

bool Table::SetRange(const TableDescr& caller, unsigned n) {
    auto range = RestrictionOf(caller, n);
    if (!range) return false;
    cursor_.range = std::move(*range);
    // The new range is in force even when the answer is false. Counting at most one record is
    // enough to tell whether there is any.
    return n == 0 || Count(1) > 0;
}

// Reading ---------------------------------------------------------------------------------------

Table::Row Table::ReadRow(const Statement& statement) const {
    Row row;
    ReadInto(statement, row);
    return row;
}

// Part and range are not applied, so this finds a record outside them. A record that has been
// deleted gives no value.
std::optional<Table::Row> Table::ReadByBookmark(int64_t bookmark) const {
    Statement select = Database().Prepare(texts_.ByBookmark());
    select.Bind(1, bookmark);
    if (!select.Step()) return std::nullopt;
    return ReadRow(select);
}

// Fills the two lists in step, part first and then range, so parameter i + 1 belongs to column i.
// The previous contents are lost, so a method must be done with them before it calls another that
// collects.
void Table::CollectRestrictions() const {
    equal_.clear();
    params_.clear();
    for (const Restriction* restriction : {&cursor_.part, &cursor_.range}) {
        equal_.insert(equal_.end(), restriction->columns.begin(), restriction->columns.end());
        params_.insert(params_.end(), restriction->values.begin(), restriction->values.end());
    }
}

void Table::BindParams(Statement& statement, size_t count) const {
    for (size_t i = 0; i < count; ++i) statement.Bind(static_cast<int>(i + 1), params_[i]);
}

bool Table::Take(const TableDescr& caller, std::optional<Row> row) {
    if (!row) return false;
    // The fields are loaded before the row is moved into the anchor, which would leave nothing to
    // load. When there was no row, fields and position are both untouched.
    BindingOf(caller).Load(row->values);
    cursor_.anchor = Anchor{std::move(*row), false};
    cursor_.place = Place::kOn;
    return true;
}

// Moves -----------------------------------------------------------------------------------------

void Table::Top() { cursor_.place = Place::kTop; }

// The anchor is left alone, but Seek adds no comparison for this place: Prev starts at the last
// record within the restrictions, and Next answers false at once.
void Table::Bottom() { cursor_.place = Place::kBottom; }

// A forward scan that last gave bookmark 7 can be stepped from on or after record 7. After
// StepBack it cannot, because record 7 must be read again and the statement is already past it. A
// changed index, part or range also calls for a new seek.
bool Table::Continues(bool forward) const {
    const Place place = cursor_.place;
    return scan_.Holds() && scanned_.forward == forward && cursor_.anchor && !cursor_.anchor->probe &&
           cursor_.anchor->row.bookmark == scanned_.last &&
           (place == Place::kOn || place == (forward ? Place::kAfter : Place::kBefore)) &&
           scanned_.index == cursor_.index && scanned_.part == cursor_.part && scanned_.range == cursor_.range;
}

Statement& Table::Seek(bool forward) {
    scan_.Reset();  // its statement goes back to the cache before the same text is asked for
    BuildIndex(cursor_.index);
    SqlFilter filter = Restrictions();
    const Place place = cursor_.place;
    if (place == Place::kOn || place == Place::kBefore || place == Place::kAfter) {
        // From the gap before the anchor a forward read includes the anchor; from the gap after
        // it a backward read does.
        const bool inclusive = place == (forward ? Place::kBefore : Place::kAfter);
        // With the anchor at key 'A', bookmark 7, a forward read from the record itself asks for
        // rows > ('A', 7), and after StepBack for rows >= ('A', 7). A backward read mirrors this
        // and sorts in descending order, so the nearest row comes first.
        const char* op = forward ? (inclusive ? ">=" : ">") : (inclusive ? "<=" : "<");
        filter.AddRowComparison(OrderColumns(), op, AnchorKey());
    }
    Statement statement = Database().Prepare("SELECT " + selectList_ + " FROM " + qualified_ + filter.Where() +
                                             OrderBy(OrderColumns(), !forward));
    filter.Bind(statement);
    // No row has been read yet, so the last bookmark starts at the probe's value until Move stores
    // the real one.
    scanned_ = Scanned{cursor_.index, cursor_.part, cursor_.range, forward, kProbeBookmark};
    return scan_.Start(std::move(statement));
}

// Resizing keeps the values already there, so a row read again and again reuses its text and byte
// storage.
void Table::ReadInto(const Statement& statement, Row& row) const {
    row.bookmark = statement.ColumnInt(0);
    row.values.resize(schema_.columns.size());
    for (size_t i = 0; i < row.values.size(); ++i) statement.ReadColumn(static_cast<int>(i + 1), row.values[i]);
}

bool Table::Move(const TableDescr& caller, bool forward, ScanHold hold) {
    const RecordBinding& binding = BindingOf(caller);
    // Already at the end in this direction: answered without a query.
    if (cursor_.place == (forward ? Place::kBottom : Place::kTop)) return false;
    bool found = false;
    try {
        Statement& statement = Continues(forward) ? *scan_.Current() : Seek(forward);
        found = statement.Step();
        if (found) {
            // Read into the spare row first, so a failure while reading or loading leaves the
            // anchor on the record it had. The swap below then hands the old row's storage to the
            // next read.
            ReadInto(statement, spare_);
            binding.Load(spare_.values);
            if (!cursor_.anchor) cursor_.anchor = Anchor{};
            cursor_.anchor->probe = false;
            std::swap(cursor_.anchor->row, spare_);
            cursor_.place = Place::kOn;
            // Continues compares this with the anchor to see that the cursor has not been moved
            // since.
            scanned_.last = cursor_.anchor->row.bookmark;
        } else {
            cursor_.place = forward ? Place::kBottom : Place::kTop;
            cursor_.anchor.reset();
        }
    } catch (...) {
        // After a failure it is unknown which row the statement would give next, so the next move
        // has to seek.
        scan_.Reset();
        throw;
    }
    if (!found || hold == ScanHold::kEnd) scan_.Reset();
    return found;
}

bool Table::Next(const TableDescr& caller, ScanHold hold) { return Move(caller, true, hold); }

bool Table::Prev(const TableDescr& caller, ScanHold hold) { return Move(caller, false, hold); }

// Needs an anchor to stand beside, so it answers false at the top, at the bottom and when
// unpositioned. The next Next then seeks with >= and reads the anchor's record again.
bool Table::StepBack() {
    if (cursor_.place != Place::kOn && cursor_.place != Place::kBefore && cursor_.place != Place::kAfter) {
        return false;
    }
    cursor_.place = Place::kBefore;
    return true;
}

// An open forward scan can still be stepped from here, since the gap after the anchor is where its
// statement stands. Prev seeks with <= and reads the anchor's record again.
bool Table::StepForward() {
    if (cursor_.place != Place::kOn && cursor_.place != Place::kBefore && cursor_.place != Place::kAfter) {
        return false;
    }
    cursor_.place = Place::kAfter;
    return true;
}

bool Table::Unposition() {
    // The record stops being current, but the anchor stays: a scan that unpositions between
    // reads goes on where it was instead of starting over.
    if (cursor_.place == Place::kOn) cursor_.place = Place::kAfter;
    return true;
}

PositionState Table::State() const {
    switch (cursor_.place) {
        case Place::kNone:
            return PositionState::kNone;
        case Place::kTop:
            return PositionState::kTop;
        case Place::kBottom:
            return PositionState::kBottom;
        case Place::kOn:
            return PositionState::kOnRecord;
        case Place::kBefore:
        case Place::kAfter:
            break;
    }
    return PositionState::kBetween;
}

// Keyed access ----------------------------------------------------------------------------------

bool Table::GetKey(const TableDescr& caller) {
    const RecordBinding& binding = BindingOf(caller);
    const IndexDefinition* index = Index();
    if (!index) return false;
    BuildIndex(index->number);
    const std::vector<size_t>& keyColumns = index->columns;
    CollectRestrictions();
    const size_t restricted = params_.size();
    // At least the first field is compared, even when the whole key is empty. For ("x", "", "")
    // one field is compared; for ("x", "", 5) all three are, with the middle one as an empty
    // value.
    size_t significant = 1;
    for (size_t k = 0; k < keyColumns.size(); ++k) {
        params_.push_back(binding.Value(keyColumns[k]));
        if (!IsEmptyValue(params_.back(), schema_.columns[keyColumns[k]].kind)) significant = k + 1;
    }
    equal_.insert(equal_.end(), keyColumns.begin(), keyColumns.begin() + static_cast<ptrdiff_t>(significant));
    {
        Statement select = Database().Prepare(texts_.Where(TableTexts::Kind::kFirst, equal_, keyColumns));
        // Key values after the last significant one are in the list but not bound; they are kept
        // for the probe.
        BindParams(select, restricted + significant);
        if (select.Step()) return Take(caller, ReadRow(select));
    }
    Row probe{kProbeBookmark, std::vector<SqlValue>(schema_.columns.size())};
    // The statement has ended with its block, so the values it was bound to can be moved out.
    for (size_t k = 0; k < keyColumns.size(); ++k) probe.values[keyColumns[k]] = std::move(params_[restricted + k]);
    cursor_.anchor = Anchor{std::move(probe), true};
    // Standing before a probe whose bookmark is the lowest possible, Next asks for rows >= the key
    // and finds the first record at or after it.
    cursor_.place = Place::kBefore;
    return false;
}

bool Table::KeyExists(const TableDescr& caller, uint32_t number) {
    const IndexDefinition* index = schema_.Index(number);
    if (!index) return false;
    BuildIndex(number);
    const RecordBinding& binding = BindingOf(caller);
    // Every key field is compared, empty ones included, unlike in GetKey. The restrictions are
    // left out, and the cursor is not touched.
    equal_ = index->columns;
    params_.clear();
    for (size_t column : index->columns) params_.push_back(binding.Value(column));
    Statement exists = Database().Prepare(texts_.Where(TableTexts::Kind::kExists, equal_));
    BindParams(exists, params_.size());
    return exists.Step();
}

// Goes by the anchor and not by the place, so it also returns to the record after StepBack or
// Unposition. A probe stands for no record and is refused. If the record has been deleted, nothing
// changes.
bool Table::LoadCurrent(const TableDescr& caller) {
    if (!cursor_.anchor || cursor_.anchor->probe) return false;
    return Take(caller, ReadByBookmark(cursor_.anchor->row.bookmark));
}

// Being on a record implies an anchor that is not a probe, since only Take, Move and Insert set
// that place and each sets a real row with it.
std::optional<int64_t> Table::Bookmark() const {
    if (cursor_.place != Place::kOn) return std::nullopt;
    return cursor_.anchor->row.bookmark;
}

// The record may lie outside the part and range; a later move applies them again.
bool Table::GotoBookmark(const TableDescr& caller, int64_t bookmark) { return Take(caller, ReadByBookmark(bookmark)); }

// Changes ---------------------------------------------------------------------------------------

bool Table::StoredAsBound() {
    // The affinities are read once and then kept. SQLite may convert a value on storing it: the
    // text "12" in a column of integer affinity becomes the number 12, and the row in memory would
    // then differ from the stored one.
    if (affinities_.size() != schema_.columns.size()) {
        affinities_ = ColumnAffinities(Database(), location_.schema, schema_);
    }
    // Runs over the columns, not the parameters, so the bookmark that Update adds at the end is
    // not checked.
    for (size_t i = 0; i < equal_.size(); ++i) {
        if (!KeepsAsBound(affinities_[equal_[i]], params_[i])) return false;
    }
    return true;
}

bool Table::Insert(const TableDescr& caller) {
    const RecordBinding& binding = BindingOf(caller);
    equal_.clear();
    params_.clear();
    for (const auto& bound : binding.Fields()) {
        equal_.push_back(bound.column);
        params_.push_back(ReadField(*bound.field));
    }
    {
        Statement insert = Database().Prepare(texts_.Insert(equal_));
        BindParams(insert, params_.size());
        if (!insert.RunUnlessDuplicate()) return false;
    }
    // Read straight after the insert, because another insert on the same connection would replace
    // it. A refused duplicate has returned before this, with the cursor unchanged.
    const int64_t bookmark = sqlite3_last_insert_rowid(Database().Handle());
    // A column the descriptor does not cover is filled by the database, so its value is known only
    // by reading the record back.
    if (binding.CoversEveryColumn() && StoredAsBound()) {
        // The values bound are the record as stored: no need to read it back.
        Row row{bookmark, std::vector<SqlValue>(schema_.columns.size())};
        for (size_t i = 0; i < equal_.size(); ++i) row.values[equal_[i]] = std::move(params_[i]);
        cursor_.anchor = Anchor{std::move(row), false};
    } else {
        cursor_.anchor = Anchor{*ReadByBookmark(bookmark), false};
    }
    cursor_.place = Place::kOn;
    return true;
}

bool Table::Update(const TableDescr& caller) {
    const RecordBinding& binding = BindingOf(caller);
    const auto bookmark = Bookmark();
    if (!bookmark || binding.Fields().empty()) return false;
    // Only the columns whose values differ from the record as read are written: indexes of the
    // others stay untouched, and another station's change to another column of the row survives.
    std::vector<SqlValue>& current = cursor_.anchor->row.values;
    equal_.clear();
    params_.clear();
    for (const auto& bound : binding.Fields()) {
        SqlValue value = ReadField(*bound.field);
        // Compared with the row in memory, not with the database. If the record was read as (1,
        // "b", 5) and the fields hold (1, "a", 5), only the second column is written.
        if (value == current[bound.column]) continue;
        equal_.push_back(bound.column);
        params_.push_back(std::move(value));
    }
    // Nothing differs: the record already holds what the caller wants, a success without a write,
    // unless another station has deleted it meanwhile.
    if (equal_.empty()) return ReadByBookmark(*bookmark).has_value();
    // The bookmark picks the row and is the last parameter, after the new values.
    params_.emplace_back(*bookmark);
    {
        Statement update = Database().Prepare(texts_.Update(equal_));
        BindParams(update, params_.size());
        // No row changed means that the record no longer exists. In both cases the anchor keeps
        // the values as they were read.
        if (!update.RunUnlessDuplicate() || sqlite3_changes(Database().Handle()) == 0) return false;
    }
    // The key may have changed: the position follows the record.
    if (StoredAsBound()) {
        for (size_t i = 0; i < equal_.size(); ++i) current[equal_[i]] = std::move(params_[i]);
    } else if (auto row = ReadByBookmark(*bookmark)) {
        cursor_.anchor = Anchor{std::move(*row), false};
    }
    // Saved positions on the record compare later updates with what it now holds.
    for (auto& [handle, saved] : saved_) {
        if (saved.anchor && !saved.anchor->probe && saved.anchor->row.bookmark == *bookmark) {
            // Suppose a saved row still held 5 after an update to 6. Once that position was
            // restored, setting the field back to 5 would look like no change and would not be
            // written.
            saved.anchor->row = cursor_.anchor->row;
        }
    }
    return true;
}

bool Table::Delete() {
    const auto bookmark = Bookmark();
    if (!bookmark) return false;
    Statement remove = Database().Prepare(texts_.Delete());
    remove.Bind(1, *bookmark).Run();
    // The anchor keeps the deleted row's key, and Next seeks the first row greater than it, which
    // needs no such row to exist. The position moves even when the record was already gone and the
    // answer is false.
    cursor_.place = Place::kAfter;
    return sqlite3_changes(Database().Handle()) > 0;
}

int64_t Table::DeleteAll() {
    const bool restricted = Restricted();
    // The index helps to find the restricted rows. Deleting every row needs none, so none is built
    // for it.
    if (restricted) BuildIndex(cursor_.index);
    CollectRestrictions();
    int64_t deleted = 0;
    {
        Statement remove = Database().Prepare(texts_.Where(TableTexts::Kind::kDeleteAll, equal_));
        BindParams(remove, params_.size());
        remove.Run();
        deleted = sqlite3_changes64(Database().Handle());
    }
    // The anchor's record may be among those deleted, so the position is given up. The index, part
    // and range stay in force.
    cursor_.place = Place::kNone;
    cursor_.anchor.reset();
    // Only an unrestricted delete empties the table. At 10'000 rows the indexes are dropped, at
    // 9'999 they stay. The delete statement has ended with its block by then, so it does not stand
    // in the way of the drop.
    if (!restricted && deleted >= kShedRows) ShedIndexes();
    return deleted;
}

// Works on the caller's fields alone; the current record and the position stay.
void Table::ClearRecord(const TableDescr& caller) { BindingOf(caller).Clear(); }

// Saved buffers and positions -------------------------------------------------------------------

void* Table::SaveRecordBuffer(const TableDescr& caller) const { return SaveRecordCopy(Name(), BindingOf(caller)); }

bool Table::RestoreRecordBuffer(const TableDescr& caller, const void* copy) const {
    const RecordBinding& binding = BindingOf(caller);
    // A null copy answers true without touching the fields, though the descriptor has still been
    // checked above.
    return !copy || RestoreRecordCopy(Name(), binding, copy);
}

// Copies the whole cursor, including the anchor's row, and leaves the current one in place.
// Handles count up from 1 and are not given out again after being freed.
PositionHandle Table::SavePosition() {
    const PositionHandle handle = nextHandle_++;
    saved_.emplace(handle, cursor_);
    return handle;
}

bool Table::RestorePosition(PositionHandle handle) {
    auto found = saved_.find(handle);
    if (found == saved_.end()) return false;
    // Index, restrictions and position are all replaced, but the caller's fields are not loaded;
    // LoadCurrent does that. An open scan needs no reset, since Continues finds out whether it
    // still fits.
    cursor_ = std::move(found->second);
    saved_.erase(found);
    // An index the table does not have falls back to bookmark order.
    if (!HasIndex(cursor_.index)) cursor_.index = 0;
    return true;
}

bool Table::FreePosition(PositionHandle handle) { return saved_.erase(handle) > 0; }

// Counts ----------------------------------------------------------------------------------------

int64_t Table::CountAll() const {
    Statement count = Database().Prepare(texts_.CountAll());
    // A count gives one row even for an empty table, so the answer of the step is not needed.
    count.Step();
    return count.ColumnInt(0);
}

int64_t Table::Count(int64_t limit) {
    if (Restricted()) BuildIndex(cursor_.index);
    CollectRestrictions();
    // The limit is the last parameter, after the restriction values. SQLite takes a negative limit
    // as none, so 0 becomes -1.
    params_.emplace_back(limit > 0 ? limit : int64_t{-1});
    Statement count = Database().Prepare(texts_.Where(TableTexts::Kind::kCount, equal_));
    BindParams(count, params_.size());
    count.Step();
    return count.ColumnInt(0);
}

// Locks -----------------------------------------------------------------------------------------

LockKey Table::KeyOf(int64_t bookmark) const { return {location_.database, Name(), bookmark}; }

// Without a current record it answers false and asks for no lock.
bool Table::LockCurrent() {
    const auto bookmark = Bookmark();
    return bookmark && LockAt(*bookmark);
}

bool Table::UnlockCurrent() {
    const auto bookmark = Bookmark();
    return bookmark && UnlockAt(*bookmark);
}

bool Table::UnlockDelete() {
    // Taken before the delete, which moves the cursor off the record and would leave no bookmark
    // to unlock by.
    const auto bookmark = Bookmark();
    if (!bookmark) return false;
    // Deleted before it is released, so nobody can lock and change it in between.
    const bool deleted = Delete();
    // Released also when Delete found the record already gone.
    UnlockAt(*bookmark);
    return deleted;
}

// Needs no position. The key is made of database, table name and bookmark, so tables opened
// separately on the same data meet at the same lock.
bool Table::LockAt(int64_t bookmark) { return locks_.Lock(KeyOf(bookmark)); }

bool Table::UnlockAt(int64_t bookmark) { return locks_.Unlock(KeyOf(bookmark)); }

bool Table::IsLockedAt(int64_t bookmark) { return locks_.IsLocked(KeyOf(bookmark)); }

// The word is only stored for callers; no method of the table acts on it.
uint32_t Table::SetFlags(uint32_t flags) { return std::exchange(flags_, flags); }

}  // namespace velta::storage
