// What the budget benchmark modules share: the tables a budget window reads and writes, a full-budget
// window made ready without a form, and the closing of either window.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>

#include "budget_tables.h"
#include "full_bdj.h"
#include "prescan.h"
#include "velta/abi/forms.h"
#include "velta/tables.h"
#include "visa_tables.h"

namespace velta::bench_modules {

// The object the windows are opened for.
inline constexpr const char* kWindowObject = "FIN\\wSelvanCObj";

// The tables a budget window reads and writes, then `more`, which the fixture fills once the module
// has made them.
template <class... More>
constexpr auto WindowTables(More*... more) {
    namespace bdj = budget;
    return std::array<TableDescr*, 16 + sizeof...(More)>{&bdj::g_bdjParamTable,
                                                         &bdj::g_bdjTable,
                                                         &bdj::g_bdjStrTable,
                                                         &bdj::g_bdjStrRcvTable,
                                                         &bdj::g_bdjStrSchDTable,
                                                         &bdj::g_bdjStrSchKTable,
                                                         &bdj::g_bdjPSldTable,
                                                         &bdj::g_bdjResultTable,
                                                         &bdj::g_bdjStrSchPrTable,
                                                         &bdj::g_bdjAccTable,
                                                         &bdj::g_bdjAccVdTable,
                                                         &bdj::g_bdjNstTable,
                                                         &bdj::g_bdjRepExTable,
                                                         &bdj::g_bdjRepSmTable,
                                                         &bdj::g_bdjVisaDependTable,
                                                         &bdj::g_bdjVisaMarksTable,
                                                         more...};
}

// Closes the window (its closing event) and lets it go; 0 when none is open.
template <class Window>
int32_t CloseWindow(std::unique_ptr<Window>& window) {
    if (window == nullptr) return 0;
    window->OnEvent(kEventClosing, 0);
    window.reset();
    return 1;
}

// The read-only full-budget window of the budget, its prescan without waits, its tree built, its root
// open and its header bound (which gives it its period); null when it has no tree.
inline std::unique_ptr<budget::CFullBdj> ReadyFullBudget(int32_t budgetId, int32_t structure) {
    auto window = std::make_unique<budget::CFullBdj>(budgetId, structure, kWindowObject);
    window->SetViewMode(budget::ViewMode::kReadOnly);
    window->PrescanOptions().firstWait = std::chrono::milliseconds(0);
    window->PrescanOptions().round = std::chrono::milliseconds(0);
    window->PrescanOptions().poll = std::chrono::milliseconds(0);
    if (!window->BuildTree(false)) return nullptr;
    window->Tree().OpenRoot();
    window->OnEvent(kEventBind, 0);
    return window;
}

}  // namespace velta::bench_modules
