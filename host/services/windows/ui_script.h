// The UI script that plays the user's part while a form runs. Tests build it in C++; scenario
// files write one action a line after "ui":
//   type CONTROL TEXT | pick COMBO ITEM | choose COMBO DOCUMENT | press CODE | check CONTROL on|off
//   select GRID ROW | mark GRID ROW | edit GRID ROW COLUMN VALUE | page PAGE | answer CODE
//   expect-box TEXT
//   expect CONTROL enabled|disabled|shown|hidden|checked|unchecked | break | close
//   expect-style GRID ROW STYLES (the styles the form sets while it draws the row: "1,64", or none)
//   key CODE (the last key of the window system, e.g. esc) | key-in CONTROL CODE
//   line 1/2 (the outline's cursor to the line by its position on each level, then 60480)
//   focus CONTROL (a control's name, or the id of a column a grid record set added: 0x6000191)
//   expect-cell [total] COLUMN TEXT (the column's value on the current line, or on the total line)
// A press while a popup menu is shown picks its item; any other action dismisses the menu.
// Codes are numbers or the names ok, no, cancel, esc, enter. Controls are named as in the form
// resource. "choose" opens the selection dialog of a combo whose procedure offers its documents in
// one (not as items) and chooses the document of that record id in it.
#pragma once

#include <deque>
#include <string>
#include <vector>

namespace velta::host {

struct UiAction {
    enum class Kind {
        Type,
        Pick,
        Choose,
        Press,
        Check,
        Select,
        Mark,
        Page,
        Answer,
        ExpectBox,
        Expect,
        Break,
        Close,
        Key,
        Edit,
        ExpectText,
        KeyIn,
        ExpectStyle,
        Line,
        Focus,
        ExpectCell
    };
    Kind kind;
    std::string target;  // control, page, expected text
    std::string text;    // typed text, expected state
    int code = 0;        // command, answer, row, document, key; 1 checks, 0 clears a check box; 1 the total line
    std::string column;  // edit: the field of the grid column whose cell is edited
};

class UiScript {
public:
    UiScript& Type(std::string control, std::string text) {
        return Add({UiAction::Kind::Type, std::move(control), std::move(text)});
    }
    UiScript& Pick(std::string combo, std::string item) {
        return Add({UiAction::Kind::Pick, std::move(combo), std::move(item)});
    }
    UiScript& Choose(std::string combo, int document) {
        return Add({UiAction::Kind::Choose, std::move(combo), {}, document});
    }
    UiScript& Press(int code) { return Add({UiAction::Kind::Press, {}, {}, code}); }
    UiScript& Check(std::string control, bool on) {
        return Add({UiAction::Kind::Check, std::move(control), {}, on ? 1 : 0});
    }
    UiScript& Select(std::string grid, int row) { return Add({UiAction::Kind::Select, std::move(grid), {}, row}); }
    // The user marks the row (from 1) in the grid's mark set, as a data-source list's grid lets him.
    UiScript& Mark(std::string grid, int row) { return Add({UiAction::Kind::Mark, std::move(grid), {}, row}); }
    // The user enters the value into the cell of the row (from 1) and the column showing the field: the
    // form is asked first (60123) and, unless it refuses, hears of the change (60107).
    UiScript& Edit(std::string grid, int row, std::string column, std::string value) {
        return Add({UiAction::Kind::Edit, std::move(grid), std::move(value), row, std::move(column)});
    }
    UiScript& Page(std::string page) { return Add({UiAction::Kind::Page, std::move(page), {}}); }
    UiScript& Answer(int code) { return Add({UiAction::Kind::Answer, {}, {}, code}); }
    UiScript& ExpectBox(std::string text) { return Add({UiAction::Kind::ExpectBox, std::move(text), {}}); }
    UiScript& Expect(std::string control, std::string state) {
        return Add({UiAction::Kind::Expect, std::move(control), std::move(state)});
    }
    // The field control shows the value as the platform's formatter prints it.
    UiScript& ExpectText(std::string control, std::string value) {
        return Add({UiAction::Kind::ExpectText, std::move(control), std::move(value)});
    }
    // The form draws the row (from 1) of the grid: the styles it sets for it, in order and joined by
    // commas ("none" for none), are the expected ones.
    UiScript& ExpectStyle(std::string grid, int row, std::string styles) {
        return Add({UiAction::Kind::ExpectStyle, std::move(grid), std::move(styles), row});
    }
    // The outline's cursor goes to the line at the positions ("1/2": the second line under the first
    // of the root's) and the form hears the line drawn (60480).
    UiScript& Line(std::string positions) { return Add({UiAction::Kind::Line, {}, std::move(positions)}); }
    // The control, or the column of that id, takes the focus.
    UiScript& Focus(std::string control) { return Add({UiAction::Kind::Focus, std::move(control), {}}); }
    // The column of that id shows the value on the current line, or (total) on the grid's total line.
    UiScript& ExpectCell(std::string column, std::string value, bool total = false) {
        return Add({UiAction::Kind::ExpectCell, std::move(column), std::move(value), total ? 1 : 0});
    }
    UiScript& Break() { return Add({UiAction::Kind::Break, {}, {}}); }
    UiScript& Close() { return Add({UiAction::Kind::Close, {}, {}}); }
    UiScript& Key(int code) { return Add({UiAction::Kind::Key, {}, {}, code}); }
    // The user presses the key in the control (a grid: in its current cell); the form hears the
    // key's code with the control.
    UiScript& KeyIn(std::string control, int code) {
        return Add({UiAction::Kind::KeyIn, std::move(control), {}, code});
    }

    UiScript& Add(UiAction action) {
        actions_.push_back(std::move(action));
        return *this;
    }
    bool Empty() const { return actions_.empty(); }
    size_t Size() const { return actions_.size(); }
    UiAction Next() {
        UiAction action = std::move(actions_.front());
        actions_.pop_front();
        return action;
    }
    void Clear() { actions_.clear(); }

private:
    std::deque<UiAction> actions_;
};

// One scenario line's words after "ui"; false and the reason when they are not an action.
bool ParseUiAction(const std::vector<std::string>& words, UiAction& action, std::string& error);
// The action as a scenario line writes it after "ui" (a named code by its name).
std::string UiActionText(const UiAction& action);
// The verb of every action.
std::vector<std::string> UiActionVerbs();
// The positions of "1/2" (each from 1); empty when the text is not such a line.
std::vector<int> LinePositions(const std::string& text);

}  // namespace velta::host
