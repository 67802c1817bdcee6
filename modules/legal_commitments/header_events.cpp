#include "header_events.h"

#include "basis_currency.h"
#include "commitment_basis.h"
#include "commitment_editor.h"
#include "commitment_header.h"
#include "document_card.h"
#include "document_form.h"
#include "document_run.h"
#include "form_combos.h"
#include "form_scripts.h"
#include "header_rules.h"
#include "header_states.h"
#include "obligation_tables.h"
#include "validity_period.h"
#include "velta/abi/procs/dezorav.h"
#include "velta/abi/procs/kavune.h"
#include "velta/abi/procs/oskeld.h"
#include "velta/controls.h"
#include "velta/proxies.h"
#include "velta/tables.h"
#include "velta/text.h"
#include "velta/values.h"

namespace velta::savrel {
namespace {

namespace ob = obligations;

constexpr uint8_t kTreasuryBit = 2;  // of sRub_Vc: accepted by the treasury

rt::Proxy<decl::kavune::s_Cmb_ReadItemID_> s_Cmb_ReadItemID_;

void ReadBasisCombos() {
    if (ob::g_commitmentHeader.dcTpNum != 0) s_Cmb_ReadItemID_(kBasisControl, 0);
    s_Cmb_ReadItemID_(kCounterpartyControl, 0);
}

void TakeBasisType() {
    UobClearBasis();
    RefreshUobHeader();
    ReadBasisCombos();
    rt::XRefreshCtl(CommitmentForm(), kKekvGrid);
    rt::XRefreshForm(CommitmentForm());
}

// The registration code of a legal entity, the personal tax number of anyone else.
void TakeCounterparty() {
    static rt::Proxy<decl::dezorav::f_Ptn_Read_> f_Ptn_Read_;
    ob::CommitmentHeader& h = ob::g_commitmentHeader;
    decl::dezorav::PartnerRecord partner{};
    if (f_Ptn_Read_(&h.kAgRcd, nullptr, nullptr, 0, &partner) != 0)
        rt::XStrCopy(h.kAgEg, partner.legalEntity == 1 ? partner.registrationCode : partner.personalCode,
                     decl::dezorav::kRegistrationCodeChars);
    rt::XRedrawCtl(CommitmentForm(), kCounterpartyCodeControl);
}

// The lines and analytics of the previous basis document go; tRubAnl keeps its index.
void EmptyBasisTables() {
    rt::XClearRecord(&ob::g_tmKekvTable);
    for (TableDescr* table : {&ob::g_tmKekvTable, &ob::g_tFinAnlTable, &ob::g_anlTreeTable, &ob::g_rubAnlTable}) {
        if (rt::XIsOpen(table) == 0) continue;
        const uint32_t index = rt::XCurIndex(table);
        rt::XDeleteAll(table);
        rt::XSelectIndex(table, index);
    }
}

void TakeBasisSum() {
    static rt::Proxy<decl::oskeld::f_Dog_OpSumCalc_> f_Dog_OpSumCalc_;
    ob::CommitmentHeader& h = ob::g_commitmentHeader;
    if (h.dcTpNum == kBasisContract && h.opRcd != 0)
        f_Dog_OpSumCalc_(h.opRcd, ob::CommitmentField("sRub_DcSm"), 0, 0);
    else
        h.dcSm = h.dcSm0;
}

// A basis document in a currency the accounting object cannot take is not chosen: it would be
// stored as a sum of the object's currency.
bool TakeBasisDocument() {
    RefreshUobHeader();
    const ob::CommitmentHeader& h = ob::g_commitmentHeader;
    if (h.dcTpNum == 0 || (ob::g_rubRec.flgCls != 0 && g_editor.savedOnce != 0)) return true;
    EmptyBasisTables();
    TakeBasisSum();
    CheckUobEstimateLink();
    if (!CheckUobBasisCurrency(UobObjectCurrency())) {
        UobClearBasis();
        RefreshUobHeader();
        rt::XRefreshForm(CommitmentForm());
        return false;
    }
    UobValidityPeriod();
    s_Cmb_ReadItemID_(kCounterpartyControl, 0);
    g_run.kekvComboMode = 2;
    rt::XRefreshCtl(CommitmentForm(), kKekvGrid);
    rt::XRefreshForm(CommitmentForm());
    return true;
}

// A check box of a stored commitment counts as its first save for the header's states.
void TakeCheckBox() {
    rt::XAcceptInput(CommitmentForm());
    if (g_run.request.mode != kUobNew) g_editor.savedOnce = 1;
}

void TakeProcurement() {
    ob::RubRecRecord& record = ob::g_rubRec;
    TakeCheckBox();
    if (record.prZkp == 0) record.cdZkp[0] = '\0';
    const bool open = (g_run.editable != 0 || g_editor.savedOnce != 0) && record.prZkp != 0;
    XEnableCtlFlag(CommitmentForm(), kProcurementCodeControl, open);
    XShowCtl(CommitmentForm(), kProcurementCodeControl, open);
    rt::XRefreshForm(CommitmentForm());
}

void TakeTreasury() {
    ob::CommitmentHeader& h = ob::g_commitmentHeader;
    TakeCheckBox();
    rt::XSetBit(&h.vc, kTreasuryBit, g_treasuryAccepted);
    ob::g_rubRec.vc = h.vc;
    rt::XRefreshForm(CommitmentForm());
}

}  // namespace

int UobHeaderChanged(uint32_t control) {
    if (rt::XWndQuery70(0) != 0) return 0;
    switch (control) {
        case kBasisTypeControl:
            TakeBasisType();
            break;
        case kCounterpartyControl:
            TakeCounterparty();
            break;
        case kBasisControl:
            // A script that set the basis document is not followed by the document's own steps.
            if (!UobScriptRunning() && !TakeBasisDocument()) return 1;
            break;
        case kProcurementControl:
            TakeProcurement();
            break;
        case kTreasuryControl:
            TakeTreasury();
            break;
        default:
            break;
    }
    return EndUobHeaderChange(control);
}

}  // namespace velta::savrel
