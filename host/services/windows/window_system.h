// The window system without a screen: runs forms from their resources, delivers their events to
// the module's callback and plays the UI script where the user would act. A script that runs out
// while a form is open ends the form with 60423 and is reported, so a test never hangs.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/com_object.h"
#include "form_resource.h"
#include "ui_script.h"
#include "velta/abi/forms.h"
#include "velta/abi/procs/kavune.h"
#include "velta/abi/widgets.h"
#include "window_objects.h"

namespace velta::storage {
class Statement;
}

namespace velta::host {

class Host;

// Queues the answer to the next question box, which MALTORN's boxes above this layer ask.
using AnswerQueue = std::function<void(int answer)>;

// An outline the window library keeps over a grid of a form, whose cursor a script moves.
class OutlineCursor {
public:
    // The cursor to the line at these positions (from 1), one per level from the root's; false, the
    // cursor nowhere, when there is no such line.
    virtual bool MoveTo(const std::vector<int>& positions) = 0;

protected:
    ~OutlineCursor() = default;
};

class WindowSystem final : public SharedObject<IMeroWindow>, private IWidgetRegistry {
public:
    WindowSystem(Host& host, AnswerQueue queueAnswer);
    ~WindowSystem();

    // What the user does in the forms to come.
    UiScript& script() { return script_; }
    // True once after a script ran out or one of its expectations failed.
    bool TakeScriptFailure() { return std::exchange(scriptFailed_, false); }
    // True once after the script asked for a user break.
    bool TakeUserBreak() { return std::exchange(userBreak_, false); }
    // Sets or clears flag bits of a menu item of the current form (decl::kavune::MenuFlag).
    void SetMenuFlags(int command, uint32_t bits, bool set);
    // Combo boxes of the current form.
    bool RegisterCombo(uint32_t codeControl, uint32_t nameControl, decl::kavune::ComboProc proc, const void* block,
                       int size);
    bool RemoveCombo(uint32_t control);
    bool AddComboItem(uint32_t control, const char* item, MeroFD* valueField);
    // A grid record set's column joins the grid control of the current form as a column of that
    // number under its caption; false when no form runs or the form has no such control.
    bool AddGridColumn(uint32_t grid, uint32_t number, const char* caption, MeroFD* field);
    // A style the form sets for the row of a grid being drawn.
    void RecordStyle(uint32_t grid, int style);
    // The grid of the frame's form shows a row, current while it does: a form whose resource asks
    // for row events hears 60480 with the grid.
    void RowShown(MeroBFrame* frame, uint32_t grid);
    // The outline over the grid of the frame's form, which "ui line" moves; nothing when no form runs
    // the frame. Detached when it goes.
    void AttachOutline(MeroBFrame* frame, uint32_t grid, OutlineCursor* outline);
    void DetachOutline(OutlineCursor* outline);
    // The entries of a system name list in the user's language (number, text).
    using NameList = std::vector<std::pair<int, std::string>>;
    void SetNameLists(std::function<NameList(uint32_t list)> lists) { nameLists_ = std::move(lists); }
    // The combo of the control offers the entries of the name list; the number of the entry picked
    // goes into the value field, and the combo shows the entry of the number the field holds.
    bool AddNameListItems(uint32_t control, uint32_t list, MeroFD* valueField);
    // The combo of the control offers the data set's rows by their name; a pick puts the row's code,
    // a whole number, into the code field.
    bool AddDataSetItems(uint32_t control, const decl::kavune::ComboDataSetList& list);
    // The text a control of the current form shows, as its item procedure puts it; false without the control.
    bool ShowControlText(uint32_t control, const std::string& text);
    // The same, and the field bound to the control takes the text.
    bool ShowControlValue(uint32_t control, const std::string& text);
    // Each row's first column, a record id, as an item of the combo.
    bool AddComboIds(uint32_t control, storage::Statement& rows);
    // The combos of the current form (or the one of the control) show their current item.
    void ShowComboItems(uint32_t control = 0);
    int PickedItem() const { return pickedItem_; }
    // The document the next selection dialog chooses: one a script's "choose" queued, else 0 (the
    // user cancels). The host modules' selection dialogs take it.
    void QueueSelectionChoice(int32_t document) { selectionChoices_.push_back(document); }
    int32_t TakeSelectionChoice();
    // The control with the focus is a combo with an item to offer.
    bool FocusOffersItem();
    // The active page of the form's bookmark control; 0 when it has none.
    uint32_t ActivePage(MeroBFrame* frame);
    // Makes the page of the frame's form (null: the current form) the active one, as a click on its
    // tab does when another page is shown (during the form's opening, the opening goes on to that
    // page); false when the form has no such page.
    bool SelectPage(MeroBFrame* frame, uint32_t page);
    // The page's own handler: an event the form's handler left (answered 0) goes to the active page's.
    bool SetPageHandler(MeroBFrame* frame, uint32_t page, decl::kavune::PageProc handler);

    HRESULT QueryInterface(const Guid& iid, void** out) override;
    int RunForm(MeroBFrame* frame, const CFormCallback* callback, IMeroModule* module) override;
    int RunFormEx(MeroBFrame* frame, const CFormCallback* callback, IMeroModule* module) override;
    void EndForm(int code) override;
    void RefreshForm(MeroBFrame* frame) override;
    uint8_t AcceptInput(MeroBFrame* frame) override;
    void RefreshControl(MeroBFrame* frame, uint32_t control) override;
    void RedrawControl(MeroBFrame* frame, uint32_t control) override;
    MeroBFrame* CurrentFrame() override;
    uint32_t FocusControl() override;
    uint32_t CurrentGrid(int reserved) override;
    void BindGrid(MeroBFrame* frame, uint32_t grid, TableDescr* table) override;
    TableDescr* ControlBase(MeroBFrame* frame, uint32_t control) override;
    MeroFD* ControlFD(MeroBFrame* frame, uint32_t control) override;
    void EnableControl(MeroBFrame* frame, uint32_t control, int flag, const char* file, int line) override;
    void SetCtlParam(int reserved, int parameter, intptr_t value) override;
    int IsChecked(MeroBFrame* frame, uint32_t control) override;
    void ShowControl(MeroBFrame* frame, uint32_t control, int flag, const char* file, int line) override;
    void SetCaption(MeroBFrame* frame, const char* text) override;
    void SendCommand(int code) override;
    void SendCommandEx(int code, int option) override;
    void PostCommand(int code) override;
    int Query70(int value) override;
    uint8_t Op336(MeroFD* field, intptr_t value) override;
    void SetFocus(MeroBFrame* frame, uint32_t control, const char* file, int line) override;
    void BindControl(MeroBFrame* frame, uint32_t control, MeroFD* field) override;
    int ResolveObject(uintptr_t key, const Guid& iid, void** out) override;
    IWidgetRegistry* WidgetRegistry() override { return this; }
    uintptr_t ObjectKey(Kavune::TObject* object) override;
    Kavune::TObject* ControlObject(MeroBFrame* frame, uint32_t control) override;
    void CtlCommand(int command, MeroBFrame* frame, uint32_t control) override;
    void Op27(MeroBFrame* frame, uint32_t control) override;
    void BindFramePage(uint32_t page, MeroBFrame* frame, IMeroModule* module) override;
    Kavune::TObject* GridControl(MeroBFrame* frame, uint32_t grid) override;
    int CanClose(MeroBFrame* frame, int result) override;
    uintptr_t FrameHwnd(MeroBFrame* frame) override;
    int SetCtlValue(MeroBFrame* frame, uint32_t control) override;
    int ResolveReference(uint32_t word1, uint32_t word2, Kavune::TObject** out) override;
    uint32_t ActiveControl(MeroBFrame* frame) override;
    int LastKey() override { return std::exchange(lastKey_, 0); }
    // A key pressed outside a form's script (a test's Esc during a long run).
    void PressKey(int code) { lastKey_ = code; }
    uint8_t ShowCtlError(MeroBFrame* frame, uint32_t control, const char* text) override;
    int SendToControl(MeroBFrame* frame, uint32_t control, int command, intptr_t parameter) override;
    Kavune::TObject* FindControlObject(uint32_t control, MeroBFrame* frame) override;

private:
    struct Form;

    int Run(const char* operation, MeroBFrame* frame, const CFormCallback* callback, IMeroModule* module);
    int Deliver(Form& form, int event, intptr_t argument);
    void Play(Form& form, const UiAction& action);
    void Expect(Form& form, const UiAction& action);
    void ExpectText(Form& form, const UiAction& action);
    void ExpectBox(const UiAction& action);
    void Pick(Form& form, Control& control, const std::string& item);
    void Choose(Form& form, Control& control, int32_t document);
    void PickRow(const Control& grid);
    void EditCell(Form& form, Control& grid, const UiAction& action);
    // The field of the grid's column: the bound data set's field of the column's name, else the column's.
    MeroFD* CellField(const Control& grid, int column);
    void OpenPage(Form& form, uint32_t page);
    void ShowNameListEntry(Control& control);
    void ExpectStyle(Form& form, const UiAction& action);
    void ExpectCell(Form& form, const UiAction& action);
    void MoveToLine(Form& form, const UiAction& action);
    void Focus(Form& form, const UiAction& action);
    // The grid's row (from 1) becomes current; a form asking for row events hears 60108 when it moved.
    void MoveRow(Form& form, Control& grid, int row);
    // The column a grid record set added to a grid of the form, by its id; null when none has it.
    GridColumn* FindColumn(Form& form, uint32_t id, Control** grid = nullptr);
    // The page becomes the active one: its handler hears of its first opening, the form of the page.
    void ShowPage(Form& form, uint32_t page);
    int SendCombo(const std::shared_ptr<UserCombo>& combo, int message);
    // Reads the text into a field; a failure fails the script.
    void SetField(MeroFD* field, const std::string& text, const std::string& control);
    bool ScriptFails(const std::string& why);
    // The form a frame addresses (null: the current form); null when none runs.
    Form* FormOf(MeroBFrame* frame);
    Control* Find(MeroBFrame* frame, uint32_t control);
    Control* FindByName(Form& form, const std::string& name);
    void Log(const std::string& operation, const std::string& arguments);
    // The control with its columns, each object under a key of its own.
    void AddControl(Form& form, std::unique_ptr<Control> control);
    void AddResourceControls(Form& form, const FormResource& resource);
    void DestroyControls(Form& form);

    void Register(uintptr_t* keyCell, uintptr_t key) override;
    void Unregister(uintptr_t* keyCell) override;

    Host& host_;
    AnswerQueue queueAnswer_;
    UiScript script_;
    bool scriptFailed_ = false;
    bool userBreak_ = false;
    int pickedItem_ = -1;
    std::function<NameList(uint32_t list)> nameLists_;
    uint32_t drawnGrid_ = 0;  // the grid whose row the form draws, while it does
    std::vector<int> drawnStyles_;
    std::deque<int32_t> selectionChoices_;
    int lastKey_ = 0;
    size_t boxMark_ = 0;                               // transcript entries an expected box must come after
    std::vector<std::unique_ptr<Form>> forms_;         // the running forms, innermost last
    std::map<uintptr_t, WindowObject*> objects_;       // live objects by key
    std::multimap<uintptr_t, uintptr_t*> references_;  // registered key cells by key
    uintptr_t nextKey_ = 1;
};

}  // namespace velta::host
