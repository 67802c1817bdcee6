/*
 * Turns a snapshot of the form's state into nine menu item states, without touching tables or
 * controls. RuleOfGrid first decides what the focused grid allows, and RfoMenuItemStates then
 * combines that with the document's own state.
 */
#include "menu_rules.h"

namespace velta::brasko {
namespace {

constexpr uint32_t kKekvListGrid = 0x9000001;
constexpr uint32_t kCardsListGrid = 0x9000003;

struct GridRule {
    bool remove;
    bool open;
    bool add;
};

GridRule RuleOfGrid(const RfoMenuFacts& f) {
    switch (f.grid) {
        case kKekvListGrid: {
            // With editPosted set, all three commands apply, even without a row. Otherwise status
            // 0 is required, and opening or deleting also needs a current row.
            const bool open = f.editPosted || (f.kekvRow && f.status == 0);
            return {f.editPosted || (f.status == 0 && open), open, f.editPosted || f.status == 0};
        }
        case kBankGrid:
            return {f.bankRow, f.bankRow, true};
        case kCardsListGrid:
            return {false, f.cardRow && f.status == 0, false};
        case kAttachGrid:
            return {f.attachRow, f.attachRow, true};
        default:
            return {false, false, false};
    }
}

}  // namespace

std::array<obligations::MenuItemState, 9> RfoMenuItemStates(const RfoMenuFacts& f) {
    const GridRule rule = RuleOfGrid(f);
    // A posting state that is neither kUnposted nor kPostedInFull leaves both posting commands
    // enabled.
    return {{{kListMenu, kDeleteItem, f.editable && rule.remove},
             {kListMenu, kOpenItem, f.editable && rule.open},
             {kListMenu, kAddItem, f.editable && rule.add},
             {kDocumentMenu, kSaveItem, f.modified},
             {kDocumentMenu, kLinkItem, f.editable},
             {kDocumentMenu, kUnlockItem, f.status != 0},
             {kDocumentMenu, kHeaderLockItem, f.status != 0},
             {kPostingMenu, kPostItem, f.postingState != kPostedInFull},
             {kPostingMenu, kUnpostItem, f.postingState != kUnposted}}};
}

}  // namespace velta::brasko
