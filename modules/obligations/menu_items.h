// A menu item's state as a form's menu refresh sets it, and setting a list of them.
#pragma once

#include <span>

namespace velta::obligations {

// The posting states of a document that the post (close) and unpost (open) commands tell apart.
constexpr int kUnposted = 0;
constexpr int kPostedInFull = 2;

struct MenuItemState {
    int menu;
    int item;
    bool enabled;
};

// Enables or disables each item through the window library, in the order given.
void ApplyMenuItemStates(std::span<const MenuItemState> states);
// Shows an item that no state of the document hides.
void ShowMenuItem(int menu, int item);

}  // namespace velta::obligations
