// The UI script played on the running form: each action is what the user would do there, and each
// expectation a check of what the form shows.
#include <strings.h>
#include <algorithm>
#include <charconv>
#include <optional>
#include <string>

#include "core/host.h"
#include "platform/platform.h"
#include "running_form.h"
#include "tables/base_service.h"
#include "values/field_text.h"
#include "velta/abi/procs/kavune.h"
#include "window_system.h"

namespace velta::host {

namespace {

using decl::kavune::kMenuChecked;
using decl::kavune::kMenuDisabled;
using decl::kavune::kMenuHidden;

// The id of a control written as "0x6000191"; none for another text.
std::optional<uint32_t> ControlId(const std::string& text) {
    if (text.size() < 3 || text.compare(0, 2, "0x") != 0) return std::nullopt;
    uint32_t id = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data() + 2, end, id, 16);
    if (error != std::errc() || stop != end) return std::nullopt;
    return id;
}

// The value a field shows, as the platform's formatter prints it.
std::string ShownValue(MeroFD* field) {
    const std::string shown = values::FieldText(field);
    return shown.substr(shown.find('=') + 1);
}

}  // namespace

bool WindowSystem::ScriptFails(const std::string& why) {
    scriptFailed_ = true;
    host_.transcript().Note("UI script: " + why);
    return false;
}

void WindowSystem::Play(Form& form, const UiAction& action) {
    using Kind = UiAction::Kind;
    host_.transcript().Ui(UiActionText(action));
    if (action.kind == Kind::Answer) return queueAnswer_(action.code);
    if (action.kind == Kind::ExpectBox) return ExpectBox(action);
    if (action.kind == Kind::Expect) return Expect(form, action);
    if (action.kind == Kind::ExpectText) return ExpectText(form, action);
    if (action.kind == Kind::ExpectStyle) return ExpectStyle(form, action);
    if (action.kind == Kind::ExpectCell) return ExpectCell(form, action);
    if (action.kind == Kind::Break) {
        userBreak_ = true;
        return;
    }
    if (action.kind == Kind::Key) {
        lastKey_ = action.code;
        return;
    }
    boxMark_ = host_.transcript().Entries().size();
    if (action.kind == Kind::Line) return MoveToLine(form, action);
    if (action.kind == Kind::Focus) return Focus(form, action);
    if (action.kind == Kind::Press) {
        auto item = std::find_if(form.menu.begin(), form.menu.end(), [&](const MenuItemDefinition& definition) {
            return definition.command == action.code;
        });
        const auto unusable = [&] { return (form.menuFlags[item->command] & (kMenuHidden | kMenuDisabled)) != 0; };
        // The platform refreshes the command states while the user moves about; here a command the
        // last refresh left unusable asks for the states of the moment before it is refused.
        if (item != form.menu.end() && unusable()) Deliver(form, kEventMenuStates, 0);
        if (item != form.menu.end() && unusable()) {
            ScriptFails("menu command " + item->name + " cannot be used");
            return;
        }
        Deliver(form, action.code, 0);
        return;
    }
    if (action.kind == Kind::Close) {
        // As the platform does, the form is asked first (60445); a non-zero answer keeps it open, and a
        // form that ended itself while answering keeps its own end code.
        if (form.closeBlocked || Deliver(form, kEventCloseRequest, 0) != 0) {
            host_.transcript().Note("form " + form.name + " refused to close");
            return;
        }
        if (form.ended) return;
        form.ended = true;
        form.endCode = kEventCancel;
        return;
    }
    Control* control = FindByName(form, action.target);
    if (control == nullptr) {
        ScriptFails("form " + form.name + " has no control " + action.target);
        return;
    }
    if (!control->enabled || !control->visible) {
        ScriptFails("control " + action.target + " cannot be used");
        return;
    }
    form.focus = control->definition.id;
    // A tree is a grid of its own: the commands after a pick in it act on its node.
    if (control->definition.kind == "grid" || control->definition.kind == "outline") form.grid = control->definition.id;
    switch (action.kind) {
        case Kind::Type:
            control->text = action.text;
            SetField(control->field, action.text, action.target);
            if (const std::shared_ptr<UserCombo> combo = control->combo) {
                SendCombo(combo, decl::kavune::kComboEdited);
                SendCombo(combo, decl::kavune::kComboShow);
            }
            Deliver(form, kEventFieldChanged, control->definition.id);
            break;
        case Kind::Pick:
            Pick(form, *control, action.text);
            break;
        case Kind::Choose:
            Choose(form, *control, action.code);
            break;
        case Kind::Check:
            control->checked = action.code != 0;
            // A check box bound to a field changes it like any bound control; an unbound one is a command.
            if (control->field != nullptr) {
                SetField(control->field, control->checked ? "1" : "0", action.target);
                Deliver(form, kEventFieldChanged, control->definition.id);
            } else {
                Deliver(form, static_cast<int>(control->definition.id), 0);
            }
            break;
        case Kind::Select:
            MoveRow(form, *control, action.code);
            Deliver(form, static_cast<int>(control->definition.id), action.code);
            break;
        case Kind::Edit:
            EditCell(form, *control, action);
            break;
        case Kind::KeyIn:
            Deliver(form, action.code, control->definition.id);
            break;
        case Kind::Mark:
            // The grid's list marks the row; the negative row tells it from a pick.
            Deliver(form, static_cast<int>(control->definition.id), -action.code);
            break;
        default:  // a page of a bookmark control
            ShowPage(form, control->definition.id);
            break;
    }
}

void WindowSystem::MoveRow(Form& form, Control& grid, int row) {
    const bool moved = grid.row != row;
    grid.row = row;
    PickRow(grid);
    if (moved && form.rowEvents) Deliver(form, kEventCurrentRowChanged, grid.definition.id);
}

// The picked row (from 1) of a grid is its data set's current row, as a grid's cursor is.
void WindowSystem::PickRow(const Control& grid) {
    if (grid.table == nullptr) return;
    BaseServiceObject& service = host_.platform().baseService();
    service.Top(grid.table);
    for (int row = 0; row < grid.row; ++row)
        if (service.Next(grid.table) == 0) return;
}

// The cell's row becomes current and its column the grid's; the value goes into the row's field only
// when the form does not refuse the edit.
void WindowSystem::EditCell(Form& form, Control& grid, const UiAction& action) {
    if (grid.definition.kind != "grid") {
        ScriptFails("control " + grid.definition.name + " is not a grid");
        return;
    }
    const auto& names = grid.definition.columns;
    const auto named = std::find(names.begin(), names.end(), action.column);
    if (named == names.end()) {
        ScriptFails("grid " + grid.definition.name + " has no column " + action.column);
        return;
    }
    MoveRow(form, grid, action.code);
    grid.editedColumn = static_cast<int>(named - names.begin()) + 1;
    if (Deliver(form, kEventEditRequest, grid.definition.id) != 0) {
        host_.transcript().Note("form " + form.name + ": edit of " + action.column + " refused");
        return;
    }
    MeroFD* field = CellField(grid, grid.editedColumn);
    if (field == nullptr) {
        ScriptFails("grid " + grid.definition.name + " shows no field " + action.column);
        return;
    }
    SetField(field, action.text, action.column);
    Deliver(form, kEventFieldChanged, grid.definition.id);
}

MeroFD* WindowSystem::CellField(const Control& grid, int column) {
    if (column < 1 || column > static_cast<int>(grid.definition.columns.size())) return nullptr;
    const std::string& name = grid.definition.columns[static_cast<size_t>(column - 1)];
    if (grid.table != nullptr && grid.table->fields != nullptr)
        for (MeroFD* const* field = grid.table->fields; *field != nullptr; ++field)
            if ((*field)->name != nullptr && strcasecmp((*field)->name, name.c_str()) == 0) return *field;
    return grid.columns[static_cast<size_t>(column - 1)]->FD();
}

// A control's state, or a menu item's.
void WindowSystem::SetField(MeroFD* field, const std::string& text, const std::string& control) {
    if (field == nullptr) return;
    IMeroFormat* format = nullptr;
    host_.platform().Hand(IID_IMeroFormat, reinterpret_cast<void**>(&format));
    const int status = format ? format->SetText(field, text.c_str()) : -1;
    if (format != nullptr) format->Release();
    if (status != 0) ScriptFails("\"" + text + "\" does not fit " + control);
}

// Opening a user combo asks its procedure for the items anew, and a name-list combo offers its
// entries; the item is then looked up by its text, shown in the control and told to the procedure as
// an edit.
void WindowSystem::Pick(Form& form, Control& control, const std::string& item) {
    const std::shared_ptr<UserCombo> combo = control.combo;
    const bool nameList = !control.items.empty() && control.items.front().number.has_value();
    if (combo == nullptr && !nameList) {
        ScriptFails("control " + control.definition.name + " is not a combo box");
        return;
    }
    if (combo != nullptr) {
        control.items.clear();
        SendCombo(combo, decl::kavune::kComboSelect);
    }
    auto it = std::find_if(control.items.begin(), control.items.end(),
                           [&](const Control::Item& candidate) { return candidate.text == item; });
    if (it == control.items.end()) {
        ScriptFails("combo " + control.definition.name + " has no item " + item);
        return;
    }
    pickedItem_ = static_cast<int>(it - control.items.begin());
    control.text = item;
    SetField(control.field, item, control.definition.name);
    SetField(it->valueField, it->number.has_value() ? std::to_string(*it->number) : item, control.definition.name);
    if (combo != nullptr) SendCombo(combo, decl::kavune::kComboEdited);
    Deliver(form, kEventFieldChanged, control.definition.id);
}

// Opening the combo runs its procedure's selection dialog, which takes the queued document; a
// document chosen there is the control's new value, as an edit would be.
void WindowSystem::Choose(Form& form, Control& control, int32_t document) {
    const std::shared_ptr<UserCombo> combo = control.combo;
    if (combo == nullptr) {
        ScriptFails("control " + control.definition.name + " is not a combo box");
        return;
    }
    selectionChoices_.assign(1, document);
    const int chosen = SendCombo(combo, decl::kavune::kComboSelect);
    if (!selectionChoices_.empty()) {
        selectionChoices_.clear();
        ScriptFails("combo " + control.definition.name + " opened no selection");
        return;
    }
    if (chosen != 0) Deliver(form, kEventFieldChanged, control.definition.id);
}

int32_t WindowSystem::TakeSelectionChoice() {
    if (selectionChoices_.empty()) return 0;
    const int32_t document = selectionChoices_.front();
    selectionChoices_.pop_front();
    return document;
}

void WindowSystem::Expect(Form& form, const UiAction& action) {
    bool enabled = false, visible = false, checked = false;
    auto item = std::find_if(form.menu.begin(), form.menu.end(),
                             [&](const MenuItemDefinition& definition) { return definition.name == action.target; });
    if (Control* control = FindByName(form, action.target)) {
        enabled = control->enabled;
        visible = control->visible;
        checked = control->checked;
    } else if (item != form.menu.end()) {
        const uint32_t flags = form.menuFlags[item->command];
        enabled = (flags & kMenuDisabled) == 0;
        visible = (flags & kMenuHidden) == 0;
        checked = (flags & kMenuChecked) != 0;
    } else {
        ScriptFails("form " + form.name + " has no control " + action.target);
        return;
    }
    const std::map<std::string, bool> states = {{"enabled", enabled}, {"disabled", !enabled}, {"shown", visible},
                                                {"hidden", !visible}, {"checked", checked},   {"unchecked", !checked}};
    auto it = states.find(action.text);
    if (it == states.end()) {
        ScriptFails("not a control state: " + action.text);
    } else if (!it->second) {
        ScriptFails("control " + action.target + " is not " + action.text);
    }
}

// The row becomes the grid's current one and the form hears that it is drawn (60480).
void WindowSystem::ExpectStyle(Form& form, const UiAction& action) {
    Control* grid = FindByName(form, action.target);
    if (grid == nullptr || grid->definition.kind != "grid") {
        ScriptFails("form " + form.name + " has no grid " + action.target);
        return;
    }
    grid->row = action.code;
    PickRow(*grid);
    drawnGrid_ = grid->definition.id;
    drawnStyles_.clear();
    Deliver(form, kEventRowStyle, 0);
    drawnGrid_ = 0;
    std::string styles;
    for (int style : drawnStyles_) styles += (styles.empty() ? "" : ",") + std::to_string(style);
    if (styles.empty()) styles = "none";
    if (styles != action.text)
        ScriptFails("row " + std::to_string(action.code) + " of " + action.target + " is drawn with " + styles +
                    ", not " + action.text);
}

void WindowSystem::ExpectText(Form& form, const UiAction& action) {
    Control* control = FindByName(form, action.target);
    if (control == nullptr || control->field == nullptr) {
        ScriptFails("form " + form.name + " has no field control " + action.target);
        return;
    }
    const std::string value = ShownValue(control->field);
    if (value != action.text)
        ScriptFails("control " + action.target + " shows \"" + value + "\", not \"" + action.text + "\"");
}

void WindowSystem::ExpectBox(const UiAction& action) {
    const auto& entries = host_.transcript().Entries();
    const bool found = std::any_of(entries.begin() + static_cast<std::ptrdiff_t>(std::min(boxMark_, entries.size())),
                                   entries.end(), [&](const Transcript::Entry& entry) {
                                       return entry.kind == Transcript::Kind::Box &&
                                              (entry.title.find(action.target) != std::string::npos ||
                                               entry.text.find(action.target) != std::string::npos);
                                   });
    if (!found) ScriptFails("no box with \"" + action.target + "\"");
}

GridColumn* WindowSystem::FindColumn(Form& form, uint32_t id, Control** grid) {
    for (auto& control : form.controls)
        for (auto& column : control->columns)
            if (column->Number() == id && control->definition.kind == "grid") {
                if (grid != nullptr) *grid = control.get();
                return column.get();
            }
    return nullptr;
}

// A form's control by its name, or a grid's column by its id; the focus goes there.
void WindowSystem::Focus(Form& form, const UiAction& action) {
    if (Control* control = FindByName(form, action.target)) {
        form.focus = control->definition.id;
        return;
    }
    const std::optional<uint32_t> id = ControlId(action.target);
    Control* grid = nullptr;
    if (!id || FindColumn(form, *id, &grid) == nullptr) {
        ScriptFails("form " + form.name + " has no control " + action.target);
        return;
    }
    form.focus = *id;
    form.grid = grid->definition.id;
}

void WindowSystem::MoveToLine(Form& form, const UiAction& action) {
    if (form.outline == nullptr) {
        ScriptFails("form " + form.name + " has no outline");
        return;
    }
    if (!form.outline->MoveTo(LinePositions(action.text))) {
        ScriptFails("the outline of form " + form.name + " has no line " + action.text);
        return;
    }
    form.grid = form.outlineGrid;
    // The grid's row moved, then the row is drawn.
    if (form.rowEvents) Deliver(form, kEventCurrentRowChanged, form.outlineGrid);
    Deliver(form, kEventRowStyle, form.outlineGrid);
}

void WindowSystem::ExpectCell(Form& form, const UiAction& action) {
    const std::optional<uint32_t> id = ControlId(action.target);
    GridColumn* column = id ? FindColumn(form, *id) : nullptr;
    if (column == nullptr) {
        ScriptFails("form " + form.name + " has no column " + action.target);
        return;
    }
    const bool total = action.code != 0;
    const std::string where = total ? " on the total line" : "";
    MeroFD* field = total ? column->TotalFD() : column->FD();
    if (field == nullptr) {
        ScriptFails("column " + action.target + " shows no field" + where);
        return;
    }
    const std::string value = ShownValue(field);
    if (value != action.text)
        ScriptFails("column " + action.target + " shows \"" + value + "\"" + where + ", not \"" + action.text + "\"");
}

}  // namespace velta::host
