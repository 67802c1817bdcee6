/*
 * Gathers the form's present state into one UobMenuFacts, lets the rule table turn it into item
 * states and applies those to the menus. CurrentFacts reads the run and editor flags, the
 * commitment's record buffer, the tables' current rows and the answers of other modules.
 * RefreshUobMenus then shows two tools items separately, whatever the facts say.
 */
#include "command_states.h"

#include "command_rules.h"
#include "commitment_card.h"
#include "commitment_editor.h"
#include "document_run.h"
#include "obligation_list.h"
#include "obligation_tables.h"
#include "velta/abi/procs/jorval.h"
#include "velta/abi/procs/kavune.h"
#include "velta/abi/procs/peldor.h"
#include "velta/controls.h"
#include "velta/proxies.h"
#include "velta/tables.h"

namespace velta::savrel {
namespace {

namespace ob = obligations;
namespace kavune = decl::kavune;

// The null test comes first, so a list that is not there counts as no row and never reaches the
// table calls.
bool HasRow(TableDescr* table) { return table != nullptr && rt::XIsOpen(table) != 0 && rt::XHasRecord(table) != 0; }

UobMenuFacts CurrentFacts() {
    static rt::Proxy<kavune::s_Cmb_GetItem_> s_Cmb_GetItem_;
    static rt::Proxy<decl::jorval::f_Ssu_GetInfo_> f_Ssu_GetInfo_;
    static rt::Proxy<decl::peldor::f_Entry_GetDocStt_> f_Entry_GetDocStt_;
    UobMenuFacts facts;
    facts.grid = rt::XCurGrid();
    facts.editable = g_run.editable != 0;
    facts.accessEdit = g_run.accessEdit != 0;
    facts.savedOnce = g_editor.savedOnce != 0;
    facts.closed = ob::g_rubRec.flgCls != 0;
    facts.changed = g_editor.changed != 0;
    facts.comboItem = s_Cmb_GetItem_(0, 0) != 0;
    facts.kekvRow = HasRow(&ob::g_tmKekvTable);
    facts.obligationRow = HasRow(UobFinList());
    // Read even when the list has no row, so it counts only together with obligationRow. The cast
    // keeps it within 0 to 255: a byte 0xFF arrives as 255, not -1.
    facts.obligationStatus = static_cast<uint8_t>(g_obligationRow.stt);
    // The card tree's rows are the cards of the editor's own level until the cards page keeps
    // levels of its own.
    facts.cardRow = HasRow(&ob::g_anlTreeTable);
    facts.cardAtEditorLevel = true;
    const decl::jorval::PostingSettings* settings = f_Ssu_GetInfo_();
    // Missing settings count as postings not in use.
    facts.postingsInUse = settings != nullptr && settings->postingsEditable == 1;
    facts.postingState = f_Entry_GetDocStt_(ob::kCommitmentDocCode, ob::g_rubRec.rcd, 0);
    return facts;
}

}  // namespace

void RefreshUobMenus() {
    ob::ApplyMenuItemStates(UobMenuItemStates(CurrentFacts()));
    ob::ShowMenuItem(kToolsMenu, 1903);
    ob::ShowMenuItem(kToolsMenu, 291);
}

}  // namespace velta::savrel
