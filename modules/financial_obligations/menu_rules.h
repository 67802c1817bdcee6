// Which commands of the obligation form's menus apply, from what the form knows of the document
// and of the grid that has the focus. Plain values in and out, so the whole rule is one table.
#pragma once

#include <array>
#include <cstdint>

#include "menu_items.h"

namespace velta::brasko {

constexpr uint32_t kBankGrid = 0x9000002;
constexpr uint32_t kAttachGrid = 0x9000071;

// Menus of the form and their items.
constexpr int kListMenu = 4025;
constexpr int kDocumentMenu = 4026;
constexpr int kPostingMenu = 4024;
constexpr int kDeleteItem = 322;
constexpr int kOpenItem = 318;
constexpr int kAddItem = 338;
constexpr int kSaveItem = 316;
constexpr int kLinkItem = 317;
constexpr int kUnlockItem = 343;
constexpr int kHeaderLockItem = 353;
constexpr int kPostItem = 281;
constexpr int kUnpostItem = 275;
constexpr int kJournalItem = 1903;

using obligations::kPostedInFull;
using obligations::kUnposted;

struct RfoMenuFacts {
    uint32_t grid = 0;  // the grid with the focus
    bool editable = false;
    bool modified = false;
    bool editPosted = false;  // the user allowed editing posted and closed documents
    int status = 0;           // RubFin_Stt
    int postingState = kUnposted;
    bool kekvRow = false;    // TRubFKEK has a current row
    bool bankRow = false;    // the bank list has a current row with a status
    bool cardRow = false;    // the analytics tree's current row is a card
    bool attachRow = false;  // the attachments grid has a data set with a current row
};

// The nine items whose state follows the document, in the order they are set.
std::array<obligations::MenuItemState, 9> RfoMenuItemStates(const RfoMenuFacts& facts);

}  // namespace velta::brasko
