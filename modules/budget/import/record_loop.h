// The record loop of the budget module's importers over the file the universal import published.
// The record hook is the run time's ExReadNext: it reads the import file object from variable 19 at
// every call and keeps none, so the next import of the same load never reads an object TEMBAROK
// freed at the end of the one before; TEMBAROK's record hook hears each fetch.
#pragma once

#include <cstdint>
#include <functional>

namespace velta::budget {

enum class BudgetImport : uint8_t { kPlannedSums, kLegalObligations, kFinancialObligations };

// Clears the importer's layout before the first record (the obligations' after each record too);
// for each record fetched: the user's break (the planned sums ask KAVUNE, the obligations stop on Esc
// confirmed by the kernel's question 13314), the record taken into the layout from the import's
// memory with the obligations' counterparty type 1, the layout's script when `data` is not null,
// TEMBAROK's skip test (planned sums only), then `record`, which checks and writes it and answers
// true when it wrote one; an obligation import counts each record written. 2 when the user broke off
// an obligation import, else 1.
uint16_t RunRecordLoop(BudgetImport kind, void* data, int32_t* count, const std::function<bool()>& record);

}  // namespace velta::budget
