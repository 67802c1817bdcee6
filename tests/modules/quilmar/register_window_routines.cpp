/*
 * Runs the budget register window and its pickers for a test and hands back as text what they did.
 * DriveRegister feeds one window the steps in order, with Rows, Ids and Marks building the lines
 * of the reading steps. Row values come from the shared g_bdj and g_register, which change as the
 * table moves, so after a walk over the rows a step that acts on one particular budget needs a row
 * step before it. RunPicker is independent of this and runs one picker per call.
 */
#include "register_window_routines.h"

#include <sstream>
#include <string>

#include "budget_picker.h"
#include "budget_tables.h"
#include "card_pickers.h"
#include "register_variables.h"
#include "register_window.h"
#include "velta/abi/forms.h"
#include "velta/abi/procs/quentar.h"
#include "velta/proxies.h"
#include "velta/tables.h"
#include "velta/text.h"

namespace velta::test_quilmar {

namespace {

namespace bdj = budget;
namespace quentar = decl::quentar;

std::string Rows(bdj::CSelvanCWindow& window) {
    std::string rows;
    TableDescr* base = window.Rows();
    // With no table the result is empty, yet the step still writes its newline, so the output
    // keeps one line per writing step.
    if (base == nullptr) return rows;
    rt::XTop(base);
    while (rt::XNext(base) != 0) {
        // The position is saved around the style event so that the walk goes on from this row, and
        // rcd is read from it, even if the handler moves the table.
        const int64_t bookmark = rt::XBookmark(base);
        window.OnEvent(kEventRowStyle, 0);
        rt::XGotoBookmark(base, bookmark);
        if (!rows.empty()) rows += " ";
        rows += std::to_string(bdj::g_bdj.rcd) + "|" + bdj::g_register.requisites + "|" + bdj::g_register.period;
    }
    return rows;
}

// Unlike Rows, this raises no style event, so it lists the budgets without running the window's
// row drawing.
std::string Ids(bdj::CSelvanCWindow& window) {
    std::string ids;
    TableDescr* base = window.Rows();
    if (base == nullptr) return ids;
    rt::XTop(base);
    while (rt::XNext(base) != 0) ids += (ids.empty() ? "" : " ") + std::to_string(bdj::g_bdj.rcd);
    return ids;
}

std::string Marks() {
    static rt::Proxy<quentar::s_GetFirstMarkRcd_> s_GetFirstMarkRcd_;
    static rt::Proxy<quentar::s_GetNextMarkRcd_> s_GetNextMarkRcd_;
    std::string marks;
    int32_t budget = 0;
    // The same variable goes into both calls and holds the budget just found; an answer of 0 ends
    // the loop before anything is appended.
    for (uint8_t more = s_GetFirstMarkRcd_(bdj::kBudgetMarkSet, &budget); more != 0;
         more = s_GetNextMarkRcd_(bdj::kBudgetMarkSet, &budget))
        marks += (marks.empty() ? "" : ",") + std::to_string(budget);
    return marks;
}

}  // namespace

int32_t DriveRegister(int32_t key, int32_t journal, int32_t structure, const char* steps, char* out, uint32_t size) {
    static rt::Proxy<quentar::s_MarkRecordAbs_> s_MarkRecordAbs_;
    bdj::CSelvanCWindow window("FIN\\wSelvanC");
    window.SetGridKey(key);
    // The task state is set before the selector is filled and the window opened. 0xFFFE fits the
    // unsigned 16-bit journal and stays 65534.
    window.TaskState().journal = static_cast<uint16_t>(journal);
    window.TaskState().structure = structure;
    window.FillTmplCombo();
    window.OnEvent(kEventBind, 0);
    // A refused opening does not stop the steps or the closing event; it shows only in the return
    // value.
    const bool opened = window.OnEvent(kEventOpened, 0) == 0;
    std::string written;
    std::istringstream all{std::string(steps)};
    std::string step;
    while (std::getline(all, step, ';')) {
        std::istringstream words(step);
        std::string verb;
        // Empty steps are skipped, so ";event 30100" runs just the event. A step without a number,
        // such as "ids", leaves number at 0.
        if (!(words >> verb)) continue;
        int64_t number = 0;
        words >> number;
        if (verb == "rows") {
            written += Rows(window) + "\n";
        } else if (verb == "ids") {
            written += Ids(window) + "\n";
        } else if (verb == "row") {
            window.SeekBudget(static_cast<int32_t>(number));
        } else if (verb == "mark") {
            s_MarkRecordAbs_(bdj::kBudgetMarkSet, static_cast<int32_t>(number), static_cast<int32_t>(number), 1);
        } else if (verb == "marks") {
            written += Marks() + "\n";
        } else if (verb == "event") {
            window.OnEvent(static_cast<int>(number), 0);
        } else if (verb == "state") {
            const bdj::RegisterTaskState& state = window.TaskState();
            written += "planFact " + std::to_string(state.planFact) + " structure " + std::to_string(state.structure) +
                       " journal " + std::to_string(state.journal) + "\n";
        }
    }
    window.OnEvent(kEventClosing, 0);
    // size must be at least 1, because size - 1 is unsigned and would wrap at 0.
    rt::XStrCopy(out, written.c_str(), size - 1);
    return opened ? 1 : 0;
}

int32_t RunPicker(int32_t kind, int32_t structure, int32_t journal, uint16_t from, uint16_t to, char* out,
                  uint32_t size) {
    std::string written;
    const bdj::TDateRec first = bdj::TDateRec::FromNum(from);
    const bdj::TDateRec last = bdj::TDateRec::FromNum(to);
    if (kind == 0) {
        // This kind takes neither the structure, the journal nor the dates from the arguments.
        // With nothing chosen and an empty text the result reads "0 0  0 0", with two spaces
        // around the missing text.
        bdj::CSelvanCWDiction picker;
        const bool chosen = picker.Select();
        written = std::to_string(chosen ? 1 : 0) + " " + std::to_string(picker.Budget()) + " " + picker.Text() + " " +
                  std::to_string(picker.Structure()) + " " + std::to_string(picker.Journal());
    } else if (kind == 1) {
        bdj::CSelvanCCntrWindow picker(structure, static_cast<int16_t>(journal), first, last, "FIN\\wSelvanC");
        const bool chosen = picker.Select();
        written = std::to_string(chosen ? 1 : 0) + " " + std::to_string(picker.GetPickedBdj());
    } else {
        // Any kind other than 0 and 1 lands here, and journal is ignored.
        bdj::CSelvanCDictWindow picker(structure, first, last, "FIN\\wSelvanC");
        const bool chosen = picker.Select();
        written = std::to_string(chosen ? 1 : 0) + " " + std::to_string(picker.GetPickedBdj());
    }
    rt::XStrCopy(out, written.c_str(), size - 1);
    // The answer is 1 even when nothing was chosen; the choice is the first number in the text.
    return 1;
}

}  // namespace velta::test_quilmar
