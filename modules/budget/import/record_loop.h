// The record loop of the budget module's importers over the file the universal import published.
// The record hook is the run time's ExReadNext: it reads the import file object from variable 19 at
// every call and keeps none, so the next import of the same load never reads an object TEMBAROK
// freed at the end of the one before; TEMBAROK's record hook hears each fetch.
#pragma once

#include <cstdint>
#include <functional>

namespace velta::budget {

enum class BudgetImport : uint8_t { kPlannedSums, kLegalObligations, kFinancialObligations };

// What became of one record: written; refused by a check; or a write failed, which stops the run.
enum class RecordOutcome : uint8_t { kWritten, kRefused, kWriteFailed };

// How the loop ended: at the end of the file, by the user's break, or at a stop: a record the file
// could not give or `record` could not write, told in a box and a protocol line naming the file, the
// record and the field.
enum class LoopEnd : uint8_t { kEnd, kBreak, kStop };

// Clears the importer's layout before the first record (the obligations' after each record too);
// for each record fetched: the user's break (the planned sums ask KAVUNE, the obligations stop on Esc
// confirmed by the kernel's question 13314), the record taken into the layout from the import's
// memory with the obligations' counterparty type 1, the layout's script when `data` is not null,
// TEMBAROK's skip test (planned sums only), then `record`, which checks and writes it; an obligation
// import counts each record written.
LoopEnd RunRecordLoop(BudgetImport kind, void* data, int32_t* count, const std::function<RecordOutcome()>& record);

}  // namespace velta::budget
