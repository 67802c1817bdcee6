/*
 * Serves LANTEM's org-unit combo from the table SOu. ProcCmbOu branches on the combo message:
 * selecting lists the ids, while edited and show only check that the cell's org unit exists and
 * leave the cell as it is. The shared field g_pickedOrgUnit ties the listed items to the caller's
 * cell, so that cell has to stay valid as long as an item can be picked.
 */
#include "org_unit_combo.h"

#include <string>

#include "core/host.h"
#include "core/transcript.h"
#include "storage/catalogue.h"
#include "tables/base_service.h"
#include "velta/abi/procs/kavune.h"
#include "windows/window_system.h"

namespace velta::host {

namespace {

// A picked item's text goes into the cell of the block the combo was opened with.
MeroFD g_pickedOrgUnit = DataField("OrgUnit", nullptr, kTypeInt16);

storage::Connection& Store() { return Host::Current()->tables().Catalogue().WorkConnection(); }

int Offer(uint32_t control, int16_t* orgUnit) {
    // Set before the first item is added, since the items carry this field's address. Opening the
    // combo for another block points the same field at that block's cell.
    g_pickedOrgUnit.storage = orgUnit;
    storage::Statement rows = Store().Prepare("SELECT Ou_Rcd FROM SOu ORDER BY Ou_Rcd");
    while (rows.Step())
        if (!Host::Current()->windows().AddComboItem(control, std::to_string(rows.ColumnInt(0)).c_str(),
                                                     &g_pickedOrgUnit))
            return 0;
    // An empty SOu also ends here with 1; 0 means that the window system refused an item.
    return 1;
}

int Exists(int16_t orgUnit) {
    storage::Statement row = Store().Prepare("SELECT 1 FROM SOu WHERE Ou_Rcd = ?1");
    return row.Bind(1, int64_t{orgUnit}).Step() ? 1 : 0;
}

}  // namespace

int ProcCmbOu(int message, uint32_t codeControl, uint32_t nameControl, decl::lantem::OrgUnitComboBlock* block) {
    namespace kavune = decl::kavune;
    if (block == nullptr || block->orgUnit == nullptr) return 0;
    try {
        switch (message) {
            case kavune::kComboSelect:
                return Offer(codeControl != 0 ? codeControl : nameControl, block->orgUnit);
            case kavune::kComboEdited:
            case kavune::kComboShow:
                return Exists(*block->orgUnit);
            default:
                return 0;
        }
    } catch (const std::exception& error) {
        Host::Current()->transcript().Note(std::string("LANTEM f_ProcCmbOu_: ") + error.what());
        return 0;
    }
}

}  // namespace velta::host
