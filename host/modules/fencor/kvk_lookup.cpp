/*
 * Runs a lookup of codes in the table SYSKPK for a pair of form controls, one for the code and one
 * for the name. KvkLookup dispatches on the combo message: select lists the codes of the block's
 * type, show and edited look up the typed code, and clear empties it. Unlike a lookup by id, the
 * code is read from the control's bound text field, and the row's bookmark goes back through
 * block.record.
 */
#include "kvk_lookup.h"

#include <string>

#include "core/host.h"
#include "core/linker.h"
#include "storage/catalogue.h"
#include "tables/base_service.h"
#include "values/text.h"
#include "velta/abi/procs/fencor.h"
#include "velta/abi/procs/kavune.h"
#include "windows/window_system.h"

namespace velta::host {

namespace {

namespace fencor = decl::fencor;

storage::Connection& Store() { return Host::Current()->tables().Catalogue().WorkConnection(); }

// The text field bound to the control; null when it has none.
char* TextOf(uint32_t control) {
    MeroFD* field = Host::Current()->windows().ControlFD(nullptr, control);
    if (field == nullptr || field->type != kTypeText || field->storage == nullptr) return nullptr;
    return static_cast<char*>(field->storage);
}

void PutText(uint32_t control, const std::string& text) {
    MeroFD* field = Host::Current()->windows().ControlFD(nullptr, control);
    // TextOf makes the same field lookup and returns null for a missing field, so field->length is
    // read only when the field exists.
    if (char* storage = TextOf(control)) values::CopyStr(storage, text.c_str(), field->length);
}

int Offer(Host& host, uint32_t control, int16_t type) {
    storage::Statement rows = Store().Prepare("SELECT SysKpk_Cd FROM SYSKPK WHERE SYSKPK_TYPE = ?1 ORDER BY SysKpk_Cd");
    rows.Bind(1, int64_t{type});
    // Stops with 0 at the first code the window system does not take. A type without codes adds
    // nothing and returns 1.
    while (rows.Step())
        if (!host.windows().AddComboItem(control, storage::TextOf(rows.Column(0)).c_str(), nullptr)) return 0;
    return 1;
}

// Showing changes nothing when the code is not found, so opening a form never empties a stored name;
// an edited code of none empties it.
int Show(const fencor::KvkLookupBlock& block, uint32_t codeControl, uint32_t nameControl, bool edited) {
    // Null when the control has no text field; this then counts as a code that is not found.
    const char* code = TextOf(codeControl);
    storage::Statement row =
        Store().Prepare("SELECT bookmark, SYSKPK_NM FROM SYSKPK WHERE SysKpk_Cd = ?1 AND SYSKPK_TYPE = ?2");
    // Code and type must both match, so a code that exists only under another type is not found.
    const bool found = code != nullptr && row.Bind(1, std::string(code)).Bind(2, int64_t{block.type}).Step();
    if (!found && !edited) return 0;
    *block.record = found ? static_cast<int32_t>(row.ColumnInt(0)) : 0;
    // Reached for a found code or an edited one. If the user types an unknown code, the record
    // becomes 0 and the name is emptied; on show the function has already returned and both stay.
    PutText(nameControl, found ? storage::TextOf(row.Column(1)) : std::string());
    return found ? 1 : 0;
}

int KvkLookup(int message, uint32_t codeControl, uint32_t nameControl, fencor::KvkLookupBlock* block) {
    namespace kavune = decl::kavune;
    Host& host = *Host::Current();
    if (block == nullptr || block->record == nullptr) return 0;
    try {
        switch (message) {
            case kavune::kComboSelect:
                // The name control receives the list when there is no code control.
                return Offer(host, codeControl != 0 ? codeControl : nameControl, block->type);
            case kavune::kComboEdited:
                return Show(*block, codeControl, nameControl, true);
            case kavune::kComboShow:
                return Show(*block, codeControl, nameControl, false);
            case kavune::kComboClear:
                // The code is emptied before Show runs, because Show reads it back from the
                // control; the old code would be found again and its record kept.
                PutText(codeControl, "");
                Show(*block, codeControl, nameControl, true);
                return 1;
            default:
                return 0;
        }
    } catch (const std::exception& error) {
        host.transcript().Note(std::string("FENCOR b_SysKpkProc_: ") + error.what());
        return 0;
    }
}

}  // namespace

// Binds the lookup under the module name FENCOR, the same name its transcript notes carry.
void RegisterKvkLookup(Host& host) { host.linker().HostModule("FENCOR").Add<fencor::b_SysKpkProc_, &KvkLookup>(); }

}  // namespace velta::host
