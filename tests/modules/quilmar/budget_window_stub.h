// What the undo entries and the re-keying ask of a budget window, held plainly: its data model with a
// balance column and two plan columns, its cell notes, its budget number and its undo stack.
#pragma once

#include <string>

#include "budget_data.h"
#include "undo_stack.h"

namespace velta::budget {

struct WindowStub {
    static constexpr uint16_t kPeriod = 9000;

    WindowStub() {
        balance = data.RegisterColumn(kEmptyDate, kColumnBalance);
        plan = data.RegisterColumn(kPeriod, kColumnPlan);
        fact = data.RegisterColumn(kPeriod, kColumnFact);
        laterPlan = data.RegisterColumn(kPeriod + 31, kColumnPlan);
    }
    TBdjData& Data() { return data; }
    CellTexts& CellNotes() { return notes; }
    int32_t BudgetId() const { return 7; }
    UndoStack& GetUndoStack() { return stack; }
    std::string CellNote(uint32_t key) const {
        const auto note = notes.find(key);
        return note == notes.end() ? std::string() : note->second;
    }

    TBdjData data{0, 0};
    CellTexts notes;
    UndoStack stack;
    uint32_t balance = 0;
    uint32_t plan = 0;
    uint32_t fact = 0;
    uint32_t laterPlan = 0;
};

}  // namespace velta::budget
