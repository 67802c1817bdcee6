/*
 * Stands behind the controls, grid columns and form object of a running form, turning requests on
 * them into small state changes and call-log lines. A control hands out an interface by its kind,
 * and column requests made on it are looked up by number and passed to the matching column, which
 * stores the field and writes the log line. Labels made here tell the log which object was meant.
 */
#include "window_objects.h"

#include <cstdio>

namespace velta::host {

namespace {

// A null text gives an empty pair of quotes, so clearing a column's field is logged as "".
std::string Quoted(const char* text) { return std::string("\"") + (text ? text : "") + "\""; }

}  // namespace

Kavune::TObject* GridColumn::ControlObject() { return &grid_; }

void GridColumn::SetFD(MeroFD* fd) {
    field_ = fd;
    transcript_.Call("window.SetColumnFD(" + grid_.Label() + ", " + std::to_string(number_) + ", " +
                     Quoted(fd != nullptr ? fd->name : nullptr) + ")");
}

void GridColumn::SetTotalFD(MeroFD* fd) {
    totalField_ = fd;
    transcript_.Call("window.SetColumnTotal(" + grid_.Label() + ", " + std::to_string(number_) + ", " +
                     Quoted(fd != nullptr ? fd->name : nullptr) + ")");
}

void GridColumn::SetPresentation(int presentation) {
    transcript_.Call("window.ColumnPresentation(" + grid_.Label() + ", " + std::to_string(number_) + ", " +
                     std::to_string(presentation) + ")");
}

// Each cast picks the base subobject before the pointer loses its type, so the caller must use the
// result as exactly the interface it asked for.
void* GridColumn::Interface(const Guid& iid) {
    if (iid == IID_KavuneControl) return static_cast<Kavune::TObject*>(this);
    if (iid == Kavune::IID_WidgetIfD) return static_cast<Kavune::IWidgetIfD*>(this);
    return nullptr;
}

void GridColumn::SetCaption(const char* text) {
    caption_ = text != nullptr ? text : "";
    transcript_.Call("window.ColumnCaption(" + grid_.Label() + ", " + std::to_string(number_) + ", " + Quoted(text) +
                     ")");
}

Kavune::TColumn* Control::Column(uint32_t number) {
    // Matches the number, not the position, since columns may carry numbers with gaps. On
    // duplicates the earliest added wins.
    for (const auto& column : columns)
        if (column->Number() == number) return column.get();
    return nullptr;
}

int Control::SetColumn(uint32_t number, MeroFD* fd) {
    Kavune::TColumn* column = Column(number);
    // An unknown number answers 0 and leaves no log line, because the logging happens in the
    // column.
    if (column == nullptr) return 0;
    column->SetFD(fd);
    return 1;
}

int Control::SetColumnTotal(uint32_t number, MeroFD* fd) {
    Kavune::TColumn* column = Column(number);
    if (column == nullptr) return 0;
    column->SetTotalFD(fd);
    return 1;
}

void* Control::Interface(const Guid& iid) {
    const bool grid = definition.kind == "grid";
    if (iid == IID_KavuneControl) return static_cast<Kavune::TObject*>(this);
    if (iid == Kavune::IID_WidgetIfA && grid) return static_cast<Kavune::IWidgetIfA*>(this);
    if (iid == Kavune::IID_WidgetIfB && grid) return static_cast<Kavune::IWidgetIfB*>(this);
    if (iid == Kavune::IID_WidgetIfC && grid) return static_cast<Kavune::IWidgetIfC*>(this);
    if (iid == Kavune::IID_WidgetIfE && grid) return static_cast<Kavune::IWidgetIfE*>(this);
    if (iid == Kavune::IID_WidgetIfF && definition.kind == kFormObjectKind)
        return static_cast<Kavune::IWidgetIfF*>(this);
    return nullptr;
}

std::string Control::Label() const {
    // The form is logged by its quoted name, other controls by hexadecimal identifier: 31 becomes
    // 0x1f.
    if (definition.kind == kFormObjectKind) return Quoted(definition.name.c_str());
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%x", definition.id);
    return hex;
}

void Control::Call(const std::string& operation, const std::string& arguments) {
    transcript_.Call("window." + operation + "(" + Label() + ", " + arguments + ")");
}

// The headless grid draws nothing: the call log keeps what was asked.
int Control::RedrawTotalRow(int flag) {
    Call("RedrawTotalRow", std::to_string(flag));
    return 1;
}

int Control::Op4(int flag) {
    Call("Op4", std::to_string(flag));
    return 1;
}

int Control::ShowColumn(uint32_t number, int flag) {
    Call("ShowColumn", std::to_string(number) + ", " + std::to_string(flag));
    // The request is already logged here; only the answer tells whether the column exists.
    return Column(number) != nullptr ? 1 : 0;
}

void Control::Op41(int value) { Call("Op41", std::to_string(value)); }

void Control::SetScreenForm(int number) { Call("SetScreenForm", std::to_string(number)); }

}  // namespace velta::host
