/*
 * Lets a test work the plan/fact window, its grid base and the budget card through plain integers
 * and text. Two entries open the window: one shows its form, the other sends the opening and
 * closing events itself and runs a list of steps between them. A third builds a grid base without
 * a window, sums it and carries edits upward, and the last runs the card. Steps, rows and edits
 * are split at ";" and read word by word, and results are gathered in a string that is copied to
 * the caller's buffer at the end.
 */
#include "plan_fact_routines.h"

#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "built_fields.h"
#include "card_editor.h"
#include "plan_fact.h"
#include "plan_grid.h"
#include "velta/abi/forms.h"
#include "velta/abi/procs/kavune.h"
#include "velta/tables.h"
#include "velta/text.h"

namespace velta::test_quilmar {

namespace bdj = budget;

namespace {

constexpr char kWindowForm[] = "FIN\\wSelvanCObj";
// Amounts are whole numbers of millionths, so 1.00 is held as 1000000.
constexpr uint8_t kSumDecimals = 6;

// Strips spaces only, not tabs. " 2210 " gives first 1 and last 4, hence length 4; text of nothing
// but spaces gives an empty string.
std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The rest of the step after its verb.
std::string Rest(std::istringstream& words) {
    std::string rest;
    // Captions contain spaces, so the whole remainder is taken and only the blanks before it are
    // skipped; blanks at the end stay part of the caption.
    std::getline(words >> std::ws, rest);
    return rest;
}

std::string Rows(bdj::PlanGrid& grid) {
    std::string rows;
    TableDescr* base = grid.Base();
    rt::XRange(base, 0, __FILE_NAME__, __LINE__);
    rt::XTop(base);
    // The walk moves the base's own cursor, so a step that reads the current row needs a "row"
    // step after "rows".
    while (rt::XNext(base) != 0) {
        if (!rows.empty()) rows += " ";
        rows += Trimmed(grid.Code()) + "|" + std::to_string(grid.Icon());
    }
    return rows;
}

}  // namespace

// Answers 1 whatever happened in the form, so a caller has to judge the run by other traces. The
// journal is narrowed to 16 bits and the mode to 8.
int32_t OpenPlanFact(int32_t budget, int32_t structure, int32_t mode, int32_t journal) {
    bdj::CFullBdjPlan window(budget, structure, kWindowForm);
    window.SetJrn(static_cast<int16_t>(journal)).Show(static_cast<uint8_t>(mode));
    return 1;
}

int32_t DrivePlanFact(int32_t budget, int32_t structure, int32_t mode, const char* steps, char* out, uint32_t size) {
    bdj::CFullBdjPlan window(budget, structure, kWindowForm);
    // No form is shown here, so the bind event is sent by hand before Open, and the closing event
    // after the last step.
    window.OnEvent(kEventBind, 0);
    window.Open(static_cast<uint8_t>(mode));
    std::string written;
    std::istringstream all{std::string(steps)};
    std::string step;
    while (std::getline(all, step, ';')) {
        std::istringstream words(step);
        std::string verb;
        // An empty step is skipped, and a verb matching no branch does nothing and writes nothing.
        if (!(words >> verb)) continue;
        if (verb == "columns") {
            std::string captions;
            for (const uint32_t id : window.BaseColumns())
                captions += (captions.empty() ? "" : "|") + window.Columns().at(id).caption;
            written += captions + "\n";
        } else if (verb == "rows") {
            written += Rows(window.Grid()) + "\n";
        } else if (verb == "row") {
            // Path keys may arrive as signed 32-bit text. Reading 64 bits and then narrowing
            // restores the unsigned key: -1 becomes 4294967295.
            int64_t key = 0;
            words >> key;
            window.GoToRow(static_cast<uint32_t>(key));
        } else if (verb == "cell") {
            const std::string caption = Rest(words);
            // The value is printed unscaled: 100.00 appears as 100000000.
            written += caption + " " + std::to_string(window.Value(window.ColumnOf(caption))) + "\n";
        } else if (verb == "total") {
            const std::string caption = Rest(words);
            written += "total " + caption + " " + std::to_string(window.Total(window.ColumnOf(caption))) + "\n";
        } else if (verb == "edit") {
            window.EditPlanAmount(window.ColumnOf(Rest(words)));
        } else if (verb == "event") {
            int code = 0;
            words >> code;
            window.OnEvent(code, code);
        } else if (verb == "outline") {
            int32_t code = 0;
            uint16_t level = 0;
            words >> code >> level;
            // Key and node are built afresh for each step, so whatever path links one outline step
            // to the next is not kept here.
            uint8_t key[decl::kavune::kOutlineKeyBytes] = {};
            decl::kavune::OutlineNode node{key, 0, level};
            // Asked in a statement of its own: the call may move the grid's row, and within one
            // expression the order against Code() would be unspecified.
            const int32_t answer = window.OutlineProc(code, &node);
            written += std::to_string(answer) + " " + Trimmed(window.Grid().Code()) + "\n";
        } else if (verb == "state") {
            written += "locked " + std::to_string(window.Locked() ? 1 : 0) + " forbidden " +
                       std::to_string(window.EditForbidden() ? 1 : 0) + "\n";
        }
    }
    // Read before the closing event, while the window is still open.
    const int32_t opened = window.Grid().Base() != nullptr ? 1 : 0;
    window.OnEvent(kEventClosing, 0);
    // The limit is one less than the buffer, so size must be at least 1.
    rt::XStrCopy(out, written.c_str(), size - 1);
    return opened;
}

int32_t PlanGridSums(const char* rows, const char* edits, char* out, uint32_t size) {
    // The first index is the column; in the second, 0 is the current row's amount and 1 the
    // column's total.
    MeroFD* fields[2][2] = {};
    const char* names[2][2] = {{"Bdj_Sm1", "Bdj_SSm1"}, {"Bdj_Sm2", "Bdj_SSm2"}};
    for (int c = 0; c < 2; ++c)
        for (int f = 0; f < 2; ++f) fields[c][f] = bdj::BuildField(kTypeSum, 0, kSumDecimals, names[c][f], 1, "");
    int32_t answer = 0;
    {
        // The inner block ends the grid's life before the fields it was created over are
        // destroyed. That cleanup also runs when Create fails, and then out is left untouched.
        bdj::PlanGrid grid;
        if (grid.Create("m_BdjPlBase0", {{fields[0][0], fields[0][1]}, {fields[1][0], fields[1][1]}})) {
            answer = 1;
            std::map<uint32_t, std::pair<uint32_t, int32_t>> parents;
            std::istringstream all{std::string(rows)};
            std::string row;
            while (std::getline(all, row, ';')) {
                std::istringstream words(row);
                int64_t key = 0, parent = 0;
                int32_t level = 0, icon = 0;
                // Both amounts are read straight into the fields, which is how they reach Insert
                // without being passed. A row that does not parse in full, such as an empty one,
                // is not inserted.
                if (!(words >> key >> parent >> level >> icon >> bdj::PlanGrid::Amount(fields[0][0]) >>
                      bdj::PlanGrid::Amount(fields[1][0])))
                    continue;
                grid.Insert(static_cast<uint32_t>(key), static_cast<uint32_t>(parent), level, icon);
            }
            // Needs all rows in place, and comes before the edits because those carry only
            // differences upward.
            grid.SumUp();
            std::istringstream changes{std::string(edits)};
            std::string edit;
            while (std::getline(changes, edit, ';')) {
                std::istringstream words(edit);
                int64_t key = 0, amount = 0;
                size_t column = 0;
                // A negative column wraps to a huge size_t and is refused too. GoTo stands last,
                // so the cursor moves only for a well-formed edit.
                if (!(words >> key >> column >> amount) || column > 1 || !grid.GoTo(static_cast<uint32_t>(key)))
                    continue;
                // This refers to the field itself, so the old amount must be copied before the new
                // one overwrites it.
                int64_t& value = bdj::PlanGrid::Amount(fields[column][0]);
                const int64_t old = value;
                value = amount;
                grid.Update();
                // Parent and icon are taken while the edited row is current. Changing 100 to 120
                // raises the group above by 20, or lowers it by 20 when the row is a subtracted
                // one.
                grid.Propagate(grid.Parent(), column, old, amount, grid.Icon() == bdj::kSubtractedRow);
            }
            std::string written;
            rt::XSelectIndex(grid.Base(), 1);
            rt::XTop(grid.Base());
            // The map sorts by unsigned key, so the output order does not depend on the index
            // walked.
            std::map<uint32_t, std::string> byKey;
            while (rt::XNext(grid.Base()) != 0)
                byKey[grid.Key()] = std::to_string(bdj::PlanGrid::Amount(fields[0][0])) + " " +
                                    std::to_string(bdj::PlanGrid::Amount(fields[1][0]));
            for (const auto& [key, values] : byKey) written += std::to_string(key) + " " + values + "\n";
            written += "total " + std::to_string(bdj::PlanGrid::Amount(fields[0][1])) + " " +
                       std::to_string(bdj::PlanGrid::Amount(fields[1][1])) + "\n";
            rt::XStrCopy(out, written.c_str(), size - 1);
        }
    }
    for (auto& column : fields)
        for (MeroFD* field : column) bdj::DestroyField(field);
    return answer;
}

int32_t RunBudgetCard(int32_t readOnly, char* number, char* addition, int32_t* values) {
    bdj::CSelvanCEdt card(5, 700, number, addition, bdj::kCardForm);
    card.SetCvBdj(4);
    card.SetEdtFlag(5);
    card.SetCnBdj(6);
    if (readOnly != 0) card.SetReadOnly();
    const int32_t answer = card.Run(1);
    // Read after the run because accepting the card can change them: the tests get controlling
    // budget 0 back after an accepted run and 6 after a read-only one. The caller's array must
    // hold three values.
    values[0] = card.GetCvBdj();
    values[1] = card.GetEdtFlag();
    values[2] = card.GetCnBdj();
    return answer;
}

}  // namespace velta::test_quilmar
