/*
 * Answers interface requests by the object's kind and writes the operations called through those
 * interfaces to the call log.
 */
#include "window_objects.h"

#include <cstdio>

namespace velta::host {

void* Control::Interface(const Guid& iid) {
    // The cast to a base comes before the change to void*, because the bases lie at different
    // addresses and the caller reads the pointer as that base.
    if (iid == IID_KavuneControl) return static_cast<Kavune::TObject*>(this);
    if (iid == Kavune::IID_WidgetIfE && definition.kind == "grid") return static_cast<Kavune::IWidgetIfE*>(this);
    if (iid == Kavune::IID_WidgetIfF && definition.kind == kFormObjectKind)
        return static_cast<Kavune::IWidgetIfF*>(this);
    return nullptr;
}

std::string Control::Label() const {
    if (definition.kind == kFormObjectKind) return "\"" + definition.name + "\"";
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%x", definition.id);
    return hex;
}

void Control::Op41(int value) { transcript_.Call("window.Op41(" + Label() + ", " + std::to_string(value) + ")"); }

void Control::Op4(int value) { transcript_.Call("window.Op4(" + Label() + ", " + std::to_string(value) + ")"); }

}  // namespace velta::host
