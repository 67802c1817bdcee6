/*
 * Keeps the plan/fact rows in a work base whose record buffer is the object's own members plus the
 * column fields passed to Create. Moving to a row loads those fields, and Update or Insert writes
 * them back, so any move discards changes not yet written. Create comes first; without a base the
 * row methods return false or do nothing. Rows are then read by level and parent for the outline
 * or by key for sums, and group sums are built once from the deepest level up and afterwards
 * adjusted by differences.
 */
#include "plan_grid.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "Quilmar_statements.h"
#include "velta/query.h"
#include "velta/tables.h"
#include "velta/text.h"
#include "work_base.h"

namespace velta::budget {

namespace {

constexpr obligations::Statement kShape = sql::Named("pTmpl");
// The column list is spliced in before this text, so the statement must contain it exactly; insert
// throws when it is not found.
constexpr char kShapeTail[] = " From ";

}  // namespace

// The descriptors point at this object's members, which is why the class cannot be copied.
PlanGrid::PlanGrid()
    : rowFields_{DataField("BdjR_CRCRcd", &key_, kTypeInt32),    DataField("BdjR_CRCPRcd", &parent_, kTypeInt32),
                 DataField("BdjR_Cd", code_, kTypeText, 50),     DataField("BdjR_Nm", name_, kTypeText, 200),
                 DataField("BdjR_TreeLev", &level_, kTypeInt32), DataField("BdjR_FRcd", &item_, kTypeInt32),
                 DataField("sBdj_AnlIco", &icon_, kTypeInt32)} {}

PlanGrid::~PlanGrid() { Close(); }

// Runs the statement once with all fields bound before opening the base, so a field list that does
// not match it fails here.
bool PlanGrid::Create(const std::string& name, std::vector<ColumnFields> columns) {
    Close();
    columns_ = std::move(columns);
    shapeFields_.clear();
    for (MeroFD& field : rowFields_) shapeFields_.push_back(&field);
    std::string text = kShape.text;
    std::string added;
    for (size_t n = 0; n < columns_.size(); ++n) {
        shapeFields_.push_back(columns_[n].value);
        // Each column enters the statement as a zero under its field's name: columns A and B add
        // ", 0 A, 0 B".
        added += std::string(", 0 ") + columns_[n].value->name;
    }
    text.insert(text.find(kShapeTail), added);
    {
        rt::TSimpleQuery shape;
        for (MeroFD* field : shapeFields_) shape.Fields().Add(field);
        if (shape.Prepare(kShape.name, text.c_str(), 1) == 0 || shape.Execute() == 0) return false;
    }
    // The null ends the list for shape_. It is added after the query has bound the fields, so the
    // query does not receive it.
    shapeFields_.push_back(nullptr);
    // shape_ points into the vector's memory, so shapeFields_ must not change while the base is
    // open.
    shape_.fields = shapeFields_.data();
    base_ = OpenWorkBase(&shape_, name);
    if (base_ == nullptr) return false;
    // The row walk needs only the order by level and parent; the others are built once it is done.
    if (rt::XHasIndex(base_, 2) == 0) rt::XDefineIndex(base_, 2, "BdjR_TreeLev,BdjR_CRCPRcd,BdjR_Cd,BdjR_Nm ");
    rt::XSelectIndex(base_, 2);
    indexed_ = false;
    return true;
}

// Index 1, by key, is built on first need, so filling the base does not have to maintain it.
void PlanGrid::DefineIndexes() {
    if (indexed_ || base_ == nullptr) return;
    indexed_ = true;
    if (rt::XHasIndex(base_, 1) == 0) rt::XDefineIndex(base_, 1, "BdjR_CRCRcd");
}

void PlanGrid::Order(bool byName) {
    if (base_ == nullptr) return;
    const std::pair<uint32_t, const char*> indexes[] = {{3, "BdjR_TreeLev,BdjR_CRCPRcd"},
                                                        {4, "BdjR_TreeLev,BdjR_CRCPRcd,BdjR_Nm,BdjR_Cd "}};
    for (const auto& [number, fields] : indexes)
        if (rt::XHasIndex(base_, number) == 0) rt::XDefineIndex(base_, number, fields);
    // Both selectable indexes begin with level and parent, which OpenChildren relies on; they
    // differ in the fields after these.
    rt::XSelectIndex(base_, byName ? 4 : 2);
}

void PlanGrid::Close() {
    FreeWorkBase(base_);
    base_ = nullptr;
}

std::string PlanGrid::Code() const { return code_; }
std::string PlanGrid::Name() const { return name_; }

// Code, name and item are not parameters: the row gets whatever those fields hold at the time.
bool PlanGrid::Insert(uint32_t key, uint32_t parent, int32_t level, int32_t icon) {
    if (base_ == nullptr) return false;
    key_ = static_cast<int32_t>(key);
    parent_ = static_cast<int32_t>(parent);
    level_ = level;
    icon_ = icon;
    return rt::XInsert(base_) != 0;
}

// Searches through the key index and then selects the earlier index again, so the outline's order
// survives. The range is not restored; OpenChildren has to set it again.
bool PlanGrid::GoTo(uint32_t key) {
    if (base_ == nullptr) return false;
    DefineIndexes();
    const uint32_t index = rt::XCurIndex(base_);
    // A range the outline left holds only one level's rows.
    rt::XRange(base_, 0, __FILE_NAME__, __LINE__);
    rt::XSelectIndex(base_, 1);
    // The search reads its key from the bound field, so after a miss Key() returns the key sought
    // and not a row's.
    key_ = static_cast<int32_t>(key);
    const bool found = rt::XGetKey(base_, __FILE_NAME__, __LINE__) != 0;
    rt::XSelectIndex(base_, index);
    return found;
}

// Level and parent are put into the row fields because the range is taken from the first two
// fields of the current index.
bool PlanGrid::OpenChildren(int32_t level, uint32_t parent, bool last) {
    if (base_ == nullptr) return false;
    level_ = level;
    parent_ = static_cast<int32_t>(parent);
    rt::XRange(base_, 2, __FILE_NAME__, __LINE__);
    if (last) {
        rt::XBottom(base_);
        return rt::XPrev(base_) != 0;
    }
    rt::XTop(base_);
    return rt::XNext(base_) != 0;
}

// The bookmark brings back the old row when the move runs past the end, so a failed step leaves
// the current row usable.
bool PlanGrid::Step(bool forward) {
    if (base_ == nullptr || rt::XHasRecord(base_) == 0) return false;
    const int64_t here = rt::XBookmark(base_);
    if ((forward ? rt::XNext(base_) : rt::XPrev(base_)) != 0) return true;
    rt::XGotoBookmark(base_, here);
    return false;
}

bool PlanGrid::Update() { return base_ != nullptr && rt::XUpdate(base_) != 0; }

PlanGrid::SumRow PlanGrid::CurrentRow() const {
    SumRow row{Key(), Parent(), level_, icon_, {}};
    row.values.reserve(columns_.size());
    for (const ColumnFields& column : columns_) row.values.push_back(Amount(column.value));
    return row;
}

void PlanGrid::KeepRow() { kept_.push_back(CurrentRow()); }

void PlanGrid::SumUpKept() {
    // Takes the kept rows and leaves the list empty, so a later fill starts afresh.
    std::vector<SumRow> rows = std::exchange(kept_, {});
    SumRows(rows);
}

void PlanGrid::SumUp() {
    // Rows kept by an earlier walk are dropped, since the base itself is read here.
    kept_.clear();
    std::vector<SumRow> rows;
    if (base_ != nullptr) {
        const rt::ScopeRecBuf keep(base_);
        rt::XTop(base_);
        while (rt::XNext(base_) != 0) rows.push_back(CurrentRow());
    }
    SumRows(rows);
}

// Sums in memory first and then writes back only the rows that have children; rows without
// children keep their stored values.
void PlanGrid::SumRows(std::vector<SumRow>& rows) {
    for (const ColumnFields& column : columns_) Amount(column.total) = 0;
    if (base_ == nullptr) return;
    DefineIndexes();
    std::unordered_map<uint32_t, size_t> byKey;
    // If a key occurs twice, the first row with it collects the children.
    for (size_t n = 0; n < rows.size(); ++n) byKey.emplace(rows[n].key, n);
    std::vector<size_t> order(rows.size());
    for (size_t n = 0; n < order.size(); ++n) order[n] = n;
    // Deepest levels come first, so a group's own sum is complete before it is added to its
    // parent.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return rows[a].level > rows[b].level; });
    // A group's sums are its children's, whatever the row held before.
    std::vector<bool> hasChildren(rows.size(), false);
    std::vector<int64_t> totals(columns_.size(), 0);
    for (const size_t n : order) {
        const SumRow& row = rows[n];
        const auto parent = row.parent != 0 ? byKey.find(row.parent) : byKey.end();
        std::vector<int64_t>* target = &totals;
        if (parent != byKey.end()) {
            SumRow& above = rows[parent->second];
            // Cleared once, at the first child, so an amount the group held before is not added
            // in. Children of 100 and a subtracted 40 leave 60.
            if (!hasChildren[parent->second]) std::fill(above.values.begin(), above.values.end(), 0);
            hasChildren[parent->second] = true;
            target = &above.values;
        } else if (row.level != 1) {
            // A row below level 1 whose parent is not among the rows counts nowhere, not even in
            // the totals.
            continue;
        }
        for (size_t c = 0; c < columns_.size(); ++c)
            (*target)[c] += row.icon == kSubtractedRow ? -row.values[c] : row.values[c];
    }
    for (size_t c = 0; c < columns_.size(); ++c) Amount(columns_[c].total) = totals[c];
    const rt::ScopeRecBuf keep(base_);
    for (size_t n = 0; n < rows.size(); ++n) {
        if (!hasChildren[n] || !GoTo(rows[n].key)) continue;
        // Filled after GoTo has loaded the row, so its other fields are written back unchanged.
        for (size_t c = 0; c < columns_.size(); ++c) Amount(columns_[c].value) = rows[n].values[c];
        Update();
    }
}

void PlanGrid::Propagate(uint32_t parentKey, size_t column, int64_t oldAmount, int64_t newAmount, bool subtracted) {
    if (base_ == nullptr || column >= columns_.size()) return;
    // A change from 100 to 130 adds 30 to the ancestors, or takes 30 away when the row is
    // subtracted.
    const int64_t change = subtracted ? oldAmount - newAmount : newAmount - oldAmount;
    const rt::ScopeRecBuf keep(base_);
    // GoTo loads each ancestor, so Parent() then gives the next one up. The climb ends at parent 0
    // or a missing key, and the column's total is adjusted in either case.
    for (uint32_t key = parentKey; key != 0 && GoTo(key); key = Parent()) {
        Amount(columns_[column].value) += change;
        Update();
    }
    Amount(columns_[column].total) += change;
}

}  // namespace velta::budget
