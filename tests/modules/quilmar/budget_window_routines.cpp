/*
 * Drives a budget window from plain integers and a script of steps separated by semicolons, and
 * hands back numbers and text a caller can compare. Both window routines build a local window,
 * apply the same settings, give budget 0 a quarter as its period, and only then build or view it.
 * The scripted one sends the bind and opened events before the first step, then runs the steps in
 * order against that one window, so each step sees the state left by earlier ones. A separate
 * routine locks a budget record without a window.
 */
#include "budget_window_routines.h"

#include <algorithm>
#include <atomic>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>

#include "budget_tables.h"
#include "column_tables.h"
#include "full_bdj.h"
#include "prescan.h"
#include "velta/abi/forms.h"
#include "velta/abi/procs/kavune.h"
#include "velta/procs/maltorn_tables.h"
#include "velta/source_file.h"
#include "velta/text.h"
#include "window_variables.h"

namespace velta::test_quilmar {

using enum decl::kavune::OutlineMessage;

namespace bdj = budget;

namespace {

constexpr char kWindowForm[] = "FIN\\wSelvanCObj";
constexpr uint16_t kApril1 = 53782;  // 1 April 2024

// Walks down the tree one level per number and moves to that position by sending "next" one time
// fewer than the number. With "2 1 3" it steps once on level 1, not at all on level 2 and twice on
// level 3. Reading stops at the first word that is not a number, and the results of the moves are
// not checked.
void OpenLine(bdj::CFullBdj& window, std::istringstream& positions) {
    bdj::FT::CFullTree& tree = window.Tree();
    int position = 0;
    for (uint16_t depth = 1; positions >> position; ++depth) {
        tree.OpenLevel(depth);
        decl::kavune::OutlineNode node;
        node.level = depth;
        for (int step = 1; step < position; ++step) tree.ProcessOutlineMessage(kOtlNext, &node);
    }
}

// Takes its words from the caller's stream, so it must run after the verb has been read. Any first
// word other than "balance" is followed by a day number that selects the period column; a missing
// day counts as 0.
uint32_t ColumnOf(bdj::CFullBdj& window, std::istringstream& words) {
    std::string kind;
    words >> kind;
    if (kind == "balance") return bdj::TBdjData::kFirstColumnId;
    int day = 0;
    words >> day;
    return window.Data().FindPeriodByDate(static_cast<uint16_t>(day));
}

// The window of the budget with the flags the register sets, its prescan without waits.
void SetUpWindow(bdj::CFullBdj& window, int32_t budget, int32_t viewMode, int32_t controlling) {
    window.SetNewBudget(budget == 0);
    window.SetViewMode(static_cast<bdj::ViewMode>(viewMode));
    window.SetCnBdj(controlling);
    window.PrescanOptions().firstWait = std::chrono::milliseconds(0);
    window.PrescanOptions().round = std::chrono::milliseconds(0);
    window.PrescanOptions().poll = std::chrono::milliseconds(0);
}

}  // namespace

int32_t OpenFullBudget(int32_t budget, int32_t structure, int32_t viewMode, int32_t controlling) {
    bdj::CFullBdj window(budget, structure, kWindowForm);
    SetUpWindow(window, budget, viewMode, controlling);
    if (budget == 0) {
        window.SetPeriodType(bdj::kPeriodQuarter);
        window.SetPeriodByDate(kApril1);
    }
    // Reduces the outcome to 1 or 0; the window is gone once this returns.
    return window.QuickView(1) ? 1 : 0;
}

int32_t DriveFullBudget(int32_t budget, int32_t structure, int32_t viewMode, int32_t controlling, const char* steps,
                        char* out, uint32_t size) {
    bdj::CFullBdj window(budget, structure, kWindowForm);
    SetUpWindow(window, budget, viewMode, controlling);
    std::string_view rest(steps);
    if (budget == 0) {
        // The register gives a new budget its period: the quarter of the day a first step "from DAY"
        // names, else the one from 1 April 2024.
        int day = kApril1;
        if (rest.starts_with("from ")) {
            day = std::stoi(std::string(rest.substr(5)));
            rest.remove_prefix(std::min(rest.size(), rest.find(';') + 1));
        }
        window.SetPeriodType(bdj::kPeriodQuarter);
        window.SetPeriodByDate(static_cast<uint16_t>(day));
    }
    // A step "slow" holds the prescan's walk back until the window shows its wait indicator.
    std::atomic<bool> waitShown{false};
    // Recognised only at the front of the script, after any "from" step a new budget has consumed.
    // Later on, "slow" matches no verb and does nothing.
    if (rest.starts_with("slow;")) {
        window.PrescanOptions().firstWait = std::chrono::milliseconds(1);
        window.PrescanOptions().showWaitIndicator = [&waitShown] { waitShown.store(true); };
        window.PrescanHookPoints().workerAppends = [&waitShown] {
            while (!waitShown.load()) std::this_thread::yield();
        };
        rest.remove_prefix(std::string_view("slow;").size());
    }
    if (window.BuildTree(false)) window.Tree().OpenRoot();
    int32_t answer = window.OnEvent(kEventBind, 0);
    // This answer is what the routine returns unless an "event" step replaces it.
    answer = window.OnEvent(kEventOpened, 0);
    std::string written;
    std::istringstream all{std::string(rest)};
    std::string step;
    while (std::getline(all, step, ';')) {
        std::istringstream words(step);
        std::string verb;
        // Skips blank steps, such as the one between two adjacent semicolons.
        if (!(words >> verb)) continue;
        if (verb == "line") {
            OpenLine(window, words);
        } else if (verb == "edit") {
            window.EditCell(ColumnOf(window, words));
        } else if (verb == "event") {
            int code = 0;
            words >> code;
            answer = window.OnEvent(code, code);
        } else if (verb == "cell") {
            const uint32_t column = ColumnOf(window, words);
            // The key is printed signed but looked up unsigned: -1 appears as -1 in the text and
            // goes to GetSum1 as 4294967295.
            const auto line = static_cast<int32_t>(window.Tree().PathKey().first);
            written += std::to_string(line) + " " +
                       std::to_string(window.Data().GetSum1(column, static_cast<uint32_t>(line))) + "\n";
        } else if (verb == "shown") {
            // Sent before the two globals are read; its result is left out of the returned answer.
            window.OnEvent(kEventRowStyle, 0);
            written += "shown " + std::string(bdj::g_bdjAnl) + "|" + std::to_string(bdj::g_bdjAnlIco) + "\n";
        } else if (verb == "hidden") {
            decl::kavune::OutlineNode node;
            written += "hidden " + std::to_string(window.Tree().ProcessOutlineMessage(kOtlIsHidden, &node)) + "\n";
        } else if (verb == "marked") {
            decl::kavune::OutlineNode node;
            // Sends the same message as "hidden", but through the window's callback instead of
            // straight to the tree.
            written += "marked " + std::to_string(window.OutlineCallback(kOtlIsHidden, &node)) + "\n";
        } else if (verb == "at") {
            written += "at " + std::to_string(static_cast<int32_t>(window.Tree().PathKey().first)) + "\n";
        } else if (verb == "total") {
            written += "total " + std::to_string(window.Data().GetSum2(ColumnOf(window, words), 0)) + "\n";
        } else if (verb == "nested") {
            int32_t other = 0;
            int32_t otherStructure = 0;
            words >> other >> otherStructure;
            // Opens and closes a second window while the outer one stays alive, so a following
            // "context" step shows which budget is current afterwards.
            bdj::CFullBdj inner(other, otherStructure, kWindowForm);
            inner.OnEvent(kEventOpened, 0);
            inner.OnEvent(kEventClosing, 0);
        } else if (verb == "context") {
            written += "context " + std::to_string(bdj::CurrentBudget()) + " " +
                       std::to_string(bdj::CurrentBudgetStructure()) + " " +
                       std::to_string(bdj::CurrentBudgetModel() == &window.Data() ? 1 : 0) + "\n";
        } else if (verb == "state") {
            written += "read-only " + std::to_string(window.IsReadOnly() ? 1 : 0) + " pending " +
                       std::to_string(window.GetUndoStack().UndoSide().size()) + " new " +
                       std::to_string(window.IsNewBudget() ? 1 : 0) + " budget " + std::to_string(window.BudgetId()) +
                       "\n";
        }
    }
    // The caller's buffer is filled once, after the last step.
    rt::XStrCopy(out, written.c_str(), size - 1);
    return answer;
}

int32_t LockBudget(int32_t budget) {
    return maltorn::s_LockRecordAbsPrm_(&bdj::g_bdjTable, budget, VELTA_SOURCE_FILE, __LINE__);
}

}  // namespace velta::test_quilmar
