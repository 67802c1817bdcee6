// Builders of the budget tables' fields: the obligation tables' builders, and the budget amount.
#pragma once

#include "table_definition.h"
#include "velta/abi/amounts.h"

namespace velta::budget {

using obligations::kDate;
using obligations::kInt16;
using obligations::kInt32;
using obligations::kInt64;
using obligations::kInt8;
using obligations::StoredField;
using obligations::TextField;
using velta::Duplicates;
using velta::TableDefinition;
using velta::Unique;

constexpr uint8_t kBudgetSumDecimals = 6;

// A budget amount: 8 bytes with 6 decimals, its column the scaled integer itself.
constexpr MeroFD BudgetSum(const char* name, const char* caption, int64_t* storage) {
    MeroFD field = DataField(name, storage, kTypeSum, 0, kBudgetSumDecimals, caption);
    field.flags = kFdScaledColumn;
    return field;
}

}  // namespace velta::budget
