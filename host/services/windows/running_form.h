// What the window system keeps of a form while it runs, shared by the files that make up the window
// system: its own calls, the UI-script player and the combo registry.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "window_system.h"

namespace velta::host {

struct WindowSystem::Form {
    std::string name;
    MeroBFrame* frame;
    CFormCallback callback;
    std::vector<std::unique_ptr<Control>> controls;
    std::vector<MenuItemDefinition> menu;
    std::map<int, uint32_t> menuFlags;
    uint32_t focus = 0;
    uint32_t activePage = 0;
    std::map<uint32_t, decl::kavune::PageProc> pageHandlers;
    uint32_t grid = 0;                     // the grid the script or the module acted on last
    std::vector<MeroBFrame*> boundFrames;  // frames whose forms run as pages of this one
    std::set<uint32_t> openedPages;        // pages whose handler had its opening
    bool opening = false;                  // the form's own opening is being delivered
    bool rowEvents = false;                // the resource asks for 60480, 60108 and 60501
    OutlineCursor* outline = nullptr;      // the outline over one of its grids
    uint32_t outlineGrid = 0;
    bool closeBlocked = false;  // the module answered 0 to the close
    bool ended = false;
    int endCode = kEventCancel;
    std::string module;  // the code of the module that runs it: its own fields bind first
};

// A control or page id as the call log and the notes print it.
std::string Hex(uint32_t id);

}  // namespace velta::host
