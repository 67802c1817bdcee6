// The full-budget window's adjustment history of a plan cell (369).
#include "adjustment_history.h"
#include "full_bdj.h"

namespace velta::budget {

namespace {

constexpr int kHistoryMode = 1;

}  // namespace

void CFullBdj::ShowCellHistory(uint32_t column) {
    const FT::CFullTree::PathKeys keys = tree_.ForEachPath_CollectKeys();
    if (keys.count == 0 || keys.count != tree_.LevelCount() || !data_.IsPlanColumn(column)) return;
    CSelvanKHist history(budget_, static_cast<int32_t>(keys.key), data_.GetPeriodRange(column));
    history.Run(kHistoryMode);
}

}  // namespace velta::budget
