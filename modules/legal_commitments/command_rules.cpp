/*
 * Works out the menu item states from the facts passed in, without touching the form or any shared
 * state. RuleOfGrid settles edit, remove and add for the current grid, and UobMenuItemStates
 * spreads that rule over the list menu and adds the items that depend on the document.
 */
#include "command_rules.h"

namespace velta::savrel {
namespace {

constexpr uint32_t kKekvLinesGrid = 0x9000001;
constexpr uint32_t kObligationsListGrid = 0x9000002;
constexpr uint32_t kCardsListGrid = 0x9000003;

struct GridRule {
    bool edit;
    bool remove;
    bool add;
};

// The financial obligations follow the user's rights alone: they have editors of their own.
GridRule RuleOfGrid(const UobMenuFacts& f) {
    switch (f.grid) {
        case kKekvLinesGrid:
            return {f.kekvRow && f.editable, f.kekvRow && f.editable, f.editable};
        case kObligationsListGrid: {
            const bool edit = f.obligationRow && f.accessEdit;
            // Removing is stricter than editing: with edit access, a row of status 1 can be edited
            // but not removed.
            return {edit, edit && f.obligationStatus == 0, f.accessEdit};
        }
        case kCardsListGrid: {
            const bool edit = f.cardRow && f.editable && f.cardAtEditorLevel;
            return {edit, edit, f.editable};
        }
        default:
            // Outside the three grids the edit, remove and add items are all off.
            return {false, false, false};
    }
}

}  // namespace

std::array<obligations::MenuItemState, 13> UobMenuItemStates(const UobMenuFacts& f) {
    const GridRule rule = RuleOfGrid(f);
    const bool headerUnlock = f.closed || f.savedOnce;
    // The return type fixes 13 entries, so adding an item means raising that count in the
    // declaration too.
    return {{{kDocumentMenu, 353, headerUnlock},
             {kDocumentMenu, 343, headerUnlock},
             {kToolsMenu, 1903, true},
             {kDocumentMenu, 316, f.changed},
             {kDocumentMenu, 317, f.comboItem},
             {kListMenu, 318, rule.edit},
             {kListMenu, 319, rule.edit},
             {kListMenu, 322, rule.remove},
             {kListMenu, 338, rule.add},
             {kListMenu, 274, f.postingsInUse},
             {kListMenu, 281, f.postingState != obligations::kPostedInFull},
             {kListMenu, 275, f.postingState != obligations::kUnposted},
             {kToolsMenu, 291, true}}};
}

}  // namespace velta::savrel
