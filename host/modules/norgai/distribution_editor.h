// NORGAI's distribution editor of a sum cell, scripted: each run takes the next queued edit, whose
// rows (card, sum) replace TFinAnl's unless the run is read-only; with none queued the user cancels.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace velta::host {

class Host;

void RegisterDistributionEditor(Host& host);

// The next run answers `answer` after the rows of cards and sums became the distribution.
void QueueDistributionEdit(int answer, std::vector<std::pair<int64_t, double>> rows);

// The rows (card, sum) that TFinAnl held when the editor last ran, as the user saw them.
std::vector<std::pair<int64_t, double>> LastShownDistribution();

}  // namespace velta::host
