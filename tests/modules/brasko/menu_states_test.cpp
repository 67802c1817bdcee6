// The obligation form's menu items by document state and focused grid.
#include <gtest/gtest.h>

#include <string>

#include "menu_rules.h"

namespace velta::brasko {
namespace {

constexpr uint32_t kKekv = 0x9000001;
constexpr uint32_t kCards = 0x9000003;
constexpr uint32_t kUserFields = 0x9000005;

// The enabled items as "menu:item", in the order they are set.
std::string Enabled(const RfoMenuFacts& facts) {
    // A disabled item leaves no trace in the string, so an expected text pins the exact set of
    // enabled items and their order, but cannot tell a disabled item from one the rules never
    // return.
    std::string enabled;
    for (const obligations::MenuItemState& state : RfoMenuItemStates(facts))
        if (state.enabled)
            enabled += (enabled.empty() ? "" : " ") + std::to_string(state.menu) + ":" + std::to_string(state.item);
    return enabled;
}

// Only the grid and the editable flag are set; the other facts keep the defaults of RfoMenuFacts,
// so a case states just what differs from an editable form with no row selected.
RfoMenuFacts Open(uint32_t grid) {
    RfoMenuFacts facts;
    facts.grid = grid;
    facts.editable = true;
    return facts;
}

TEST(MenuStates, TheMenuStatesAsOneTable) {
    struct Case {
        const char* name;
        RfoMenuFacts facts;
        const char* enabled;
    };
    RfoMenuFacts kekvRow = Open(kKekv);
    kekvRow.kekvRow = true;
    // The copy keeps the KEKV row and the editable flag, so the items of menu 4025 disappear from
    // its case through the status and posting state alone.
    RfoMenuFacts closed = kekvRow;
    closed.status = 1;
    closed.postingState = kPostedInFull;
    RfoMenuFacts closedEditPosted = closed;
    closedEditPosted.editPosted = true;
    RfoMenuFacts closedNoRowEditPosted = closedEditPosted;
    closedNoRowEditPosted.kekvRow = false;
    // Posting state 1 is expected to enable both 281 and 275 of menu 4024, where the default state
    // gives 281 alone and kPostedInFull 275 alone.
    RfoMenuFacts viewOnly = kekvRow;
    viewOnly.editable = false;
    viewOnly.modified = true;
    viewOnly.postingState = 1;
    RfoMenuFacts bankRow = Open(kBankGrid);
    bankRow.bankRow = true;
    RfoMenuFacts card = Open(kCards);
    card.cardRow = true;
    // The status changes here but the posting state does not: 343 and 353 of menu 4026 appear,
    // while menu 4024 stays at 281.
    RfoMenuFacts closedCard = card;
    closedCard.status = 1;
    RfoMenuFacts attachRow = Open(kAttachGrid);
    attachRow.attachRow = true;
    // The row flag stays set while the focus is elsewhere, so an enabled item of menu 4025 would
    // mean that the flag was read without regard to the grid.
    RfoMenuFacts otherGrid = kekvRow;
    otherGrid.grid = kUserFields;
    // Differs from closedEditPosted only in the editable flag, which must take away menu 4025 and
    // item 317 even though editPosted is set.
    RfoMenuFacts closedView = closed;
    closedView.editable = false;
    closedView.editPosted = true;

    const Case cases[] = {
        {"an open obligation on a KEKV line", kekvRow, "4025:322 4025:318 4025:338 4026:317 4024:281"},
        {"no KEKV line: only adding", Open(kKekv), "4025:338 4026:317 4024:281"},
        {"closed and posted", closed, "4026:317 4026:343 4026:353 4024:275"},
        {"closed, posted, editing allowed", closedEditPosted,
         "4025:322 4025:318 4025:338 4026:317 4026:343 4026:353 4024:275"},
        {"editing allowed needs no line", closedNoRowEditPosted,
         "4025:322 4025:318 4025:338 4026:317 4026:343 4026:353 4024:275"},
        {"view only, modified, partly posted", viewOnly, "4026:316 4024:281 4024:275"},
        {"view only: no list command even with editing allowed", closedView, "4026:343 4026:353 4024:275"},
        {"a payment with a status", bankRow, "4025:322 4025:318 4025:338 4026:317 4024:281"},
        {"a payment without a status keeps adding", Open(kBankGrid), "4025:338 4026:317 4024:281"},
        {"a card of the tree opens", card, "4025:318 4026:317 4024:281"},
        {"a card of a closed obligation", closedCard, "4026:317 4026:343 4026:353 4024:281"},
        {"a node above the cards", Open(kCards), "4026:317 4024:281"},
        {"an attachment", attachRow, "4025:322 4025:318 4025:338 4026:317 4024:281"},
        {"no attachment keeps adding", Open(kAttachGrid), "4025:338 4026:317 4024:281"},
        {"another grid", otherGrid, "4026:317 4024:281"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Enabled(c.facts), c.enabled);
    }
}

}  // namespace
}  // namespace velta::brasko
