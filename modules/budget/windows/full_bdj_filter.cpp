// The full-budget window's analytic filter: one element per receiver chosen in the item editor (389)
// hides every other element of that level; the sums of the filtered view are relinked from the tree
// in memory and the unfiltered ones kept to come back when the filter goes (391).
#include <map>

#include "full_bdj.h"
#include "item_editor.h"
#include "tree_rebuild.h"
#include "velta/abi/procs/kavune.h"
#include "velta/proc.h"

namespace velta::budget {

namespace {

constexpr uint32_t kGrid = 0x9000001;
constexpr int kDisplayFilterCommand = 393;
constexpr char kBuildingView[] = "Построение вида бюджета...";
rt::Proxy<decl::kavune::s_StartCoffee_> s_StartCoffee_;
rt::Proxy<decl::kavune::s_FinishCoffee_> s_FinishCoffee_;

}  // namespace

void CFullBdj::RelinkFiltered() {
    s_StartCoffee_(kBuildingView);
    TBdjData relinked(0, 0);
    relinked.CopySetup(data_);
    RelinkSums(tree_, relinked, data_);
    data_.First().PushSnapshot(&relinked.First());
    data_.Second().PushSnapshot(&relinked.Second());
    s_FinishCoffee_();
}

void CFullBdj::ApplyAnalyticFilter() {
    TAnlStrMap items;
    FillRcvMap(items);
    CXAnlEdt editor(kGrid, kItemEditorForm);
    editor.SetInitText(kAnalyticFilterCaption);
    if (editor.SetItems(items, CXAnlEdt::kEditMode) == CXAnlEdt::kCancelled) return;
    // A new filter replaces the one standing: it filters the sums before that one, which a single
    // removal then gives back.
    const bool replacing = analyticFilter_;
    if (replacing || viewRestructured_) {
        data_.First().PopSnapshot();
        data_.Second().PopSnapshot();
    }
    if (viewRestructured_) {
        // The filter applies to the structure's order; the placements are laid over it again.
        tree_.SaveState();
        tree_.ClearPath();
        tree_.Reset();
    }
    std::map<uint8_t, uint64_t> filter;
    for (const auto& [level, item] : items) filter[level] = item.low;
    tree_.SetLevelFilter(std::move(filter));
    analyticFilter_ = true;
    // The save was for this change only: 1402 goes back to the one 1401 took.
    if (viewRestructured_) tree_.PopState();
    RelinkFiltered();
    tree_.OpenRoot();
    ShowTotals();
    ShowOutline();
}

void CFullBdj::RemoveAnalyticFilter() {
    if (displayFilter_) OnEvent(kDisplayFilterCommand, 0);
    if (!analyticFilter_) return;
    analyticFilter_ = false;
    tree_.ClearLevelFilter();
    data_.First().PopSnapshot();
    data_.Second().PopSnapshot();
    if (viewRestructured_) RelinkFiltered();
    ShowTotals();
    ShowOutline();
}

}  // namespace velta::budget
