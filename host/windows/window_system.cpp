/*
 * Plays a script of user actions against the forms that modules open. Run builds a form from its
 * resource, puts it on the stack forms_ and feeds it script steps until something ends it; Play
 * turns a step into changes of the controls and fields and into events, which Deliver takes to the
 * form's callback and then to the active page's handler. Those handlers call back into the same
 * object, mostly against the top of the stack, and may run further forms from the same script.
 * Script mistakes and unmet expectations are noted and remembered, and play goes on.
 */
#include "window_system.h"

#include <strings.h>
#include <algorithm>
#include <cstdio>
#include <set>

#include "core/host.h"
#include "core/module_call.h"
#include "platform/platform.h"
#include "storage/statement.h"
#include "tables/base_service.h"
#include "values/field_text.h"
#include "values/text.h"
#include "velta/abi/procs/kavune.h"

namespace velta::host {

// The state of one running form. It lives on the heap, owned by forms_, so the reference that Run
// and Deliver hold stays good when a handler runs another form and the stack grows.
struct WindowSystem::Form {
    std::string name;
    MeroBFrame* frame;
    CFormCallback callback;
    // The form's own object is put in first and stays at the front, where FrameHwnd expects it.
    // objects_ holds plain pointers to these controls, so they go through DestroyControls before
    // the form is dropped.
    std::vector<std::unique_ptr<Control>> controls;
    std::vector<MenuItemDefinition> menu;
    // Bits by menu command. A command without an entry counts as 0, which means shown, enabled and
    // unchecked.
    std::map<int, uint32_t> menuFlags;
    uint32_t focus = 0;
    // The page whose handler gets the events that the form's callback answers with 0; 0 while the
    // form has no page.
    uint32_t activePage = 0;
    std::map<uint32_t, decl::kavune::PageProc> pageHandlers;
    uint32_t grid = 0;                     // the grid the script or the module acted on last
    std::vector<MeroBFrame*> boundFrames;  // frames whose forms run as pages of this one
    // A page without a handler is not entered here, so a handler set later still gets its opening
    // the next time the page is shown.
    std::set<uint32_t> openedPages;        // pages whose handler had its opening
    bool opening = false;                  // the form's own opening is being delivered
    // Stays as the last CanClose left it, and is looked at when the script closes the form, not
    // when a module calls EndForm.
    bool closeBlocked = false;             // the module answered 0 to the close
    bool ended = false;
    int endCode = kEventCancel;
};

namespace {

// The prefix, eight digits and the ending zero take 11 characters at most, so the buffer of 16
// holds any identifier: 31 gives "0x1f".
std::string Hex(uint32_t id) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", id);
    return text;
}

using decl::kavune::kMenuChecked;
using decl::kavune::kMenuDisabled;
using decl::kavune::kMenuHidden;

// The kind is tested before the cast because a dictionary name may stand for a table as well as
// for a field; the wrong kind gives null, just as a missing name does.
MeroFD* AsField(FdHead* fd) { return fd != nullptr && fd->kind == kFdData ? static_cast<MeroFD*>(fd) : nullptr; }

TableDescr* AsTable(FdHead* fd) {
    return fd != nullptr && fd->kind == kFdTable ? static_cast<TableDescr*>(fd) : nullptr;
}

const char* FormName(MeroBFrame* frame) { return frame && frame->formName ? frame->formName : "?"; }

}  // namespace

WindowSystem::WindowSystem(Host& host, AnswerQueue queueAnswer) : host_(host), queueAnswer_(std::move(queueAnswer)) {}

WindowSystem::~WindowSystem() = default;

HRESULT WindowSystem::QueryInterface(const Guid& iid, void** out) {
    if (iid == IID_IMeroWindow || iid == IID_IMeroUnknown) return Hand(static_cast<IMeroWindow*>(this), out);
    // The caller's pointer is cleared on refusal, so that it does not keep an old value which
    // looks like an interface.
    if (out != nullptr) *out = nullptr;
    return E_NOINTERFACE;
}

void WindowSystem::Log(const std::string& operation, const std::string& arguments) {
    host_.transcript().Call("window." + operation + "(" + arguments + ")");
}

// Failing does not stop the form: the flag stays set, the reason goes to the transcript and the
// next step is played. The false result lets a caller report and refuse in one statement.
bool WindowSystem::ScriptFails(const std::string& why) {
    scriptFailed_ = true;
    host_.transcript().Note("UI script: " + why);
    return false;
}

// RunForm and RunFormEx differ here just in the name that goes to the call log.
int WindowSystem::RunForm(MeroBFrame* frame, const CFormCallback* callback, IMeroModule* module) {
    return Run("RunForm", frame, callback, module);
}

int WindowSystem::RunFormEx(MeroBFrame* frame, const CFormCallback* callback, IMeroModule* module) {
    return Run("RunFormEx", frame, callback, module);
}

// Blocks until the form has ended and returns its end code. A handler may call it again from
// inside an event: the inner form then sits on top of the stack, takes the next script steps and
// is popped before the outer one goes on. A missing frame, form name or resource gives
// kEventCancel without a form being opened or an event sent.
int WindowSystem::Run(const char* operation, MeroBFrame* frame, const CFormCallback* callback, IMeroModule* module) {
    Log(operation, std::string("\"") + FormName(frame) + "\", " + (module ? module->GetName() : "null"));
    if (frame == nullptr || frame->formName == nullptr) return kEventCancel;
    FormResource resource;
    try {
        resource = ReadFormResource(FormResourcePath(host_.config().resourceDir / "forms", frame->formName));
    } catch (const std::exception& e) {
        host_.transcript().Note(e.what());
        return kEventCancel;
    }
    // The callback is copied into the form, with an empty handler in its place when the caller
    // gave none, so the caller's structure is not needed after this point.
    auto owned = std::make_unique<Form>(
        Form{frame->formName, frame, callback ? *callback : CFormCallback(FormHandler{}), {}, resource.menu});
    Form& form = *owned;
    // The form itself is an object too: control 0.
    ControlDefinition self;
    self.name = form.name;
    self.kind = kFormObjectKind;
    // The form's object goes in before the resource's controls. Besides putting it at the front,
    // this makes a resource control with the form's own name count as already present, and it is
    // skipped.
    AddControl(form, std::make_unique<Control>(self, host_.transcript()));
    AddResourceControls(form, resource);
    // The form must be on the stack before the first event, because handlers look up controls
    // through the top form while they answer the opening.
    forms_.push_back(std::move(owned));
    host_.transcript().Note("form " + form.name + " opened");
    // While this flag is set SelectPage just records the page. Deliver looks for the page's
    // handler after the callback returns, so the opening reaches the page chosen during it.
    form.opening = true;
    Deliver(form, kEventOpened, 0);
    form.opening = false;
    Deliver(form, kEventMenuStates, 0);
    // A handler may have called EndForm during the opening; then no step is played, but the
    // closing event below is still sent.
    while (!form.ended) {
        // Without this way out the loop would not end once the script has no more steps, since a
        // form that nobody ended has nothing else to wait for.
        if (script_.Empty()) {
            ScriptFails("ran out in form " + form.name);
            form.ended = true;
            form.endCode = kEventCancel;
            break;
        }
        Play(form, script_.Next());
    }
    Deliver(form, kEventClosing, 0);
    // The code is read after the closing event, so a handler that calls EndForm while closing
    // still decides the result.
    const int code = form.endCode;
    host_.transcript().Note("form " + form.name + " closed with " + std::to_string(code));
    // Objects and weak references are taken out of the tables while the controls still exist;
    // popping the form first would leave pointers to destroyed controls in objects_.
    DestroyControls(form);
    forms_.pop_back();
    return code;
}

// The resource's controls that the form has not got yet.
void WindowSystem::AddResourceControls(Form& form, const FormResource& resource) {
    // Names decide what is new. Controls from the form's own resource win over those of the same
    // name in a frame bound later as a page. A field or table name that the dictionaries do not
    // know leaves a null binding and a note, and the control is added all the same.
    for (const ControlDefinition& definition : resource.controls) {
        if (FindByName(form, definition.name) != nullptr) continue;
        auto control = std::make_unique<Control>(definition, host_.transcript());
        if (!definition.field.empty()) {
            control->field = AsField(host_.platform().dictionaries().Find(definition.field.c_str()));
            if (control->field == nullptr)
                host_.transcript().Note("form " + form.name + ": no field " + definition.field);
        }
        if (!definition.table.empty()) {
            control->table = AsTable(host_.platform().dictionaries().Find(definition.table.c_str()));
            if (control->table == nullptr)
                host_.transcript().Note("form " + form.name + ": no table " + definition.table);
        }
        // The first page met becomes the active one. The test for 0 keeps it so when a later
        // BindFramePage brings in more pages.
        if (definition.kind == "page" && form.activePage == 0) form.activePage = definition.id;
        AddControl(form, std::move(control));
    }
}

// Gives the control and its columns their keys in objects_, by which modules reach them. Moving
// the owning pointer into the form does not move the control, so the address stored beforehand
// remains valid.
void WindowSystem::AddControl(Form& form, std::unique_ptr<Control> control) {
    objects_[nextKey_++] = control.get();
    for (const std::string& name : control->definition.columns) {
        MeroFD* field = AsField(host_.platform().dictionaries().Find(name.c_str()));
        if (field == nullptr) host_.transcript().Note("form " + form.name + ": no field " + name);
        // Columns count from 1: the size is taken before the new column is pushed, so the first
        // gets 1 and the third gets 3.
        const auto number = static_cast<uint32_t>(control->columns.size() + 1);
        control->columns.push_back(std::make_unique<GridColumn>(*control, number, field, host_.transcript()));
        objects_[nextKey_++] = control->columns.back().get();
    }
    form.controls.push_back(std::move(control));
}

// Offers an event to the form's callback first; the active page's handler hears it when the
// callback answers 0. The result is the callback's answer if it is not 0, otherwise the page's, or
// 0 without a page handler. Handlers may change pages, end the form or deliver further events
// before this returns.
int WindowSystem::Deliver(Form& form, int event, intptr_t argument) {
    host_.transcript().Detail("form " + form.name + ": event " + std::to_string(event));
    ModuleCall call(host_);
    int answer = 0;
    switch (form.callback.kind) {
        case kCallbackFunction:
            answer = reinterpret_cast<FormHandler>(form.callback.target)(event, argument);
            break;
        case kCallbackFrame:
            answer = static_cast<MeroBFrame*>(form.callback.target)->OnEvent(event, argument);
            break;
        default:
            // A form without a handler closes on its own buttons.
            if (event == kEventOk || event == kEventEsc || event == kEventCancel) {
                form.ended = true;
                form.endCode = event == kEventOk ? kEventOk : kEventCancel;
            }
            return 0;
    }
    // The page is looked up after the callback has run, because the callback may have set a
    // handler or selected another page.
    const auto page = form.pageHandlers.find(form.activePage);
    if (answer != 0 || page == form.pageHandlers.end()) return answer;
    // Marking the page here keeps OpenPage from sending a second opening when the page is shown
    // again. If the callback answered the opening itself, the page stays unmarked and hears of it
    // on a later show.
    if (event == kEventOpened) form.openedPages.insert(form.activePage);
    return page->second(event, argument);
}

// Carries out one script step. Answers, expectations, breaks and keys are dealt with first, since
// they need no control and do not move the mark for boxes; the rest act on the menu, the form or a
// named control.
void WindowSystem::Play(Form& form, const UiAction& action) {
    using Kind = UiAction::Kind;
    host_.transcript().Ui(UiActionText(action));
    if (action.kind == Kind::Answer) return queueAnswer_(action.code);
    if (action.kind == Kind::ExpectBox) return ExpectBox(action);
    if (action.kind == Kind::Expect) return Expect(form, action);
    if (action.kind == Kind::ExpectText) return ExpectText(form, action);
    if (action.kind == Kind::ExpectStyle) return ExpectStyle(form, action);
    if (action.kind == Kind::Break) {
        userBreak_ = true;
        return;
    }
    if (action.kind == Kind::Key) {
        lastKey_ = action.code;
        return;
    }
    // Remembers where the transcript stood before the action. ExpectBox searches from here, so
    // several expectations in a row look at the boxes of the same action.
    boxMark_ = host_.transcript().Entries().size();
    if (action.kind == Kind::Press) {
        auto item = std::find_if(form.menu.begin(), form.menu.end(), [&](const MenuItemDefinition& definition) {
            return definition.command == action.code;
        });
        // Looking up a command without flags adds an entry of 0, which passes the test. A code
        // that is no menu command is delivered too, as buttons are pressed by their codes in the
        // same way.
        if (item != form.menu.end() && (form.menuFlags[item->command] & (kMenuHidden | kMenuDisabled)) != 0) {
            ScriptFails("menu command " + item->name + " cannot be used");
            return;
        }
        Deliver(form, action.code, 0);
        return;
    }
    if (action.kind == Kind::Close) {
        // The refusal stands until a module calls CanClose with a result other than 0; the step is
        // used up either way.
        if (form.closeBlocked) {
            host_.transcript().Note("form " + form.name + " refused to close");
            return;
        }
        form.ended = true;
        form.endCode = kEventCancel;
        return;
    }
    Control* control = FindByName(form, action.target);
    if (control == nullptr) {
        ScriptFails("form " + form.name + " has no control " + action.target);
        return;
    }
    // Tested before the focus moves, so a step that cannot be played leaves the focus and the
    // current grid as they were.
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
            // The local copy holds the combo while both messages are sent, even if the procedure
            // removes the combo from the control during the first.
            if (const std::shared_ptr<UserCombo> combo = control->combo) {
                SendCombo(combo, decl::kavune::kComboEdited);
                SendCombo(combo, decl::kavune::kComboShow);
            }
            // Sent even when the text did not fit the field: the failure is already recorded, and
            // the form still hears that its control was edited.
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
            // The data set is moved before the event, so the handler finds the picked row current.
            // The row itself is the argument: picking row 3 delivers 3.
            control->row = action.code;
            PickRow(*control);
            Deliver(form, static_cast<int>(control->definition.id), action.code);
            break;
        case Kind::Edit:
            EditCell(form, *control, action);
            break;
        case Kind::KeyIn:
            Deliver(form, action.code, control->definition.id);
            break;
        // Unlike Select, this neither stores the row nor moves the data set. Marking row 3
        // delivers -3.
        case Kind::Mark:
            // The grid's list marks the row; the negative row tells it from a pick.
            Deliver(form, static_cast<int>(control->definition.id), -action.code);
            break;
        default:  // a page of a bookmark control
            ShowPage(form, control->definition.id);
            break;
    }
}

// The page becomes active first, so that a handler asking for ActivePage during the opening gets
// the new page. The page's command follows its opening and goes through the form's callback as
// usual.
void WindowSystem::ShowPage(Form& form, uint32_t page) {
    form.activePage = page;
    OpenPage(form, page);
    Deliver(form, static_cast<int>(page), 0);
}

// A page's own handler hears of its opening, with the page, when the page is first shown.
void WindowSystem::OpenPage(Form& form, uint32_t page) {
    const auto handler = form.pageHandlers.find(page);
    // The handler is checked before the page is inserted. The insertion both tests and marks: it
    // fails for a page that had its opening, and the mark is set before the call, so a handler
    // that shows the page again does not get a second opening.
    if (handler == form.pageHandlers.end() || !form.openedPages.insert(page).second) return;
    ModuleCall call(host_);
    handler->second(kEventOpened, page);
}

// The picked row (from 1) of a grid is its data set's current row, as a grid's cursor is.
void WindowSystem::PickRow(const Control& grid) {
    // Top is followed by one Next for each row up to the picked one: row 3 takes three calls, and
    // row 0 leaves the data set where Top put it. The walk ends early when Next answers 0, so a
    // row past the end raises no script failure here.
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
    grid.row = action.code;
    PickRow(grid);
    // Columns count from 1 here as well: with columns A, B and C, editing B finds index 1 and
    // stores 2. It is set before the request so that a handler calling ControlFD for a grid
    // without a bound field gets the cell's field. A refused edit leaves both the row and the
    // column set.
    grid.editedColumn = static_cast<int>(named - names.begin()) + 1;
    if (Deliver(form, kEventEditRequest, grid.definition.id) != 0) {
        host_.transcript().Note("form " + form.name + ": edit of " + action.column + " refused");
        return;
    }
    // Looked up after the request, because the handler may have bound another table to the grid
    // with BindGrid.
    MeroFD* field = CellField(grid, grid.editedColumn);
    if (field == nullptr) {
        ScriptFails("grid " + grid.definition.name + " shows no field " + action.column);
        return;
    }
    SetField(field, action.text, action.column);
    Deliver(form, kEventFieldChanged, grid.definition.id);
}

// Prefers the field of that name in the grid's own table, so that the value lands in the data set
// the grid shows. The table's field list ends with a null pointer and names match without regard
// to case. Otherwise the column's field from the dictionaries is given, which may be null; a
// number outside the columns gives null.
MeroFD* WindowSystem::CellField(const Control& grid, int column) {
    if (column < 1 || column > static_cast<int>(grid.columns.size())) return nullptr;
    const std::string& name = grid.definition.columns[static_cast<size_t>(column - 1)];
    if (grid.table != nullptr && grid.table->fields != nullptr)
        for (MeroFD* const* field = grid.table->fields; *field != nullptr; ++field)
            if ((*field)->name != nullptr && strcasecmp((*field)->name, name.c_str()) == 0) return *field;
    return grid.columns[static_cast<size_t>(column - 1)]->FD();
}

// A control's state, or a menu item's.
void WindowSystem::SetField(MeroFD* field, const std::string& text, const std::string& control) {
    // A control without a bound field is no error: its text has been stored by the caller and
    // there is nothing more to write.
    if (field == nullptr) return;
    IMeroFormat* format = nullptr;
    host_.platform().Hand(IID_IMeroFormat, reinterpret_cast<void**>(&format));
    // Without a format object the status is -1, so a missing service is reported as a failure just
    // like a text the field does not take.
    const int status = format ? format->SetText(field, text.c_str()) : -1;
    if (format != nullptr) format->Release();
    if (status != 0) ScriptFails("\"" + text + "\" does not fit " + control);
}

// Opening a user combo asks its procedure for the items anew, and a name-list combo offers its
// entries; the item is then looked up by its text, shown in the control and told to the procedure as
// an edit.
void WindowSystem::Pick(Form& form, Control& control, const std::string& item) {
    const std::shared_ptr<UserCombo> combo = control.combo;
    // The first entry tells the kind of the list, since AddNameListItems gives its entries a
    // number and AddComboItem does not.
    const bool nameList = !control.items.empty() && control.items.front().number.has_value();
    if (combo == nullptr && !nameList) {
        ScriptFails("control " + control.definition.name + " is not a combo box");
        return;
    }
    if (combo != nullptr) {
        // Emptied first because the procedure adds to the list while it handles the message;
        // otherwise items from the last opening would be found again.
        control.items.clear();
        SendCombo(combo, decl::kavune::kComboSelect);
    }
    auto it = std::find_if(control.items.begin(), control.items.end(),
                           [&](const Control::Item& candidate) { return candidate.text == item; });
    if (it == control.items.end()) {
        ScriptFails("combo " + control.definition.name + " has no item " + item);
        return;
    }
    // A position from 0 in the list, set before the procedure hears of the edit.
    pickedItem_ = static_cast<int>(it - control.items.begin());
    control.text = item;
    SetField(control.field, item, control.definition.name);
    // A name-list entry stores its number and not its text: picking "Open" with number 3 shows
    // "Open" in the control and writes "3" to the value field. An item without a number writes its
    // text. A null value field is passed over.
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
    // Exactly one document is queued for the message. TakeSelectionChoice removes it, so a queue
    // that is still full afterwards shows that no selection was opened; it is then cleared to keep
    // the document from a later dialog.
    selectionChoices_.assign(1, document);
    const int chosen = SendCombo(combo, decl::kavune::kComboSelect);
    if (!selectionChoices_.empty()) {
        selectionChoices_.clear();
        ScriptFails("combo " + control.definition.name + " opened no selection");
        return;
    }
    // An answer of 0 means that nothing was chosen, and the form is not told of a change.
    if (chosen != 0) Deliver(form, kEventFieldChanged, control.definition.id);
}

// Hands over the queued document and removes it, which is how Choose learns that a selection took
// place. Without one waiting the answer is 0.
int32_t WindowSystem::TakeSelectionChoice() {
    if (selectionChoices_.empty()) return 0;
    const int32_t document = selectionChoices_.front();
    selectionChoices_.pop_front();
    return document;
}

// The procedure gets the combo's own copy of the block, kept alive while it runs even when the
// procedure attaches the combo anew.
int WindowSystem::SendCombo(const std::shared_ptr<UserCombo>& combo, int message) {
    ModuleCall call(host_);
    // An empty block is passed as null, the same as a combo registered without one.
    void* block = combo->block.empty() ? nullptr : combo->block.data();
    return combo->proc(message, combo->codeControl, combo->nameControl, block);
}

// Attaches one shared record to the code and the name control of the current form, replacing what
// they had. One of the two is enough. The block's bytes are copied, so the caller may drop its own
// after the call; a size of 0 goes with a null block, while a negative size or a null block with a
// size is refused.
bool WindowSystem::RegisterCombo(uint32_t codeControl, uint32_t nameControl, decl::kavune::ComboProc proc,
                                 const void* block, int size) {
    // 0 stands for "no such control" and must not be looked up, because control 0 is the form's
    // own object and would be found.
    Control* code = codeControl != 0 ? Find(nullptr, codeControl) : nullptr;
    Control* name = nameControl != 0 ? Find(nullptr, nameControl) : nullptr;
    std::string refused;
    if (proc == nullptr)
        refused = "no item procedure";
    else if (size < 0 || (size > 0 && block == nullptr))
        refused = "no block of " + std::to_string(size) + " bytes";
    else if (code == nullptr && name == nullptr)
        refused = "no control " + Hex(codeControl) + " or " + Hex(nameControl);
    if (!refused.empty()) {
        host_.transcript().Note("combo refused: " + refused);
        return false;
    }
    const auto* bytes = static_cast<const unsigned char*>(block);
    auto combo = std::make_shared<UserCombo>(
        UserCombo{proc, codeControl, nameControl, std::vector<unsigned char>(bytes, bytes + size)});
    for (Control* control : {code, name})
        if (control != nullptr) control->combo = combo;
    return true;
}

// Either control of the pair may be named: the shared record gives both identifiers, and both lose
// the combo and their items. False means that the control is absent or has no combo.
bool WindowSystem::RemoveCombo(uint32_t control) {
    Control* found = Find(nullptr, control);
    if (found == nullptr || found->combo == nullptr) return false;
    const std::shared_ptr<UserCombo> combo = found->combo;
    for (uint32_t id : {combo->codeControl, combo->nameControl})
        if (Control* member = id != 0 ? Find(nullptr, id) : nullptr) {
            member->combo.reset();
            member->items.clear();
        }
    return true;
}

void WindowSystem::ShowComboItems(uint32_t control) {
    if (forms_.empty()) return;
    std::vector<std::shared_ptr<UserCombo>> shown;
    for (auto& candidate : forms_.back()->controls) {
        // 0 takes in the controls of the whole current form.
        if (control != 0 && candidate->definition.id != control) continue;
        ShowNameListEntry(*candidate);
        const std::shared_ptr<UserCombo>& combo = candidate->combo;
        // The code and the name control share one record, so without this test a pair would be
        // told twice. The messages wait until the loop is over, since a procedure that binds a
        // frame adds to the controls being walked.
        if (combo != nullptr && std::find(shown.begin(), shown.end(), combo) == shown.end()) shown.push_back(combo);
    }
    for (const auto& combo : shown) SendCombo(combo, decl::kavune::kComboShow);
}

// A name-list combo shows the entry whose number its value field holds.
void WindowSystem::ShowNameListEntry(Control& control) {
    for (const Control::Item& item : control.items) {
        if (!item.number.has_value() || item.valueField == nullptr) continue;
        const std::string value = values::FieldText(item.valueField);
        // The text after the first "=" is compared, so "KIND=3" matches the entry numbered 3.
        // Without a "=" the search gives npos, which plus 1 wraps to 0, and the whole text is
        // compared.
        if (value.substr(value.find('=') + 1) != std::to_string(*item.number)) continue;
        control.text = item.text;
        SetField(control.field, item.text, control.definition.name);
        return;
    }
}

bool WindowSystem::AddComboIds(uint32_t control, storage::Statement& rows) {
    // The first column of each row becomes an item's text. It stops at the first item refused,
    // leaving those already added in place.
    while (rows.Step())
        if (!AddComboItem(control, std::to_string(rows.ColumnInt(0)).c_str(), nullptr)) return false;
    return true;
}

bool WindowSystem::AddComboItem(uint32_t control, const char* item, MeroFD* valueField) {
    Control* found = Find(nullptr, control);
    // A null text is refused here because a string cannot be built from it.
    if (found == nullptr || item == nullptr) return false;
    found->items.push_back({item, valueField});
    return true;
}

bool WindowSystem::AddNameListItems(uint32_t control, uint32_t list, MeroFD* valueField) {
    Control* found = Find(nullptr, control);
    if (found == nullptr || !nameLists_) return false;
    // The old entries are replaced, not added to. If the list turns out empty, the control has no
    // numbered entry and Pick treats it as no name list.
    found->items.clear();
    for (auto& [number, text] : nameLists_(list)) found->items.push_back({std::move(text), valueField, number});
    return true;
}

bool WindowSystem::ShowControlText(uint32_t control, const std::string& text) {
    Control* found = Find(nullptr, control);
    if (found == nullptr) return false;
    found->text = text;
    return true;
}

// Compares one state of a control, or of a menu item when no control has the name. For menu items
// the states come from the flags, where disabled and hidden are the set bits: flags of 0 satisfy
// "enabled", "shown" and "unchecked".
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
    // Opens the recording: RecordStyle keeps styles for this grid while the event is delivered,
    // and the 0 afterwards ends it. The list is emptied first so that styles of a row checked
    // earlier do not count.
    drawnGrid_ = grid->definition.id;
    drawnStyles_.clear();
    Deliver(form, kEventRowStyle, 0);
    drawnGrid_ = 0;
    std::string styles;
    // Styles are joined in the order they were set: 2 and then 5 give "2,5", which differs from
    // "5,2". A row without a style is expected as "none".
    for (int style : drawnStyles_) styles += (styles.empty() ? "" : ",") + std::to_string(style);
    if (styles.empty()) styles = "none";
    if (styles != action.text)
        ScriptFails("row " + std::to_string(action.code) + " of " + action.target + " is drawn with " + styles +
                    ", not " + action.text);
}

void WindowSystem::RecordStyle(uint32_t grid, int style) {
    if (grid == drawnGrid_) drawnStyles_.push_back(style);
}

void WindowSystem::ExpectText(Form& form, const UiAction& action) {
    Control* control = FindByName(form, action.target);
    if (control == nullptr || control->field == nullptr) {
        ScriptFails("form " + form.name + " has no field control " + action.target);
        return;
    }
    const std::string shown = values::FieldText(control->field);
    // The value follows the first "="; a text without one is taken whole, as in ShowNameListEntry.
    // The field is checked, not the text the control keeps.
    const std::string value = shown.substr(shown.find('=') + 1);
    if (value != action.text)
        ScriptFails("control " + action.target + " shows \"" + value + "\", not \"" + action.text + "\"");
}

void WindowSystem::ExpectBox(const UiAction& action) {
    const auto& entries = host_.transcript().Entries();
    // The smaller of mark and size keeps the start within the entries should the transcript be
    // shorter than the mark.
    const bool found = std::any_of(entries.begin() + static_cast<std::ptrdiff_t>(std::min(boxMark_, entries.size())),
                                   entries.end(), [&](const Transcript::Entry& entry) {
                                       return entry.kind == Transcript::Kind::Box &&
                                              (entry.title.find(action.target) != std::string::npos ||
                                               entry.text.find(action.target) != std::string::npos);
                                   });
    if (!found) ScriptFails("no box with \"" + action.target + "\"");
}

// Null means the form on top. Otherwise the search runs from the top down, so a frame open twice
// gives its inner form, and a frame bound as a page gives the form it was bound to.
WindowSystem::Form* WindowSystem::FormOf(MeroBFrame* frame) {
    if (forms_.empty()) return nullptr;
    if (frame == nullptr) return forms_.back().get();
    for (auto it = forms_.rbegin(); it != forms_.rend(); ++it) {
        const std::vector<MeroBFrame*>& bound = (*it)->boundFrames;
        if ((*it)->frame == frame || std::find(bound.begin(), bound.end(), frame) != bound.end()) return it->get();
    }
    return nullptr;
}

// Searches one form, the one that FormOf gives for the frame, and not those beneath it. Identifier
// 0 finds the form's own object.
Control* WindowSystem::Find(MeroBFrame* frame, uint32_t id) {
    Form* form = FormOf(frame);
    if (form == nullptr) return nullptr;
    for (auto& control : form->controls)
        if (control->definition.id == id) return control.get();
    return nullptr;
}

Control* WindowSystem::FindByName(Form& form, const std::string& name) {
    for (auto& control : form.controls)
        if (control->definition.name == name) return control.get();
    return nullptr;
}

// The window system's references to the controls and their columns die with them; weak references
// turn null.
void WindowSystem::DestroyControls(Form& form) {
    // Columns are gathered along with their controls, since they have keys of their own in
    // objects_ and die with the control that owns them.
    std::set<const WindowObject*> objects;
    for (const auto& control : form.controls) {
        objects.insert(control.get());
        for (const auto& column : control->columns) objects.insert(column.get());
    }
    for (auto it = objects_.begin(); it != objects_.end();) {
        if (!objects.contains(it->second)) {
            ++it;
            continue;
        }
        auto [first, last] = references_.equal_range(it->first);
        // The registered cells are written through their addresses, so whoever registered one must
        // keep it in place until it is unregistered or set to 0 here.
        for (auto ref = first; ref != last; ++ref) *ref->second = 0;
        references_.erase(first, last);
        it = objects_.erase(it);
    }
}

// Just marks the form on top as ended. Run notices when the current step returns, so the handler
// that called this finishes first and the closing event still follows.
void WindowSystem::EndForm(int code) {
    Log("EndForm", std::to_string(code));
    if (forms_.empty()) return;
    forms_.back()->ended = true;
    forms_.back()->endCode = code;
}

void WindowSystem::RefreshForm(MeroBFrame*) { Log("RefreshForm", ""); }
uint8_t WindowSystem::AcceptInput(MeroBFrame*) { return forms_.empty() ? 0 : 1; }
void WindowSystem::RefreshControl(MeroBFrame*, uint32_t control) { Log("RefreshControl", Hex(control)); }
void WindowSystem::RedrawControl(MeroBFrame*, uint32_t control) { Log("RedrawControl", Hex(control)); }
MeroBFrame* WindowSystem::CurrentFrame() { return forms_.empty() ? nullptr : forms_.back()->frame; }
uint32_t WindowSystem::FocusControl() { return forms_.empty() ? 0 : forms_.back()->focus; }

// The grid acted on last; before any, the form's first.
uint32_t WindowSystem::CurrentGrid(int) {
    if (forms_.empty()) return 0;
    // Set by the script's steps on a grid or an outline and by SetFocus on a grid. The fallback
    // below takes the first control of kind "grid" and passes over outlines.
    if (forms_.back()->grid != 0) return forms_.back()->grid;
    for (auto& control : forms_.back()->controls)
        if (control->definition.kind == "grid") return control->definition.id;
    return 0;
}

void WindowSystem::BindGrid(MeroBFrame* frame, uint32_t grid, TableDescr* table) {
    if (Control* control = Find(frame, grid)) control->table = table;
}

TableDescr* WindowSystem::ControlBase(MeroBFrame* frame, uint32_t control) {
    Control* found = Find(frame, control);
    return found ? found->table : nullptr;
}

// A grid without a bound field answers the field of the cell edited last.
MeroFD* WindowSystem::ControlFD(MeroBFrame* frame, uint32_t control) {
    Control* found = Find(frame, control);
    if (found == nullptr) return nullptr;
    // A bound field comes first, even on a grid. The edited column is 0 until the first edit, and
    // then the field is looked up anew, so it follows a table bound since.
    return found->field == nullptr && found->editedColumn != 0 ? CellField(*found, found->editedColumn) : found->field;
}

void WindowSystem::EnableControl(MeroBFrame* frame, uint32_t control, int flag, const char*, int) {
    Log("EnableControl", Hex(control) + ", " + std::to_string(flag));
    if (Control* found = Find(frame, control)) found->enabled = flag != 0;
}

void WindowSystem::SetCtlParam(int, int parameter, intptr_t value) {
    Log("SetCtlParam", std::to_string(parameter) + ", " + std::to_string(value));
}

int WindowSystem::IsChecked(MeroBFrame* frame, uint32_t control) {
    Control* found = Find(frame, control);
    return found && found->checked ? 1 : 0;
}

void WindowSystem::ShowControl(MeroBFrame* frame, uint32_t control, int flag, const char*, int) {
    Log("ShowControl", Hex(control) + ", " + std::to_string(flag));
    if (Control* found = Find(frame, control)) found->visible = flag != 0;
}

void WindowSystem::SetCaption(MeroBFrame*, const char* text) {
    Log("SetCaption", std::string("\"") + (text ? text : "") + "\"");
}

// Commands reach the current form as events.
void WindowSystem::SendCommand(int code) {
    Log("SendCommand", std::to_string(code));
    if (!forms_.empty()) Deliver(*forms_.back(), code, 0);
}

void WindowSystem::SendCommandEx(int code, int option) {
    Log("SendCommandEx", std::to_string(code) + ", " + std::to_string(option));
    if (!forms_.empty()) Deliver(*forms_.back(), code, option);
}

// Delivered before the call returns, as with SendCommand, so a handler that posts a command is
// entered again while it is still running.
void WindowSystem::PostCommand(int code) {
    Log("PostCommand", std::to_string(code));
    if (!forms_.empty()) Deliver(*forms_.back(), code, 0);
}

// Their meaning is the host's: the call log keeps what the modules asked.
int WindowSystem::Query70(int value) {
    Log("Query70", std::to_string(value));
    return 0;
}

uint8_t WindowSystem::Op336(MeroFD*, intptr_t value) {
    Log("Op336", Hex(static_cast<uint32_t>(value)));
    return 0;
}

// True for a control with a combo or with items of its own. A fresh form has focus 0, which finds
// the form's object and so gives false.
bool WindowSystem::FocusOffersItem() {
    if (forms_.empty()) return false;
    Control* focused = Find(forms_.back()->frame, forms_.back()->focus);
    return focused != nullptr && (focused->combo != nullptr || !focused->items.empty());
}

void WindowSystem::SetFocus(MeroBFrame* frame, uint32_t control, const char*, int) {
    Log("SetFocus", Hex(control));
    Form* form = FormOf(frame);
    Control* found = Find(frame, control);
    // An identifier that the form does not have leaves the focus where it was.
    if (form == nullptr || found == nullptr) return;
    form->focus = control;
    if (found->definition.kind == "grid") form->grid = control;
}

void WindowSystem::BindControl(MeroBFrame* frame, uint32_t control, MeroFD* field) {
    if (Control* found = Find(frame, control)) found->field = field;
}

// Answers 0 when the interface was handed out and 1 otherwise. An unknown key and an object that
// does not offer the interface both set the caller's pointer to null.
int WindowSystem::ResolveObject(uintptr_t key, const Guid& iid, void** out) {
    if (out == nullptr) return 1;
    auto it = objects_.find(key);
    *out = it != objects_.end() ? it->second->Interface(iid) : nullptr;
    return *out != nullptr ? 0 : 1;
}

int WindowSystem::ResolveReference(uint32_t word1, uint32_t word2, Kavune::TObject** out) {
    Log("ResolveReference", std::to_string(word1) + ", " + std::to_string(word2));
    if (out == nullptr) return 1;
    auto it = objects_.find(Kavune::KeyOf(word1, word2));
    *out = it != objects_.end() ? it->second->Object() : nullptr;
    return *out != nullptr ? 0 : 1;
}

uintptr_t WindowSystem::ObjectKey(Kavune::TObject* object) {
    // The table is sorted by key, so finding a key from an object means walking it. 0 tells that
    // the object is not known.
    for (const auto& [key, known] : objects_)
        if (known->Object() == object) return key;
    return 0;
}

Kavune::TObject* WindowSystem::ControlObject(MeroBFrame* frame, uint32_t control) { return Find(frame, control); }

// A command to a combo goes to its item procedure as a message.
void WindowSystem::CtlCommand(int command, MeroBFrame* frame, uint32_t control) {
    Log("CtlCommand", std::to_string(command) + ", " + Hex(control));
    Control* found = Find(frame, control);
    if (found != nullptr && found->combo != nullptr) SendCombo(found->combo, command);
}

void WindowSystem::Op27(MeroBFrame*, uint32_t control) { Log("Op27", Hex(control)); }

// The frame's controls join the current form, which the frame addresses from now on; a frame that
// runs as a form of its own stays that form.
void WindowSystem::BindFramePage(uint32_t page, MeroBFrame* frame, IMeroModule*) {
    Log("BindFramePage", Hex(page) + ", \"" + FormName(frame) + "\"");
    Form* form = FormOf(nullptr);
    // A frame that is the current form itself is left out, as binding it would make the form a
    // page of its own.
    if (form == nullptr || frame == nullptr || frame->formName == nullptr || form->frame == frame) return;
    try {
        AddResourceControls(*form,
                            ReadFormResource(FormResourcePath(host_.config().resourceDir / "forms", frame->formName)));
    } catch (const std::exception& e) {
        host_.transcript().Note(e.what());
        return;
    }
    // Recorded once the resource has been read; from then on FormOf gives the current form for
    // this frame. If reading fails, the frame is not bound and its lookups find nothing here.
    form->boundFrames.push_back(frame);
}

Kavune::TObject* WindowSystem::GridControl(MeroBFrame* frame, uint32_t grid) {
    Log("GridControl", Hex(grid));
    return Find(frame, grid);
}

int WindowSystem::CanClose(MeroBFrame* frame, int result) {
    Log("CanClose", std::to_string(result));
    Form* form = FormOf(frame);
    if (form == nullptr) return 0;
    // A result of 0 blocks the script's Close step and any other result allows it again. The
    // return value tells that the form was found, not whether it may close.
    form->closeBlocked = result == 0;
    return 1;
}

// The key of the form's own object (control 0), which lives exactly as long as the form runs.
uintptr_t WindowSystem::FrameHwnd(MeroBFrame* frame) {
    Log("FrameHwnd", frame != nullptr ? std::string("\"") + FormName(frame) + "\"" : "null");
    Form* form = FormOf(frame);
    return form != nullptr ? ObjectKey(form->controls.front()->Object()) : 0;
}

int WindowSystem::SetCtlValue(MeroBFrame* frame, uint32_t control) {
    Log("SetCtlValue", Hex(control));
    return Find(frame, control) != nullptr ? 1 : 0;
}

uint8_t WindowSystem::ShowCtlError(MeroBFrame* frame, uint32_t control, const char* text) {
    Log("ShowCtlError", Hex(control) + ", \"" + (text ? text : "") + "\"");
    return Find(frame, control) != nullptr ? 1 : 0;
}

// The form that has the control gets the command as an event.
int WindowSystem::SendToControl(MeroBFrame* frame, uint32_t control, int command, intptr_t parameter) {
    Log("SendToControl", Hex(control) + ", " + std::to_string(command) + ", " + std::to_string(parameter));
    Form* form = FormOf(frame);
    // A control that is not found and a handler that answers 0 look the same to the caller.
    return form != nullptr && Find(frame, control) != nullptr ? Deliver(*form, command, parameter) : 0;
}

Kavune::TObject* WindowSystem::FindControlObject(uint32_t control, MeroBFrame* frame) {
    Log("FindControlObject", Hex(control));
    if (Control* found = Find(frame, control)) return found;
    // When the frame's own form lacks the control, the open forms are tried from the top down, so
    // the innermost one that has it wins.
    for (auto it = forms_.rbegin(); it != forms_.rend(); ++it)
        if (Control* found = Find((*it)->frame, control)) return found;
    return nullptr;
}

// The control the user or the module acted on last.
uint32_t WindowSystem::ActiveControl(MeroBFrame* frame) {
    Log("ActiveControl", frame != nullptr ? std::string("\"") + FormName(frame) + "\"" : "null");
    Form* form = FormOf(frame);
    return form != nullptr ? form->focus : 0;
}

// Several cells may be registered under one key. The cell is set to 0 when the object with that
// key is destroyed, so its owner must unregister it before the cell itself goes away.
void WindowSystem::Register(uintptr_t* keyCell, uintptr_t key) { references_.emplace(key, keyCell); }

void WindowSystem::Unregister(uintptr_t* keyCell) {
    // The caller gives the cell and not the key, so the entries are searched by address. One entry
    // is removed per call, so a cell registered twice needs two calls.
    for (auto it = references_.begin(); it != references_.end(); ++it)
        if (it->second == keyCell) {
            references_.erase(it);
            return;
        }
}

uint32_t WindowSystem::ActivePage(MeroBFrame* frame) {
    Form* form = FormOf(frame);
    return form ? form->activePage : 0;
}

bool WindowSystem::SelectPage(MeroBFrame* frame, uint32_t page) {
    Log("SelectPage", Hex(page));
    Form* form = FormOf(frame);
    Control* found = Find(frame, page);
    // The kind is checked because any control's identifier could be given, and making a button or
    // a grid the active page would send events to a page that does not exist. Selecting the page
    // that is already active succeeds without events.
    if (form == nullptr || found == nullptr || found->definition.kind != "page") return false;
    // While the form opens, its opening goes on to the page it chose.
    if (form->opening)
        form->activePage = page;
    else if (form->activePage != page)
        ShowPage(*form, page);
    return true;
}

bool WindowSystem::SetPageHandler(MeroBFrame* frame, uint32_t page, decl::kavune::PageProc handler) {
    Log("SetPageHandler", Hex(page));
    Form* form = FormOf(frame);
    Control* found = Find(frame, page);
    if (form == nullptr || found == nullptr || found->definition.kind != "page" || handler == nullptr) return false;
    // Replaces an earlier handler for the page. The opening is not sent from here: it comes with
    // the form's opening or when the page is next shown.
    form->pageHandlers[page] = handler;
    return true;
}

void WindowSystem::SetMenuFlags(int command, uint32_t bits, bool set) {
    if (forms_.empty()) return;
    uint32_t& flags = forms_.back()->menuFlags[command];
    // Bits not named keep their value: with hidden and checked set, clearing hidden leaves
    // checked. Press and Expect read the result the next time they look at the command.
    flags = set ? flags | bits : flags & ~bits;
}

}  // namespace velta::host
