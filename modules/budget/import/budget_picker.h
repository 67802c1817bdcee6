// The budget picker of the import dialog: the register of budgets in the form "FIN\wSelvanC" with its
// commands, minus those that would leave the picker; Enter on a row takes that budget.
#pragma once

#include <cstdint>
#include <string>

#include "register_window.h"

namespace velta::budget {

constexpr char kBudgetPickerForm[] = "FIN\\wSelvanC";

class CSelvanCWDiction final : public CSelvanCWindow {
public:
    CSelvanCWDiction();

    int OnEvent(int event, intptr_t argument) override;
    // Runs the register modally in the register's task context; true when the user chose a budget.
    bool Select() override;
    // The previous grid key.
    int32_t SetGridKey(int32_t key);
    int32_t GridKey() const { return gridKey_; }

    int32_t Budget() const { return budget_; }
    int32_t Structure() const { return structure_; }
    int16_t Journal() const { return journal_; }
    // The budget's number, ".", and its structure's name.
    std::string Text() const { return text_; }

private:
    // The grid's current row becomes the choice; false when it has none.
    bool TakeCurrentRow();

    int32_t budget_ = 0;
    int32_t structure_ = 0;
    int16_t journal_ = 0;
    std::string text_;
    int32_t gridKey_ = kPickerBudgets;
};

}  // namespace velta::budget
