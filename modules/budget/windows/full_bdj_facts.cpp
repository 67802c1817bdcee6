// The full-budget window's facts: loading them anew over the tree (275) and the postings behind a
// fact cell (10).
#include <utility>
#include <vector>

#include "fact_walk.h"
#include "form_runs.h"
#include "full_bdj.h"
#include "postings_view.h"
#include "prescan.h"
#include "velta/abi/procs/kavune.h"
#include "velta/proc.h"

namespace velta::budget {

namespace {

constexpr int kFormMode = 1;
constexpr int32_t kFactColumns = 2;
constexpr uint8_t kTotalRow = 0;
rt::Proxy<decl::kavune::s_Otl_Show_> s_Otl_Show_;

}  // namespace

void CFullBdj::LoadFacts() {
    PrescanInput input;
    // A load that fails leaves the facts as they were.
    if (LoadControlledLinks(input)) {
        data_.ResetColumns(kFactColumns, kTotalRow);
        // Each line's facts are loaded anew, not added to those of the opening or of a load before.
        std::vector<std::pair<uint32_t, uint32_t>> facts;
        for (const auto& [cell, amount] : data_.First().Values())
            if (data_.IsFactColumn(cell.first)) facts.push_back(cell);
        for (const auto& [column, line] : facts) data_.AddSum(column, line, 0, kCellSet);
        PrescanShared shared(input);
        FactWalk walk{data_, tree_, shared, PostingsOfLines()};
        TraverseWithState(walk, {}, {});
    }
    s_Otl_Show_(outline_);
}

void CFullBdj::ShowCellPostings(uint32_t column) {
    const FT::CFullTree::PathKeys keys = tree_.ForEachPath_CollectKeys();
    if (keys.count == 0 || keys.count != tree_.LevelCount() || !data_.IsFactColumn(column)) return;
    const TPeriod period = data_.GetPeriodRange(column);
    PostingBookmarks bookmarks;
    for (const auto& [posting, line] : PostingsOfLines())
        if (line == keys.key && posting.period >= period.start.GetDateNum() &&
            posting.period <= period.end.GetDateNum())
            bookmarks.insert(static_cast<int32_t>(posting.bookmark));
    if (bookmarks.empty()) return;
    CSelvanCPrwView view(budget_, &bookmarks);
    XRunFormByMode(&view, kFormMode);
}

}  // namespace velta::budget
