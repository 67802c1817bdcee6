// The window library's objects of a running form: its controls, the form itself and the columns of
// its grids, with the interfaces each kind offers. Their operations are written to the call log as
// window.<operation>.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/transcript.h"
#include "form_resource.h"
#include "velta/abi/procs/kavune.h"
#include "velta/abi/widgets.h"

namespace velta::host {

// A user combo over a code control and a name control (either may be 0), driven by its item
// procedure with the copy of the caller's block.
struct UserCombo {
    decl::kavune::ComboProc proc;
    uint32_t codeControl;
    uint32_t nameControl;
    std::vector<unsigned char> block;
};

// The kind of the object that stands for the form itself (control 0).
inline constexpr char kFormObjectKind[] = "form";

// What the window system keeps of every object it hands out by key.
class WindowObject {
public:
    virtual Kavune::TObject* Object() = 0;
    // The interface of that identifier, or null when the object does not offer it.
    virtual void* Interface(const Guid& iid) = 0;

protected:
    ~WindowObject() = default;
};

class Control;

// A column of a grid: shows a field under a caption. Offers interface D.
class GridColumn final : public Kavune::TColumn, public WindowObject, private Kavune::IWidgetIfD {
public:
    GridColumn(Control& grid, uint32_t number, MeroFD* field, Transcript& transcript, std::string caption = {})
        : grid_(grid), number_(number), field_(field), caption_(std::move(caption)), transcript_(transcript) {}
    const char* Text() override { return caption_.c_str(); }
    Kavune::TObject* ControlObject() override;
    Kavune::TColumn* Column(uint32_t) override { return nullptr; }
    int SetColumn(uint32_t, MeroFD*) override { return 0; }
    int SetColumnTotal(uint32_t, MeroFD*) override { return 0; }
    MeroFD* FD() override { return field_; }
    void SetFD(MeroFD* fd) override;
    void SetPresentation(int presentation) override;
    void SetTotalFD(MeroFD* fd) override;
    uint32_t Number() const { return number_; }
    // The field its cell in the grid's total line shows, null for none.
    MeroFD* TotalFD() const { return totalField_; }
    Kavune::TObject* Object() override { return this; }
    void* Interface(const Guid& iid) override;

private:
    void SetCaption(const char* text) override;

    Control& grid_;
    uint32_t number_;
    MeroFD* field_;
    MeroFD* totalField_ = nullptr;
    std::string caption_;
    Transcript& transcript_;
};

// One control of a running form, or the form itself. Grids offer interfaces A, B, C and E and have a
// column object per column of their resource and per column a grid record set added; the form offers F.
class Control final : public Kavune::TObject,
                      public WindowObject,
                      private Kavune::IWidgetIfA,
                      private Kavune::IWidgetIfB,
                      private Kavune::IWidgetIfC,
                      private Kavune::IWidgetIfE,
                      private Kavune::IWidgetIfF {
public:
    Control(ControlDefinition given, Transcript& transcript)
        : definition(std::move(given)),
          enabled(definition.enabled),
          visible(definition.visible),
          checked(definition.checked),
          transcript_(transcript) {}
    const char* Text() override { return text.c_str(); }
    Kavune::TObject* ControlObject() override { return this; }
    Kavune::TColumn* Column(uint32_t number) override;
    int SetColumn(uint32_t number, MeroFD* fd) override;
    int SetColumnTotal(uint32_t number, MeroFD* fd) override;
    Kavune::TObject* Object() override { return this; }
    void* Interface(const Guid& iid) override;
    // The form by its name, a control by its identifier.
    std::string Label() const;

    ControlDefinition definition;
    bool enabled;
    bool visible;
    bool checked;
    int row = 0;           // grids: the selected row
    int editedColumn = 0;  // grids: the column (from 1) of the cell edited last; 0 before any
    std::string text;
    MeroFD* field = nullptr;
    TableDescr* table = nullptr;
    std::vector<std::unique_ptr<GridColumn>> columns;  // grids: the resource's from number 1, then those added
    // Combo boxes.
    struct Item {
        std::string text;
        MeroFD* valueField;
        std::optional<int> number;  // an entry of a name list: what a pick puts into the value field
    };
    std::vector<Item> items;
    std::shared_ptr<UserCombo> combo;  // shared by its code and name controls

private:
    int RedrawTotalRow(int flag) override;
    int Op4(int flag) override;
    int ShowColumn(uint32_t number, int flag) override;
    void Op41(int value) override;
    void SetScreenForm(int number) override;
    void Call(const std::string& operation, const std::string& arguments);

    Transcript& transcript_;
};

}  // namespace velta::host
