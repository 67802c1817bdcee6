// The procedure entries of Brasko's dictionaries, one table per dictionary, in each dictionary's
// order; "_RUB_FUN" is the obligations library's shared table.
#pragma once

#include <span>
#include <vector>

#include "binding.h"

namespace velta::brasko::bindings {

std::span<const Row> ContractBindings();
std::span<const Row> AnalyticCardBindings();
std::span<const Row> FinancialTableBindings();
std::span<const Row> PostingEntryBindings();
std::span<const Row> ChartOfAccountsBindings();
std::span<const Row> LedgerReportBindings();
std::span<const Row> NomenclatureBindings();
std::span<const Row> SettlementAccountBindings();
std::span<const Row> NomenclatureGroupBindings();
std::span<const Row> PriceBindings();
std::span<const Row> CalculationBindings();
std::span<const Row> FinancingBindings();
std::span<const Row> MoneyFlowBindings();

// The table's entries as dictionary descriptors (kind 0x85), built once per table, followed by
// the dictionary's data fields.
std::vector<FdHead*> DictionaryEntries(std::span<const Row> rows, const std::vector<FdHead*>& fields = {});

}  // namespace velta::brasko::bindings
