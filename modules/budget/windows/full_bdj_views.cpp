// The full-budget window's placements of its receivers (1401) and the way back to the structure's
// (1402): the tree is relinked in the new level order without reading the budget again, and the sums
// of the view before are kept to be taken back.
#include <map>
#include <utility>

#include "full_bdj.h"
#include "receiver_order.h"
#include "tree_rebuild.h"
#include "velta/abi/procs/kavune.h"
#include "velta/proc.h"

namespace velta::budget {

namespace {

constexpr int kDialogMode = 1;
rt::Proxy<decl::kavune::s_Otl_Show_> s_Otl_Show_;

// The first store's per-column values before the placements changed, for every window of the module.
std::map<std::pair<uint32_t, uint32_t>, int64_t>& SavedValues() {
    static std::map<std::pair<uint32_t, uint32_t>, int64_t> values;
    return values;
}

}  // namespace

void CFullBdj::EditPlacements() {
    // The receivers under their tree level, which is where the dialog's moves start from.
    RcvLevels levels;
    for (size_t level = 0; level < levels_.size(); ++level)
        levels.emplace_back(static_cast<uint8_t>(level), levels_[level].second);
    RcvOrderMap moved;
    CSelvanCRcv dialog(levels, &moved, 0, kReceiverOrderForm);
    if (RunAnlStr2Edit(dialog, kDialogMode) != kEventOk) return;
    // The dialog places the receivers from the structure's order, and the relink reads the sums under
    // the structure's keys: placements changed before are taken back first.
    TakeBackPlacements();
    std::map<uint8_t, uint8_t> depths;
    for (const auto& [level, placed] : moved) depths[level] = placed.first;
    tree_.ClearPath();
    if (analyticFilter_) data_.First().PopSnapshot();
    tree_.SaveState();
    tree_.Reset();
    tree_.SetLevelOrder(depths);
    SavedValues() = data_.First().Values();
    TBdjData relinked(0, 0);
    relinked.CopySetup(data_);
    RebuildAfterReorder(tree_, relinked, data_);
    data_.First().PushSnapshot(&relinked.First());
    data_.First().SetValues(relinked.First().Values());
    viewRestructured_ = true;
    tree_.OpenRoot();
    s_Otl_Show_(outline_);
}

void CFullBdj::TakeBackPlacements() {
    if (!viewRestructured_) return;
    tree_.ClearPath();
    tree_.RestoreState();
    tree_.OpenRoot();
    data_.First().PopSnapshot();
    data_.First().SetValues(std::move(SavedValues()));
    SavedValues().clear();
    viewRestructured_ = false;
}

void CFullBdj::RestorePlacements() {
    if (!viewRestructured_) return;
    TakeBackPlacements();
    s_Otl_Show_(outline_);
}

}  // namespace velta::budget
