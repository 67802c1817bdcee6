// The actualisation of one level of an open full-budget window: after the cash-flow articles' reference
// changed, the plan sums held under the canonical articles' paths are carried onto the paths as the tree
// shows them, each copy on the window's undo stack; the window saves the result like any other edit.
#pragma once

#include <cstdint>
#include <set>

#include "amount_scale.h"
#include "full_tree.h"
#include "rekey_functor.h"

namespace velta::budget {

// The level flag that cuts a level's chains at their canonical articles.
constexpr uint8_t kCanonicalLevelFlag = 10;

template <class Window>
void ActualiseLevel(uint8_t level, Window& window, const FT::CFullTree& tree) {
    if (level >= kPrescanLevels) return;
    RekeyFunctor<Window> functor(window, tree, AccountingDecimals());
    // No canonical article, or none readable: no path is shortened and nothing is copied.
    if (!ReadCanonicalIds(functor.canonical[level])) return;
    functor.flags[level] = kCanonicalLevelFlag;
    tree.TraverseCollect(functor);
}

}  // namespace velta::budget
