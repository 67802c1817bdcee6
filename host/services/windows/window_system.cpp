/*
 * Runs forms without a screen: each form is built from its resource, sent its opening events, fed
 * from a script until it is ended, then torn down. Running forms sit on a stack, so a handler may
 * run another form inside its own, and calls without a frame mean the newest one. Events go to the
 * form's callback first and then, if it answers 0, to the active page's handler. Controls and
 * columns are also known by key in one shared table, which must lose its entries before the form
 * that owns the objects is destroyed.
 */
#include "window_system.h"

#include <algorithm>
#include <cstdio>

#include "core/host.h"
#include "core/module_call.h"
#include "platform/platform.h"
#include "running_form.h"
#include "velta/abi/procs/kavune.h"

namespace velta::host {

// Lower-case hexadecimal without padding, the same shape as a control's label in the log: 255
// gives 0xff.
std::string Hex(uint32_t id) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", id);
    return text;
}

namespace {

// The kind is checked before the downcast, so a dictionary entry of another kind gives null
// instead of a wrongly typed pointer.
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
    // A refused identifier clears the caller's pointer, so no stale value is left in it.
    if (out != nullptr) *out = nullptr;
    return E_NOINTERFACE;
}

void WindowSystem::Log(const std::string& operation, const std::string& arguments) {
    host_.transcript().Call("window." + operation + "(" + arguments + ")");
}

int WindowSystem::RunForm(MeroBFrame* frame, const CFormCallback* callback, IMeroModule* module) {
    return Run("RunForm", frame, callback, module);
}

int WindowSystem::RunFormEx(MeroBFrame* frame, const CFormCallback* callback, IMeroModule* module) {
    return Run("RunFormEx", frame, callback, module);
}

int WindowSystem::Run(const char* operation, MeroBFrame* frame, const CFormCallback* callback, IMeroModule* module) {
    Log(operation, std::string("\"") + FormName(frame) + "\", " + (module ? module->GetName() : "null"));
    // A form that cannot be started answers as if the user had cancelled it; a resource that fails
    // to read takes the same way out below, with the reason noted in the log.
    if (frame == nullptr || frame->formName == nullptr) return kEventCancel;
    FormResource resource;
    try {
        resource = ReadFormResource(FormResourcePath(host_.config().resourceDir / "forms", frame->formName));
    } catch (const std::exception& e) {
        host_.transcript().Note(e.what());
        return kEventCancel;
    }
    auto owned = std::make_unique<Form>(
        Form{frame->formName, frame, callback ? *callback : CFormCallback(FormHandler{}), {}, resource.menu});
    Form& form = *owned;
    // Must be set before controls are added, because their fields and tables are looked up under
    // this module name.
    if (module != nullptr) form.module = module->GetName();
    // The form itself is an object too: control 0.
    ControlDefinition self;
    self.name = form.name;
    self.kind = kFormObjectKind;
    // The form's own object has to go in first: FrameHwnd takes the front of the control list to
    // be it.
    AddControl(form, std::make_unique<Control>(self, host_.transcript()));
    AddResourceControls(form, resource);
    // From here on the form is the current one and its handlers can reach it through the lookups.
    // The reference stays valid when a nested form grows the stack, since the stack holds pointers
    // to the forms.
    forms_.push_back(std::move(owned));
    host_.transcript().Note("form " + form.name + " opened");
    form.rowEvents = resource.rows;
    // While this is set, SelectPage just changes the active page. If the callback picks page 5
    // during the opened event and answers 0, Deliver then finds page 5's handler and passes that
    // same event on to it.
    form.opening = true;
    if (resource.bind) Deliver(form, kEventBind, 0);
    Deliver(form, kEventOpened, 0);
    form.opening = false;
    if (resource.shown) Deliver(form, kEventShown, 0);
    Deliver(form, kEventMenuStates, 0);
    // A handler may already have ended the form during the opening events; then no script step is
    // played.
    while (!form.ended) {
        // An exhausted script would leave the form waiting for input that cannot come, so it is
        // reported and the form is closed as cancelled.
        if (script_.Empty()) {
            ScriptFails("ran out in form " + form.name);
            form.ended = true;
            form.endCode = kEventCancel;
            break;
        }
        Play(form, script_.Next());
    }
    Deliver(form, kEventClosing, 0);
    if (form.rowEvents) Deliver(form, kEventRelease, 0);
    // Read after the closing events, so a handler that calls EndForm during them still decides the
    // result. It is copied because the form is gone once it leaves the stack.
    const int code = form.endCode;
    host_.transcript().Note("form " + form.name + " closed with " + std::to_string(code));
    // Must come before the pop: the key table holds bare pointers to controls and columns that the
    // form owns.
    DestroyControls(form);
    forms_.pop_back();
    return code;
}

// The resource's controls that the form has not got yet.
void WindowSystem::AddResourceControls(Form& form, const FormResource& resource) {
    for (const ControlDefinition& definition : resource.controls) {
        // A name already present keeps its first control. This also covers a joined frame's
        // resource, whose controls may share names with those of the form.
        if (FindByName(form, definition.name) != nullptr) continue;
        auto control = std::make_unique<Control>(definition, host_.transcript());
        if (!definition.field.empty()) {
            control->field = AsField(host_.platform().dictionaries().FindFor(form.module, definition.field.c_str()));
            // A name the dictionary does not know, or knows as something else, is noted and the
            // control is added without a field.
            if (control->field == nullptr)
                host_.transcript().Note("form " + form.name + ": no field " + definition.field);
        }
        if (!definition.table.empty()) {
            control->table = AsTable(host_.platform().dictionaries().FindFor(form.module, definition.table.c_str()));
            if (control->table == nullptr)
                host_.transcript().Note("form " + form.name + ": no table " + definition.table);
        }
        // The first page met becomes active. Pages that join later do not take over, as the active
        // page is no longer 0.
        if (definition.kind == "page" && form.activePage == 0) form.activePage = definition.id;
        AddControl(form, std::move(control));
    }
}

void WindowSystem::AddControl(Form& form, std::unique_ptr<Control> control) {
    // Keys count up and are not handed out again here, so a key kept after its object is gone does
    // not find a newer one. The bare pointer survives the move into the form below, which moves
    // ownership and not the object.
    objects_[nextKey_++] = control.get();
    for (const std::string& name : control->definition.columns) {
        MeroFD* field = AsField(host_.platform().dictionaries().FindFor(form.module, name.c_str()));
        if (field == nullptr) host_.transcript().Note("form " + form.name + ": no field " + name);
        // Named columns are numbered from 1 in resource order. A control stored under key 7 with
        // two named columns has them as numbers 1 and 2 under keys 8 and 9. A name without a field
        // still takes its number, so later columns do not shift.
        const auto number = static_cast<uint32_t>(control->columns.size() + 1);
        control->columns.push_back(std::make_unique<GridColumn>(*control, number, field, host_.transcript()));
        objects_[nextKey_++] = control->columns.back().get();
    }
    for (const uint32_t id : control->definition.columnIds) {
        // These columns use the given identifier as their number and start without a field;
        // SetColumn can supply one later.
        control->columns.push_back(std::make_unique<GridColumn>(*control, id, nullptr, host_.transcript()));
        objects_[nextKey_++] = control->columns.back().get();
    }
    form.controls.push_back(std::move(control));
}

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
            // Leaves before the page handlers are looked at, so they hear nothing through this
            // path in a form without a callback.
            return 0;
    }
    // Looked up after the callback has run, because the callback may have changed the active page.
    // A nonzero answer means the event is dealt with and keeps it from the page.
    const auto page = form.pageHandlers.find(form.activePage);
    if (answer != 0 || page == form.pageHandlers.end()) return answer;
    // Marks the page as opened, so that OpenPage does not announce the opening a second time when
    // the user returns to it. If the callback answered nonzero, the mark is not set and the page
    // hears of its opening when it is next shown.
    if (event == kEventOpened) form.openedPages.insert(form.activePage);
    return page->second(event, argument);
}

void WindowSystem::ShowPage(Form& form, uint32_t page) {
    // The page becomes active first, so that handlers asking for the active page see the new one.
    // After the page's own opening, the page identifier itself is sent as the event number.
    form.activePage = page;
    OpenPage(form, page);
    Deliver(form, static_cast<int>(page), 0);
}

// A page's own handler hears of its opening, with the page, when the page is first shown.
void WindowSystem::OpenPage(Form& form, uint32_t page) {
    const auto handler = form.pageHandlers.find(page);
    // The order of the two tests matters: a page without a handler is not marked as opened, so a
    // handler set later still hears of the opening the next time the page is shown.
    if (handler == form.pageHandlers.end() || !form.openedPages.insert(page).second) return;
    ModuleCall call(host_);
    handler->second(kEventOpened, page);
}

void WindowSystem::RecordStyle(uint32_t grid, int style) {
    // Styles are collected for the grid being drawn; those for other grids are dropped.
    if (grid == drawnGrid_) drawnStyles_.push_back(style);
}

void WindowSystem::RowShown(MeroBFrame* frame, uint32_t grid) {
    // A null frame is turned away here, as FormOf would take it to mean the current form.
    Form* form = frame != nullptr ? FormOf(frame) : nullptr;
    if (form != nullptr && form->rowEvents) Deliver(*form, kEventRowStyle, grid);
}

void WindowSystem::AttachOutline(MeroBFrame* frame, uint32_t grid, OutlineCursor* outline) {
    Form* form = frame != nullptr ? FormOf(frame) : nullptr;
    if (form == nullptr) return;
    // The form does not own the cursor, so DetachOutline has to be called before the cursor is
    // destroyed.
    form->outline = outline;
    form->outlineGrid = grid;
}

void WindowSystem::DetachOutline(OutlineCursor* outline) {
    // Goes through all running forms, since the same cursor may be attached to more than one.
    for (auto& form : forms_)
        if (form->outline == outline) {
            form->outline = nullptr;
            form->outlineGrid = 0;
        }
}

// Null means the newest form. Otherwise the search runs from newest to oldest and accepts the
// form's own frame or one that joined it, so a frame running twice resolves to its inner form. An
// unknown frame gives null and does not fall back to the current form.
WindowSystem::Form* WindowSystem::FormOf(MeroBFrame* frame) {
    if (forms_.empty()) return nullptr;
    if (frame == nullptr) return forms_.back().get();
    for (auto it = forms_.rbegin(); it != forms_.rend(); ++it) {
        const std::vector<MeroBFrame*>& bound = (*it)->boundFrames;
        if ((*it)->frame == frame || std::find(bound.begin(), bound.end(), frame) != bound.end()) return it->get();
    }
    return nullptr;
}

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
    // Collected as WindowObject pointers, the type the key table stores; the objects have several
    // bases, so addresses taken through another base could fail to match.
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
        // Writes into the cells holders registered under this key, so their references read as
        // empty from now on. Such a cell must therefore stay alive until it is unregistered or
        // cleared here.
        for (auto ref = first; ref != last; ++ref) *ref->second = 0;
        references_.erase(first, last);
        it = objects_.erase(it);
    }
}

void WindowSystem::EndForm(int code) {
    Log("EndForm", std::to_string(code));
    if (forms_.empty()) return;
    // Just marks the newest form. The loop in Run notices once the current script step has
    // returned, so the calling handler carries on to its end; a later call replaces the code.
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
    // Set by SetFocus and kept when the focus moves on to a control that is no grid, so the last
    // grid stays the current one.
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
    // A bound field wins. The edited cell counts when there is none and a column, numbered from 1,
    // has been edited.
    return found->field == nullptr && found->editedColumn != 0 ? CellField(*found, found->editedColumn) : found->field;
}

void WindowSystem::EnableControl(MeroBFrame* frame, uint32_t control, int flag, const char*, int) {
    // Logged before the lookup, so the log also shows requests for controls the form does not
    // have.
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
    // The handler runs before this call returns and may itself call back into the window system;
    // its answer is dropped.
    if (!forms_.empty()) Deliver(*forms_.back(), code, 0);
}

void WindowSystem::SendCommandEx(int code, int option) {
    Log("SendCommandEx", std::to_string(code) + ", " + std::to_string(option));
    if (!forms_.empty()) Deliver(*forms_.back(), code, option);
}

void WindowSystem::PostCommand(int code) {
    Log("PostCommand", std::to_string(code));
    // Takes the same immediate path as SendCommand: the event has been handled by the time this
    // returns.
    if (!forms_.empty()) Deliver(*forms_.back(), code, 0);
}

// Their meaning is the host's: the call log keeps what the modules asked.
int WindowSystem::Query70(int value) {
    Log("Query70", std::to_string(value));
    return 0;
}

uint8_t WindowSystem::Op336(MeroFD*, intptr_t value) {
    // Logs the low 32 bits, so a value of -1 appears as 0xffffffff.
    Log("Op336", Hex(static_cast<uint32_t>(value)));
    return 0;
}

void WindowSystem::SetFocus(MeroBFrame* frame, uint32_t control, const char*, int) {
    Log("SetFocus", Hex(control));
    Form* form = FormOf(frame);
    Control* found = Find(frame, control);
    // An unknown control leaves the focus where it was, though the request is in the log.
    if (form == nullptr || found == nullptr) return;
    form->focus = control;
    if (found->definition.kind == "grid") form->grid = control;
}

void WindowSystem::BindControl(MeroBFrame* frame, uint32_t control, MeroFD* field) {
    if (Control* found = Find(frame, control)) found->field = field;
}

// Answers 0 on success and 1 on failure. An unknown key and an object that does not offer the
// interface look the same to the caller: 1 and a null result.
int WindowSystem::ResolveObject(uintptr_t key, const Guid& iid, void** out) {
    if (out == nullptr) return 1;
    auto it = objects_.find(key);
    *out = it != objects_.end() ? it->second->Interface(iid) : nullptr;
    return *out != nullptr ? 0 : 1;
}

int WindowSystem::ResolveReference(uint32_t word1, uint32_t word2, Kavune::TObject** out) {
    Log("ResolveReference", std::to_string(word1) + ", " + std::to_string(word2));
    if (out == nullptr) return 1;
    // The two words are joined into one key of the same table ResolveObject uses, but the result
    // is the plain object and not one of its interfaces.
    auto it = objects_.find(Kavune::KeyOf(word1, word2));
    *out = it != objects_.end() ? it->second->Object() : nullptr;
    return *out != nullptr ? 0 : 1;
}

uintptr_t WindowSystem::ObjectKey(Kavune::TObject* object) {
    // Compares through Object() because the table stores a different base of the same objects. The
    // scan is linear, and 0 stands for an object that has no key.
    for (const auto& [key, known] : objects_)
        if (known->Object() == object) return key;
    return 0;
}

// A control of the form, or else a column a grid record set added to one of its grids.
Kavune::TObject* WindowSystem::ControlObject(MeroBFrame* frame, uint32_t control) {
    if (Control* found = Find(frame, control)) return found;
    Form* form = FormOf(frame);
    if (form == nullptr) return nullptr;
    // Grids are asked in the order they were added, and the first with a column of that number
    // answers.
    for (const auto& grid : form->controls)
        if (Kavune::TColumn* column = grid->Column(control)) return column;
    return nullptr;
}

bool WindowSystem::AddGridColumn(uint32_t grid, uint32_t number, const char* caption, MeroFD* field) {
    Control* control = Find(nullptr, grid);
    if (control == nullptr || control->definition.kind != "grid") return false;
    // The number is taken as given; if the grid already has it, lookups keep finding the older
    // column. Owned by the grid, the column loses its key together with it in DestroyControls.
    control->columns.push_back(
        std::make_unique<GridColumn>(*control, number, field, host_.transcript(), caption != nullptr ? caption : ""));
    objects_[nextKey_++] = control->columns.back().get();
    return true;
}

void WindowSystem::Op27(MeroBFrame*, uint32_t control) { Log("Op27", Hex(control)); }

// The frame's controls join the current form, which the frame addresses from now on; a frame that
// runs as a form of its own stays that form.
void WindowSystem::BindFramePage(uint32_t page, MeroBFrame* frame, IMeroModule*) {
    Log("BindFramePage", Hex(page) + ", \"" + FormName(frame) + "\"");
    Form* form = FormOf(nullptr);
    // The current form's own frame is left alone, since its controls are already there.
    if (form == nullptr || frame == nullptr || frame->formName == nullptr || form->frame == frame) return;
    try {
        AddResourceControls(*form,
                            ReadFormResource(FormResourcePath(host_.config().resourceDir / "forms", frame->formName)));
    } catch (const std::exception& e) {
        host_.transcript().Note(e.what());
        return;
    }
    // Reached only when the resource could be read, so a frame whose resource fails does not come
    // to address this form.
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
    // A result of 0 blocks closing and any other value lifts the block again. The answer tells
    // only whether a form was found.
    form->closeBlocked = result == 0;
    return 1;
}

// The key of the form's own object (control 0), which lives exactly as long as the form runs.
uintptr_t WindowSystem::FrameHwnd(MeroBFrame* frame) {
    Log("FrameHwnd", frame != nullptr ? std::string("\"") + FormName(frame) + "\"" : "null");
    Form* form = FormOf(frame);
    // Relies on Run adding the form's own object before any other control.
    return form != nullptr ? ObjectKey(form->controls.front()->Object()) : 0;
}

int WindowSystem::SetCtlValue(MeroBFrame* frame, uint32_t control) {
    Log("SetCtlValue", Hex(control));
    // No value is changed; the answer says whether the form has the control.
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
    // An answer of 0 can mean that the control was not found or that the handlers answered 0.
    return form != nullptr && Find(frame, control) != nullptr ? Deliver(*form, command, parameter) : 0;
}

Kavune::TObject* WindowSystem::FindControlObject(uint32_t control, MeroBFrame* frame) {
    Log("FindControlObject", Hex(control));
    if (Control* found = Find(frame, control)) return found;
    // When the frame's own form lacks the control, the other running forms are tried from the
    // newest down.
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

// Several cells may be registered under one key; all of them are cleared when the object goes.
void WindowSystem::Register(uintptr_t* keyCell, uintptr_t key) { references_.emplace(key, keyCell); }

void WindowSystem::Unregister(uintptr_t* keyCell) {
    // Searches by cell address, because the cell may already hold another key. Removes one
    // registration per call.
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
    // Refuses identifiers of controls that are not pages, so the active page cannot become, say, a
    // grid.
    if (form == nullptr || found == nullptr || found->definition.kind != "page") return false;
    // While the form opens, its opening goes on to the page it chose.
    if (form->opening)
        form->activePage = page;
    else if (form->activePage != page)
        ShowPage(*form, page);
    // Choosing the page that is already active sends no events but still counts as success.
    return true;
}

bool WindowSystem::SetPageHandler(MeroBFrame* frame, uint32_t page, decl::kavune::PageProc handler) {
    Log("SetPageHandler", Hex(page));
    Form* form = FormOf(frame);
    Control* found = Find(frame, page);
    if (form == nullptr || found == nullptr || found->definition.kind != "page" || handler == nullptr) return false;
    // Replaces an earlier handler but keeps the opened mark, so a handler set after the page's
    // opening was announced is not told of it.
    form->pageHandlers[page] = handler;
    return true;
}

void WindowSystem::SetMenuFlags(int command, uint32_t bits, bool set) {
    if (forms_.empty()) return;
    // A command without an entry starts from 0. With flags 5, setting bits 2 gives 7, and clearing
    // bits 4 from that gives 3; other bits keep their state.
    uint32_t& flags = forms_.back()->menuFlags[command];
    flags = set ? flags | bits : flags & ~bits;
}

}  // namespace velta::host
