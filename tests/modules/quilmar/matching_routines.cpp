#include "matching_routines.h"

#include "budget_window_stub.h"
#include "card_matching.h"
#include "level_actualise.h"
#include "level_builder.h"
#include "tree_keys.h"

namespace velta::test_quilmar {

namespace bdj = velta::budget;

int32_t MatchCards(uint8_t all) {
    bdj::MatchTemplatesToAnlCards(all);
    return 1;
}

int32_t MatchPlans(uint8_t all) {
    bdj::MatchPlanSumsToAnalytics(all);
    return 1;
}

int64_t ActualiseFirstLevel(int32_t* undo) {
    bdj::FT::CFullTree tree;
    bdj::LevelRecords first;
    bdj::AddLevelRowToTree({2, 1, 0, 0, "g1", ""}, first);
    bdj::AddLevelRowToTree({2, 2, 1, 0, "g2", ""}, first);
    bdj::AddLevelRowToTree({1, 3, 2, 1, "3", ""}, first);
    bdj::LevelRecords second;
    bdj::AddLevelRowToTree({2, 40, 0, 0, "g40", ""}, second);
    bdj::AddLevelRowToTree({1, 50, 40, 2, "50", ""}, second);
    if (!tree.AddLevel(bdj::BuildLevel(first, false)) || !tree.AddLevel(bdj::BuildLevel(second, false))) return -1;
    tree.OpenRoot();
    const bdj::TFullBdjRec& element = tree.Level(0).begin()->second;
    const bdj::TFullBdjRec& leaf = tree.Level(1).begin()->second;
    const uint32_t fullKey = bdj::AncestryKey(bdj::AncestryKey(0, element.ancestry), leaf.ancestry);
    const uint32_t shortKey = bdj::AncestryKey(bdj::AncestryKey(0, {3, 2}), leaf.ancestry);
    bdj::WindowStub window;
    window.data.AddSum(window.plan, shortKey, 700, bdj::kCellSet);
    window.data.AddSum(window.plan, fullKey, 5, bdj::kCellSet);
    bdj::ActualiseLevel(0, window, tree);
    *undo = static_cast<int32_t>(window.stack.UndoSide().size());
    return window.data.GetSum1(window.plan, fullKey);
}

}  // namespace velta::test_quilmar
