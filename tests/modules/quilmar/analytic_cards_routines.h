// The export entries of the analytic-card engine's routines, which the test module's list takes in.
#pragma once

#include <algorithm>
#include <array>

#include "analytic_cards_exports.h"
#include "velta/abi/proc.h"

namespace velta::test_quilmar {

inline constexpr size_t kAnalyticCardsExportCount = 54;
std::array<ExportEntry, kAnalyticCardsExportCount> AnalyticCardsExports();

// The module's own entries followed by the engine's.
template <size_t N>
std::array<ExportEntry, N + kAnalyticCardsExportCount> WithAnalyticCardsExports(const std::array<ExportEntry, N>& own) {
    std::array<ExportEntry, N + kAnalyticCardsExportCount> all{};
    const std::array<ExportEntry, kAnalyticCardsExportCount> engine = AnalyticCardsExports();
    std::copy(own.begin(), own.end(), all.begin());
    std::copy(engine.begin(), engine.end(), all.begin() + N);
    return all;
}

}  // namespace velta::test_quilmar
