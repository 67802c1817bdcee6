// The combo boxes of the running form: the item procedures the modules register on their controls,
// and the items those procedures and the system name lists offer.
#include <algorithm>
#include <optional>
#include <string>

#include "core/host.h"
#include "core/module_call.h"
#include "platform/platform.h"
#include "running_form.h"
#include "storage/statement.h"
#include "tables/base_service.h"
#include "values/field_text.h"
#include "velta/abi/procs/kavune.h"
#include "window_system.h"

namespace velta::host {

// The procedure gets the combo's own copy of the block, kept alive while it runs even when the
// procedure attaches the combo anew.
int WindowSystem::SendCombo(const std::shared_ptr<UserCombo>& combo, int message) {
    ModuleCall call(host_);
    // A combo registered with size 0 hands its procedure null, not a pointer to no bytes.
    void* block = combo->block.empty() ? nullptr : combo->block.data();
    return combo->proc(message, combo->codeControl, combo->nameControl, block);
}

// The checks run in order, the first failure gives the noted reason, and a refusal leaves every
// control as it was. One control that can be found is enough, so a combo may hang on its code or
// its name alone.
bool WindowSystem::RegisterCombo(uint32_t codeControl, uint32_t nameControl, decl::kavune::ComboProc proc,
                                 const void* block, int size) {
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
    // The bytes are copied, so the caller's block need not outlive this call. With size 0 a null
    // block is allowed and gives an empty copy.
    auto combo = std::make_shared<UserCombo>(
        UserCombo{proc, codeControl, nameControl, std::vector<unsigned char>(bytes, bytes + size)});
    // Both controls point to one object, which is how ShowComboItems recognises them as a pair and
    // RemoveCombo gets from either to the other.
    for (Control* control : {code, name})
        if (control != nullptr) control->combo = combo;
    return true;
}

// Either control of the pair will do: both ids come from the shared combo, and each control found
// loses its items along with the combo.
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
        // Zero selects every control of the topmost form.
        if (control != 0 && candidate->definition.id != control) continue;
        ShowNameListEntry(*candidate);
        const std::shared_ptr<UserCombo>& combo = candidate->combo;
        // A code and a name control that share a combo enter it once, so their procedure gets one
        // message, not two.
        if (combo != nullptr && std::find(shown.begin(), shown.end(), combo) == shown.end()) shown.push_back(combo);
    }
    // The procedures run only after the walk over the controls, as module code may call back into
    // this class and change them. The pointers in `shown` keep each combo alive meanwhile.
    for (const auto& combo : shown) SendCombo(combo, decl::kavune::kComboShow);
}

// A name-list combo shows the entry whose number its value field holds.
void WindowSystem::ShowNameListEntry(Control& control) {
    for (const Control::Item& item : control.items) {
        if (!item.number.has_value() || item.valueField == nullptr) continue;
        const std::string value = values::FieldText(item.valueField);
        // The field text may read "X=3", of which "3" is compared. Without '=' find gives npos,
        // and npos + 1 wraps to 0, so the whole text is kept. The comparison is textual: "03" does
        // not match 3.
        if (value.substr(value.find('=') + 1) != std::to_string(*item.number)) continue;
        control.text = item.text;
        SetField(control.field, item.text, control.definition.name);
        return;
    }
}

// Adds the first column of each row to the items already there. It stops at the first refusal.
bool WindowSystem::AddComboIds(uint32_t control, storage::Statement& rows) {
    while (rows.Step())
        if (!AddComboItem(control, std::to_string(rows.ColumnInt(0)).c_str(), nullptr)) return false;
    return true;
}

bool WindowSystem::AddComboItem(uint32_t control, const char* item, MeroFD* valueField) {
    Control* found = Find(nullptr, control);
    if (found == nullptr || item == nullptr) return false;
    found->items.push_back({item, valueField});
    return true;
}

bool WindowSystem::AddNameListItems(uint32_t control, uint32_t list, MeroFD* valueField) {
    Control* found = Find(nullptr, control);
    if (found == nullptr || !nameLists_) return false;
    // Cleared only once the control and the list source are known, so a refusal keeps the old
    // items.
    found->items.clear();
    for (auto& [number, text] : nameLists_(list)) found->items.push_back({std::move(text), valueField, number});
    return true;
}

bool WindowSystem::AddDataSetItems(uint32_t control, const decl::kavune::ComboDataSetList& list) {
    Control* found = Find(nullptr, control);
    if (found == nullptr || list.dataSet == nullptr || list.code == nullptr || list.name == nullptr) return false;
    const auto valueOf = [](const MeroFD* field) {
        const std::string text = values::FieldText(field);
        return text.substr(text.find('=') + 1);
    };
    found->items.clear();
    BaseServiceObject& service = host_.platform().baseService();
    // The data set's own position is used: it is moved to the top and left after the last row.
    service.Top(list.dataSet);
    while (service.Next(list.dataSet) != 0) {
        const std::string code = valueOf(list.code);
        std::optional<int> number;
        // Code "12" gives the number 12; an empty code or "A7" leaves it unset, and
        // ShowNameListEntry then passes the item over.
        if (!code.empty() && code.find_first_not_of("-0123456789") == std::string::npos) number = std::stoi(code);
        found->items.push_back({valueOf(list.name), list.code, number});
    }
    return true;
}

// Changes only the control's text; ShowControlValue also writes the bound field.
bool WindowSystem::ShowControlText(uint32_t control, const std::string& text) {
    Control* found = Find(nullptr, control);
    if (found == nullptr) return false;
    found->text = text;
    return true;
}

bool WindowSystem::ShowControlValue(uint32_t control, const std::string& text) {
    Control* found = Find(nullptr, control);
    if (found == nullptr) return false;
    found->text = text;
    SetField(found->field, text, found->definition.name);
    return true;
}

bool WindowSystem::FocusOffersItem() {
    if (forms_.empty()) return false;
    Control* focused = Find(forms_.back()->frame, forms_.back()->focus);
    // A registered combo counts even while its item list is empty.
    return focused != nullptr && (focused->combo != nullptr || !focused->items.empty());
}

// A command to a combo goes to its item procedure as a message.
void WindowSystem::CtlCommand(int command, MeroBFrame* frame, uint32_t control) {
    // Logged before the lookup, so a command to an unknown control leaves a trace too.
    Log("CtlCommand", std::to_string(command) + ", " + Hex(control));
    Control* found = Find(frame, control);
    if (found != nullptr && found->combo != nullptr) SendCombo(found->combo, command);
}

}  // namespace velta::host
