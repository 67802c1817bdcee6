// The budget picker of the import dialog: the budgets as a list in the form "FIN\wSelvanC", of which
// the user takes one. The register's own commands come with the register window; the picker holds
// what the import dialog reads of the chosen row.
#pragma once

#include <cstdint>
#include <string>

#include "velta/abi/forms.h"

namespace velta::budget {

constexpr char kBudgetPickerForm[] = "FIN\\wSelvanC";

class CSelvanCWDiction final : public MeroBFrame {
public:
    static constexpr uint32_t kBudgetGrid = 0x9000001;

    CSelvanCWDiction();
    ~CSelvanCWDiction() = default;
    CSelvanCWDiction(const CSelvanCWDiction&) = delete;
    CSelvanCWDiction& operator=(const CSelvanCWDiction&) = delete;

    int OnEvent(int event, intptr_t argument) override;

    // Runs the list modally; true when the user chose a budget.
    bool Select();
    // The previous grid key.
    int32_t SetGridKey(int32_t key);
    int32_t GridKey() const { return gridKey_; }

    int32_t Budget() const { return budget_; }
    int32_t Structure() const { return structure_; }
    int16_t Journal() const { return journal_; }
    // The budget's number, ".", and its structure's name.
    std::string Text() const { return text_; }

private:
    // The list's current row becomes the choice; false when it has none.
    bool TakeCurrentRow();

    TableDescr* list_ = nullptr;
    int32_t budget_ = 0;
    int32_t structure_ = 0;
    int16_t journal_ = 0;
    std::string text_;
    int32_t gridKey_ = 2;
};

}  // namespace velta::budget
