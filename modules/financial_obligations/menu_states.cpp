/*
 * Gathers the facts the menu rule needs from the editor state, the record buffers, the grids and
 * the posting service, then applies the resulting item states. The facts are read afresh on each
 * refresh and nothing is cached, so the menus follow whatever records are current at that moment.
 */
#include "menu_states.h"

#include "analytics_tables.h"
#include "editor_state.h"
#include "form.h"
#include "menu_rules.h"
#include "obligation_tables.h"
#include "velta/abi/procs/peldor.h"
#include "velta/controls.h"
#include "velta/proxies.h"
#include "velta/tables.h"
#include "velta/values.h"

namespace velta::brasko {
namespace {

namespace ob = obligations;

rt::Proxy<decl::peldor::f_Entry_GetDocStt_> f_Entry_GetDocStt_;

// The data set a grid of the form shows has a current row (and, when a field is named, that field
// of the row is set).
bool GridHasRow(uint32_t grid, const char* field = nullptr) {
    TableDescr* rows = rt::XCtlBase(ObligationForm(), grid);
    if (rows == nullptr || rt::XHasRecord(rows) == 0) return false;
    if (field == nullptr) return true;
    // The field is looked up in the grid's own data set, and a name it lacks counts as no usable
    // row.
    const MeroFD* status = ob::FieldOf(*rows, field);
    return status != nullptr && rt::XFldIsSet(status) != 0;
}

RfoMenuFacts CurrentFacts() {
    RfoMenuFacts facts;
    facts.grid = rt::XCurGrid();
    facts.editable = g_editor.editable != 0;
    facts.modified = g_editor.modified != 0;
    facts.editPosted = g_editor.editPosted == 1;
    facts.status = static_cast<uint8_t>(ob::g_rubFin.stt);
    facts.postingState = f_Entry_GetDocStt_(ob::kObligationDocCode, ob::g_rubFin.rcd, 0);
    facts.kekvRow = rt::XHasRecord(&ob::g_tRubFkekTable) != 0;
    facts.bankRow = GridHasRow(kBankGrid, "BnkDoc_Stt");
    // With three levels, a row on level 2 is a group and one on level 3 a card. The test for zero
    // levels keeps 0 == 0 from passing as a card.
    facts.cardRow =
        rt::XHasRecord(&g_anlTreeTable) != 0 && g_anlContext.levels != 0 && g_anlContext.level == g_anlContext.levels;
    facts.attachRow = GridHasRow(kAttachGrid);
    return facts;
}

}  // namespace

void UpdateRfoMenuStates() {
    ob::ApplyMenuItemStates(RfoMenuItemStates(CurrentFacts()));
    ob::ShowMenuItem(kPostingMenu, kJournalItem);
}

}  // namespace velta::brasko
