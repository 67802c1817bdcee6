// The work base of the plan/fact window's grid: one row per report row of the budget (path key,
// parent key, code, name, tree level, dictionary item, icon) with one sum per column taken into it,
// the group sums of a backward pass, and the carrying of one cell's change to its ancestors.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "velta/abi/fd.h"
#include "velta/abi/records.h"
#include "velta/abi/utf8.h"

namespace velta::budget {

// A row's icon: a row of the last level, one subtracted from its parent, a group row.
enum GridRowIcon : int32_t { kLeafRow = 0, kSubtractedRow = 1, kGroupRow = 2 };

class PlanGrid {
public:
    // A column's field of the current row and its total over the budget.
    struct ColumnFields {
        MeroFD* value;
        MeroFD* total;
    };

    PlanGrid();
    ~PlanGrid();
    PlanGrid(const PlanGrid&) = delete;
    PlanGrid& operator=(const PlanGrid&) = delete;

    // Checks the shape on the server ("pTmpl" with the columns' fields bound) and opens the base of that
    // name over the row fields and the columns' value fields, index 2 current; its index 1 comes with
    // the first GoTo or SumUp, 3 and 4 with the first Order. False, no base, when either fails.
    bool Create(const std::string& name, std::vector<ColumnFields> columns);
    void Close();
    TableDescr* Base() const { return base_; }

    // The current row's fields.
    uint32_t Key() const { return static_cast<uint32_t>(key_); }
    uint32_t Parent() const { return static_cast<uint32_t>(parent_); }
    int32_t Level() const { return level_; }
    int32_t Item() const { return item_; }
    int32_t Icon() const { return icon_; }
    std::string Code() const;
    std::string Name() const;
    // Writes a row with the values its columns' fields hold (for a base filled without the row walk).
    bool Insert(uint32_t key, uint32_t parent, int32_t level, int32_t icon);

    // Makes the order by level, parent, name and code (index 4) or by code (index 2) current.
    void Order(bool byName);
    // The row of the path key becomes current, its fields loaded; false when there is none.
    bool GoTo(uint32_t key);
    // The rows of the level under the parent become the base's range in its current order, the first
    // (or the last) current; false when there is none.
    bool OpenChildren(int32_t level, uint32_t parent, bool last);
    // The next (or previous) row of the range becomes current; false, the row as it was, at its end.
    bool Step(bool forward);
    // Writes the current row's fields back.
    bool Update();

    // Every group row gets the sums of its children (a subtracted row lowers them), and every total
    // field the sum over the rows of level 1.
    void SumUp();
    // Keeps the current row's fields, as a walk filling the base is about to write it; SumUpKept then
    // sums the kept rows instead of reading the base back.
    void KeepRow();
    void SumUpKept();
    // Carries a cell's change to every ancestor from the parent key up and to the column's total; the
    // change is turned round when the edited row is subtracted. The current row stays as it was.
    void Propagate(uint32_t parentKey, size_t column, int64_t oldAmount, int64_t newAmount, bool subtracted);

    static int64_t& Amount(MeroFD* field) { return *static_cast<int64_t*>(field->storage); }

private:
    // A row as the backward pass sees it.
    struct SumRow {
        uint32_t key;
        uint32_t parent;
        int32_t level;
        int32_t icon;
        std::vector<int64_t> values;
    };
    SumRow CurrentRow() const;
    void SumRows(std::vector<SumRow>& rows);
    void DefineIndexes();

    int32_t key_ = 0;
    int32_t parent_ = 0;
    char code_[TextBytes(50)] = {};
    char name_[TextBytes(200)] = {};
    int32_t level_ = 0;
    int32_t item_ = 0;
    int32_t icon_ = 0;
    std::vector<MeroFD> rowFields_;
    std::vector<MeroFD*> shapeFields_;
    std::vector<ColumnFields> columns_;
    TableDescr shape_{};
    TableDescr* base_ = nullptr;
    bool indexed_ = false;
    std::vector<SumRow> kept_;
};

}  // namespace velta::budget
