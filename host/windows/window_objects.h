// The window library's objects of a running form: its controls and the form itself, with the
// interfaces each kind offers. Their operations are written to the call log as window.<operation>.
#pragma once

#include <cstdint>
#include <memory>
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

// One control of a running form, or the form itself. Grids offer interface E, the form F.
class Control final : public Kavune::TObject, private Kavune::IWidgetIfE, private Kavune::IWidgetIfF {
public:
    Control(ControlDefinition given, Transcript& transcript)
        : definition(std::move(given)),
          enabled(definition.enabled),
          visible(definition.visible),
          checked(definition.checked),
          transcript_(transcript) {}
    const char* Text() override { return text.c_str(); }
    Kavune::TObject* ControlObject() override { return this; }
    // The interface of that identifier, or null when this kind of control does not offer it.
    void* Interface(const Guid& iid);

    ControlDefinition definition;
    bool enabled;
    bool visible;
    bool checked;
    int row = 0;  // grids: the selected row
    std::string text;
    MeroFD* field = nullptr;
    TableDescr* table = nullptr;
    // Combo boxes.
    struct Item {
        std::string text;
        MeroFD* valueField;
    };
    std::vector<Item> items;
    std::shared_ptr<UserCombo> combo;  // shared by its code and name controls

private:
    void Op41(int value) override;
    void Op4(int value) override;
    // The form by its name, a control by its identifier.
    std::string Label() const;

    Transcript& transcript_;
};

}  // namespace velta::host
