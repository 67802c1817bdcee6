/*
 * Composes parameterised SQL for one table and keeps each text under a key made of the statement's
 * shape and its column positions. Where, Update and Insert go through Cached, which composes only
 * on a miss, while the three texts that never vary are built in the constructor. Values are not
 * part of a text; callers bind them in the order of the column lists they passed. Lookups share
 * one key buffer, so calls on the same object must not overlap.
 */
#include "storage/table_texts.h"

#include <utility>

#include "storage/sql_text.h"
#include "storage/table_schema.h"

namespace velta::storage {

namespace {

// Shapes of the writes, numbered after the kinds of Where.
constexpr size_t kUpdateShape = 4;
// Kinds occupy 0 to 3. A further Kind would take 4 and share keys with Update, so both constants
// must move up with it.
constexpr size_t kInsertShape = 5;

const std::string& Bookmark() {
    static const std::string quoted = QuoteIdentifier(kBookmarkColumn);
    return quoted;
}

}  // namespace

// The texts read the members, not the parameters, which have been moved from by then. This relies
// on the class declaring the three source members before the texts.
TableTexts::TableTexts(std::string qualified, std::vector<std::string> quotedColumns, std::string selectList)
    : qualified_(std::move(qualified)),
      quotedColumns_(std::move(quotedColumns)),
      selectList_(std::move(selectList)),
      byBookmark_("SELECT " + selectList_ + " FROM " + qualified_ + " WHERE " + Bookmark() + " = ?"),
      delete_("DELETE FROM " + qualified_ + " WHERE " + Bookmark() + " = ?"),
      countAll_("SELECT COUNT(*) FROM " + qualified_) {}

template <class Make>
const std::string& TableTexts::Cached(size_t shape, const std::vector<size_t>& first, const std::vector<size_t>& second,
                                      Make make) {
    // The shape, the length of the first list, then both lists: no two shapes share a key.
    key_.clear();
    // Equal {2} with order {0, 1} gives 0,1,2,0,1 for kFirst, while equal {2, 0} with order {1}
    // gives 0,2,2,0,1; only the length tells them apart.
    key_.push_back(shape);
    key_.push_back(first.size());
    key_.insert(key_.end(), first.begin(), first.end());
    key_.insert(key_.end(), second.begin(), second.end());
    auto found = texts_.find(key_);
    // The map copies the key, so the buffer can be reused. Map nodes do not move, so references
    // returned earlier stay valid as texts are added.
    if (found == texts_.end()) found = texts_.emplace(key_, make()).first;
    return found->second;
}

const std::string& TableTexts::Where(Kind kind, const std::vector<size_t>& equal, const std::vector<size_t>& order) {
    return Cached(static_cast<size_t>(kind), equal, order, [&] { return Compose(kind, equal, order); });
}

const std::string& TableTexts::Update(const std::vector<size_t>& columns) {
    return Cached(kUpdateShape, columns, {}, [&] { return ComposeUpdate(columns); });
}

const std::string& TableTexts::Insert(const std::vector<size_t>& columns) {
    return Cached(kInsertShape, columns, {}, [&] { return ComposeInsert(columns); });
}

// An empty list gives no WHERE at all, so the statement covers the whole table, including for
// kDeleteAll.
std::string TableTexts::Conditions(const std::vector<size_t>& equal) const {
    std::string where;
    for (size_t i = 0; i < equal.size(); ++i) {
        where += i ? " AND " : " WHERE ";
        where += quotedColumns_[equal[i]] + " = ?";
    }
    return where;
}

std::string TableTexts::Compose(Kind kind, const std::vector<size_t>& equal, const std::vector<size_t>& order) const {
    const std::string where = Conditions(equal);
    switch (kind) {
        case Kind::kFirst: {
            std::string orderBy;
            for (size_t column : order) orderBy += quotedColumns_[column] + ", ";
            // Ending with the bookmark makes the choice among records with equal order columns
            // definite.
            return "SELECT " + selectList_ + " FROM " + qualified_ + where + " ORDER BY " + orderBy + Bookmark() +
                   " LIMIT 1";
        }
        case Kind::kExists:
            return "SELECT 1 FROM " + qualified_ + where + " LIMIT 1";
        case Kind::kCount:
            // The inner LIMIT stops the scan once enough records are found. Its parameter is bound
            // after those of the conditions.
            return "SELECT COUNT(*) FROM (SELECT 1 FROM " + qualified_ + where + " LIMIT ?)";
        case Kind::kDeleteAll:
            break;
    }
    return "DELETE FROM " + qualified_ + where;
}

// Needs at least one column, as SET cannot be empty. The bookmark is bound last.
std::string TableTexts::ComposeUpdate(const std::vector<size_t>& columns) const {
    std::string assignments;
    for (size_t column : columns) assignments += (assignments.empty() ? "" : ", ") + quotedColumns_[column] + " = ?";
    return "UPDATE " + qualified_ + " SET " + assignments + " WHERE " + Bookmark() + " = ?";
}

std::string TableTexts::ComposeInsert(const std::vector<size_t>& columns) const {
    // SQL allows no empty column list here; this form fills the row from the defaults in
    // ColumnDefinition.
    if (columns.empty()) return "INSERT INTO " + qualified_ + " DEFAULT VALUES";
    std::string names;
    std::string markers;
    for (size_t column : columns) {
        names += (names.empty() ? "" : ", ") + quotedColumns_[column];
        markers += markers.empty() ? "?" : ", ?";
    }
    return "INSERT INTO " + qualified_ + " (" + names + ") VALUES (" + markers + ")";
}

}  // namespace velta::storage
