// Which commands of the commitment form's menus apply, from what the form knows of the document and
// of the grid that has the focus. Plain values in and out, so the whole rule is one table.
#pragma once

#include <array>
#include <cstdint>

#include "menu_items.h"

namespace velta::savrel {

constexpr int kListMenu = 4018;
constexpr int kToolsMenu = 4017;
constexpr int kDocumentMenu = 4019;

struct UobMenuFacts {
    uint32_t grid = 0;  // the grid with the focus
    bool editable = false;
    bool accessEdit = false;
    bool savedOnce = false;
    bool closed = false;  // RubRec_FlgCls
    bool changed = false;
    bool comboItem = false;          // the combo with the focus offers an item
    bool kekvRow = false;            // tmKEKV has a current row
    bool obligationRow = false;      // the financial-obligations list has a current row
    int obligationStatus = 0;        // its RubFin_Stt
    bool cardRow = false;            // VFinAnl has a current line
    bool cardAtEditorLevel = false;  // the analytic editor's current level is its own
    bool postingsInUse = false;
    int postingState = obligations::kUnposted;
};

// The items whose state follows the document, in the order they are set.
std::array<obligations::MenuItemState, 13> UobMenuItemStates(const UobMenuFacts& facts);

}  // namespace velta::savrel
