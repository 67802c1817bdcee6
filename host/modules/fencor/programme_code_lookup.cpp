/*
 * Answers a combo's messages for the codes of SysKbk: filling the list, taking an edited code,
 * showing a stored one and clearing it. The entry procedure at the end dispatches on the message;
 * the code lives in the caller's block, while the controls are looked up afresh by number in each
 * call. The look-up by code fills the name control, and its result decides whether the form is
 * told of a choice. Standard exceptions end in the entry procedure as a transcript note and the
 * answer 0.
 */
#include "fencor/programme_code_lookup.h"

#include <string>

#include "core/host.h"
#include "core/linker.h"
#include "storage/catalogue.h"
#include "tables/base_service.h"
#include "values/text.h"
#include "velta/abi/procs/fencor_programme_codes.h"
#include "velta/abi/procs/kavune.h"
#include "windows/window_system.h"

namespace velta::host {

namespace {

namespace fencor = decl::fencor;

// Both queries filter SysKbk_Prz on this value, so a code filed under another one is neither
// offered nor recognised.
constexpr int64_t kProgrammeCode = 1;

storage::Connection& Store() { return Host::Current()->tables().Catalogue().WorkConnection(); }

// Writes into the field's storage behind the control's back, hence the redraw; a zero control or a
// field that cannot take text is skipped silently.
void PutName(uint32_t nameControl, const std::string& name) {
    MeroFD* field = nameControl != 0 ? Host::Current()->windows().ControlFD(nullptr, nameControl) : nullptr;
    if (field == nullptr || field->type != kTypeText || field->storage == nullptr) return;
    values::CopyStr(static_cast<char*>(field->storage), name, field->length);
    Host::Current()->windows().RedrawControl(nullptr, nameControl);
}

int Offer(uint32_t control) {
    storage::Statement rows = Store().Prepare("SELECT SysKbk_Cd FROM SysKbk WHERE SysKbk_Prz = ?1 ORDER BY SysKbk_Cd");
    rows.Bind(1, kProgrammeCode);
    // The first entry the combo refuses ends the filling with 0; an empty table still answers 1.
    while (rows.Step())
        if (!Host::Current()->windows().AddComboItem(control, storage::TextOf(rows.Column(0)).c_str(), nullptr))
            return 0;
    return 1;
}

// The name of the block's code into the name control; false for an unknown code, whose name is
// emptied only when the code was edited, so showing a form never empties a stored name.
bool ShowName(const fencor::ProgrammeCodeBlock& block, uint32_t nameControl, bool edited) {
    const std::string code = std::string(values::TrimRightView(block.code));
    storage::Statement row = Store().Prepare("SELECT SysKbk_Nm FROM SysKbk WHERE SysKbk_Cd = ?1 AND SysKbk_Prz = ?2");
    // An empty code never steps the statement, so the row's column may be read only when found is
    // true.
    const bool found = !code.empty() && row.Bind(1, code).Bind(2, kProgrammeCode).Step();
    if (found || edited) PutName(nameControl, found ? storage::TextOf(row.Column(0)) : std::string());
    return found;
}

// The code shown becomes the caller's; a known one is told to the form as chosen.
int TakeShownCode(const fencor::ProgrammeCodeBlock& block, uint32_t codeControl, uint32_t nameControl) {
    MeroFD* shown = codeControl != 0 ? Host::Current()->windows().ControlFD(nullptr, codeControl) : nullptr;
    // The storage comparison avoids copying the code onto itself when the control is bound
    // directly to the block.
    if (shown != nullptr && shown->type == kTypeText && shown->storage != nullptr && shown->storage != block.code)
        values::CopyStr(block.code, static_cast<const char*>(shown->storage), fencor::kProgrammeCodeChars);
    // An unknown code stays in the block, but its name is emptied and the form gets no command.
    if (!ShowName(block, nameControl, true)) return 0;
    Host::Current()->windows().SendCommandEx(fencor::kProgrammeCodeChosen, static_cast<int>(codeControl));
    return 1;
}

int ProgrammeCodeLookup(int message, uint32_t codeControl, uint32_t nameControl, fencor::ProgrammeCodeBlock* block) {
    namespace kavune = decl::kavune;
    if (block == nullptr || block->code == nullptr) return 0;
    try {
        switch (message) {
            case kavune::kComboSelect:
                return Offer(codeControl != 0 ? codeControl : nameControl);
            case kavune::kComboEdited:
                return TakeShownCode(*block, codeControl, nameControl);
            case kavune::kComboShow:
                return ShowName(*block, nameControl, false) ? 1 : 0;
            case kavune::kComboClear:
                block->code[0] = '\0';
                // The code is empty by now, so this only empties the name; its false result is
                // expected and dropped.
                ShowName(*block, nameControl, true);
                return 1;
            default:
                return 0;
        }
    } catch (const std::exception& error) {
        Host::Current()->transcript().Note(std::string("FENCOR b_SysKbkProc_: ") + error.what());
        return 0;
    }
}

}  // namespace

void RegisterProgrammeCodeLookup(Host& host) {
    host.linker().HostModule("FENCOR").Add<fencor::b_SysKbkProc_, &ProgrammeCodeLookup>();
}

}  // namespace velta::host
