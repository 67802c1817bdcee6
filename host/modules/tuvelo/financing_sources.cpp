/*
 * Serves the sources of the TUVELO table from the work database: the code and name behind a record
 * number, and the messages of a combo that picks a source by its code. Both registered procedures
 * end in GetCodeName, one directly, the other through Show, which blanks the fields when no row is
 * found. Texts go into the caller's own fields and the chosen record number into the block's
 * source. Nothing is kept between calls; the store and the windows are reached through the current
 * host each time.
 */
#include "financing_sources.h"

#include <string>

#include "core/host.h"
#include "core/linker.h"
#include "storage/catalogue.h"
#include "tables/base_service.h"
#include "values/text.h"
#include "velta/abi/procs/kavune.h"
#include "velta/abi/procs/tuvelo.h"
#include "windows/window_system.h"

namespace velta::host {

namespace {

namespace tuvelo = decl::tuvelo;

storage::Connection& Store() { return Host::Current()->tables().Catalogue().WorkConnection(); }

// A text into a text field, cut to its width; no field, or one that is not a text, takes nothing.
void PutText(MeroFD* field, const std::string& text) {
    if (field == nullptr || field->type != kTypeText || field->storage == nullptr) return;
    values::CopyStr(static_cast<char*>(field->storage), text.c_str(), field->length);
}

// Record 0 stands for no source and is answered before the query runs. On an answer of 0 neither
// field has been touched, so a caller that wants them blank must do it, as Show does.
int GetCodeName(int32_t source, MeroFD* code, MeroFD* name) {
    storage::Statement row = Store().Prepare("SELECT Tuvelo_Cd, Tuvelo_Nm FROM TUVELO WHERE Tuvelo_Rcd = ?1");
    if (source == 0 || !row.Bind(1, int64_t{source}).Step()) return 0;
    PutText(code, storage::TextOf(row.Column(0)));
    PutText(name, storage::TextOf(row.Column(1)));
    return 1;
}

// The registered form of GetCodeName: an exception ends here as a note and 0 instead of passing on
// into the calling module.
int ReadCodeName(int32_t source, MeroFD* code, MeroFD* name) {
    try {
        return GetCodeName(source, code, name);
    } catch (const std::exception& error) {
        Host::Current()->transcript().Note(std::string("TUVELO f_TuveloS_Get_Cd_Nm_: ") + error.what());
        return 0;
    }
}

// Control 0 gives a null field, which PutText ignores, so the combo works with a code or a name
// control alone.
MeroFD* ControlField(uint32_t control) {
    return control != 0 ? Host::Current()->windows().ControlFD(nullptr, control) : nullptr;
}

int Offer(Host& host, uint32_t control) {
    storage::Statement rows = Store().Prepare("SELECT Tuvelo_Cd FROM TUVELO ORDER BY Tuvelo_Cd");
    while (rows.Step())
        if (!host.windows().AddComboItem(control, storage::TextOf(rows.Column(0)).c_str(), nullptr)) return 0;
    return 1;
}

int Show(uint32_t codeControl, uint32_t nameControl, int32_t source) {
    MeroFD* code = ControlField(codeControl);
    MeroFD* name = ControlField(nameControl);
    if (GetCodeName(source, code, name) != 0) return 1;
    PutText(code, "");
    PutText(name, "");
    return 0;
}

// The source of the code shown becomes the caller's; an unknown code leaves it without one.
int TakeShownCode(uint32_t codeControl, uint32_t nameControl, int32_t& source) {
    MeroFD* code = ControlField(codeControl);
    const std::string shown = code != nullptr && code->type == kTypeText ? static_cast<const char*>(code->storage) : "";
    storage::Statement row = Store().Prepare("SELECT Tuvelo_Rcd FROM TUVELO WHERE Tuvelo_Cd = ?1");
    // The source is assigned on a hit and on a miss alike, so an old number cannot outlive an
    // edited code. If the code belongs to record 7, Show then fills both fields from row 7; if it
    // is unknown, the source is 0 and both go blank.
    source = !shown.empty() && row.Bind(1, shown).Step() ? static_cast<int32_t>(row.ColumnInt(0)) : 0;
    return Show(codeControl, nameControl, source);
}

int SourceCombo(int message, uint32_t codeControl, uint32_t nameControl, tuvelo::SourceComboBlock* block) {
    namespace kavune = decl::kavune;
    Host& host = *Host::Current();
    if (block == nullptr || block->source == nullptr) return 0;
    try {
        switch (message) {
            case kavune::kComboSelect:
                // Without a code control the list goes to the name control, still filled with
                // codes.
                return Offer(host, codeControl != 0 ? codeControl : nameControl);
            case kavune::kComboEdited:
                return TakeShownCode(codeControl, nameControl, *block->source);
            case kavune::kComboShow:
                return Show(codeControl, nameControl, *block->source);
            case kavune::kComboClear:
                *block->source = 0;
                // Show answers 0 for source 0 even though it has blanked the fields, so its answer
                // is dropped.
                Show(codeControl, nameControl, 0);
                return 1;
            default:
                return 0;
        }
    } catch (const std::exception& error) {
        host.transcript().Note(std::string("TUVELO f_ProcCmb_SprSF_: ") + error.what());
        return 0;
    }
}

}  // namespace

void RegisterFinancingSources(Host& host) {
    ProcedureTable& tuvelo = host.linker().HostModule("TUVELO");
    tuvelo.Add<tuvelo::f_TuveloS_Get_Cd_Nm_, &ReadCodeName>();
    tuvelo.Add<tuvelo::f_ProcCmb_SprSF_, &SourceCombo>();
}

}  // namespace velta::host
