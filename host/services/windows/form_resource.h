// Form resources: JSON files under <resources>/forms/<folder>/<form>.json, named like the frames
// that show them ("TST\wOrder" is forms/TST/wOrder.json).
//   {"caption": "...", "controls": [{"id": "0x6000001", "name": "amount", "kind": "field",
//    "field": "Amount"}, ...], "menu": [{"command": 317, "name": "post"}]}
// "bind": true asks for 60500 before 60101, "shown": true for 8894 after it; "rows": true for 60480
// for each row a grid shows (the row current), 60108 when a grid's current row moves and 60501 after 60102.
// Control kinds: field, check, grid (with "table" and "columns", the fields its columns show),
// bookmark, page, button.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace velta::host {

struct ControlDefinition {
    uint32_t id = 0;
    std::string name;
    std::string kind;
    std::string field;                 // a linked dictionary field the control shows; empty: none
    std::string table;                 // grids: the table they show
    std::vector<std::string> columns;  // grids: the field each column shows, from column 1
    std::vector<uint32_t> columnIds;   // grids: columns known by their id, showing no field of a row
    bool enabled = true;
    bool visible = true;
    bool checked = false;
};

struct MenuItemDefinition {
    int command = 0;
    std::string name;
};

struct FormResource {
    std::string caption;
    bool bind = false;   // "bind": true: the form hears 60500 (bind the controls) before it opens
    bool shown = false;  // "shown": true: the form hears 8894 once it is open
    bool rows = false;   // "rows": true: the form hears of the rows its grids show and move to
    std::vector<ControlDefinition> controls;
    std::vector<MenuItemDefinition> menu;
};

std::filesystem::path FormResourcePath(const std::filesystem::path& formsDir, const std::string& formName);
// Throws std::runtime_error naming the file and what is wrong.
FormResource ReadFormResource(const std::filesystem::path& file);

}  // namespace velta::host
