/*
 * Applies the header rules to the live form. RefreshUobHeader gathers the facts from the global
 * header, run and editor state, has UobHeaderStatesOf turn them into states, then updates the
 * basis combo and after it the controls. FillUobBasisCombo can also be called on its own and
 * passes the header's fields and the line table to an imported procedure.
 */
#include "header_states.h"

#include "commitment_editor.h"
#include "commitment_header.h"
#include "dictionaries.h"
#include "document_form.h"
#include "document_run.h"
#include "header_rules.h"
#include "obligation_functions/exports.h"
#include "obligation_tables.h"
#include "velta/abi/procs/kavune.h"
#include "velta/controls.h"
#include "velta/proxies.h"
#include "velta/tables.h"

namespace velta::savrel {
namespace {

namespace ob = obligations;

UobHeaderFacts CurrentFacts() {
    const ob::CommitmentHeader& h = ob::g_commitmentHeader;
    UobHeaderFacts facts;
    facts.editable = g_run.editable != 0;
    facts.savedOnce = g_editor.savedOnce != 0;
    // The cast keeps the value within 0 to 255, so a type held in a signed byte does not turn
    // negative.
    facts.type = static_cast<uint8_t>(h.dcTpNum);
    facts.hasBasis = h.dcCd[0] != '\0';
    facts.procurement = ob::g_rubRec.prZkp != 0;
    facts.noLines = rt::XNotEmpty(&ob::g_tmKekvTable) == 0;
    return facts;
}

}  // namespace

void FillUobBasisCombo() {
    static rt::Proxy<decl::keltrin::f_cmbAddItemRD_> f_cmbAddItemRD_;
    ob::CommitmentHeader& h = ob::g_commitmentHeader;
    TableDescr* lines = &ob::g_tmKekvTable;
    const uint16_t dateLimit = g_cargo.noSevenDayLimit != 0 ? 0 : g_run.dayDate;
    f_cmbAddItemRD_(kBasisControl, 0, &h.dcTpNum, &h.dcRcd, &h.opRcd, &h.kAgRcd, h.kAgEg, &h.dcDate,
                    ob::CommitmentField("sRub_DcSm0"), &h.vc, h.cellX, h.cellY, lines,
                    ob::FieldOf(*lines, "KEKV_KEKRcd"), ob::FieldOf(*lines, "KEKV_Cd"), ob::FieldOf(*lines, "KEKV_Sm"),
                    &g_cargo.commitmentNumbering, dateLimit);
}

void RefreshUobHeader() {
    static rt::Proxy<decl::kavune::f_cmbRemoveItem_> f_cmbRemoveItem_;
    MeroBFrame* form = CommitmentForm();
    // The states are computed before the combo is touched, so a header field changed by the combo
    // calls would count only at the next refresh.
    const UobHeaderStates states = UobHeaderStatesOf(CurrentFacts());
    if (states.basisCombo == BasisCombo::kEmptied) f_cmbRemoveItem_(0, kBasisControl);
    if (states.basisCombo == BasisCombo::kFilled) FillUobBasisCombo();
    for (const UobControlState& state : states.controls) {
        // A value of -1 fails the test, so such a control keeps what the form already has.
        if (state.enabled >= 0) XEnableCtlFlag(form, state.control, state.enabled != 0);
        if (state.shown >= 0) XShowCtl(form, state.control, state.shown != 0);
    }
}

}  // namespace velta::savrel
