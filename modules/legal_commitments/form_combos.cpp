/*
 * Attaches two combos of the window library to commitment fields and takes over a contract's
 * estimate link where the commitment has none. The estimate combo has to be attached first,
 * because that step fills g_estimateLink, which the later check uses for its own lookup and as the
 * pattern for the contract's. Both lookups share one cell in the save's context, so a link taken
 * over needs no copying before the save.
 */
#include "form_combos.h"

#include "basis_currency.h"
#include "commitment_card.h"
#include "commitment_editor.h"
#include "commitment_header.h"
#include "commitment_save.h"
#include "document_run.h"
#include "header_rules.h"
#include "obligation_tables.h"
#include "velta/abi/procs/dezorav.h"
#include "velta/abi/procs/kavune.h"
#include "velta/abi/procs/kelvos.h"
#include "velta/proxies.h"
#include "velta/tables.h"

namespace velta::savrel {
namespace {

namespace ob = obligations;
namespace kavune = decl::kavune;
namespace kv = decl::kelvos;

constexpr uint32_t kEstimateControl = 0x6000100;
constexpr int32_t kContractLinkKind = 3;

rt::Proxy<kavune::f_cmbAddUsrCombo_> f_cmbAddUsrCombo_;
rt::Proxy<kv::s_GetKelvos_> s_GetKelvos_;

// What the estimate combo and KELVOS read: the save's cell of the linked estimate record.
kv::KelvosLink g_estimateLink;

}  // namespace

void AttachUobEstimateCombo() {
    static rt::Proxy<kv::s_ProcCmb_Kelvos_> s_ProcCmb_Kelvos_;
    rt::ScopeRecBuf keep(&ob::g_rubRecTable);
    g_saveContext.estimate = 0;  // never the link of the commitment edited before
    // The block is emptied and filled again at each opening, and the cell, document kind and
    // record must be in place before the lookup below uses them.
    g_estimateLink = {};
    g_estimateLink.estimate = &g_saveContext.estimate;
    g_estimateLink.docKind = ob::kCommitmentDocCode;
    g_estimateLink.record = &ob::g_rubRec.rcd;
    s_GetKelvos_(&g_estimateLink);
    f_cmbAddUsrCombo_(0, kEstimateControl, kavune::AsComboProc(s_ProcCmb_Kelvos_.Entry()), &g_estimateLink,
                      static_cast<int>(sizeof g_estimateLink));
}

void AttachUobCounterpartyCombo() {
    static rt::Proxy<decl::dezorav::b_PtnFinProc_> b_PtnFinProc_;
    ob::CommitmentHeader& h = ob::g_commitmentHeader;
    if (g_run.request.mode == kUobNew) {
        h.kAgRcd = 0;
        h.kAgCd[0] = '\0';
    }
    const decl::dezorav::PartnerComboBlock block{&h.kAgRcd, h.kAgCd, 1};
    f_cmbAddUsrCombo_(kCounterpartyControl, kCounterpartyShortControl, kavune::AsComboProc(b_PtnFinProc_.Entry()),
                      &block, static_cast<int>(sizeof block));
}

void CheckUobEstimateLink() {
    static rt::Proxy<kavune::s_Cmb_ReadItemID_> s_Cmb_ReadItemID_;
    ob::CommitmentHeader& h = ob::g_commitmentHeader;
    // A nonzero lookup means the commitment has its own link, which wins over the contract's; a
    // basis of another type is never looked up.
    if (h.dcTpNum != kBasisContract || s_GetKelvos_(&g_estimateLink) != 0) return;
    // The copy keeps the pointer to the save's cell and changes only the kind and the record, so
    // g_estimateLink itself goes on describing the commitment.
    kv::KelvosLink contract = g_estimateLink;
    contract.docKind = kContractLinkKind;
    contract.record = &h.dcRcd;
    // With neither document linked, the commitment is not marked as changed.
    if (s_GetKelvos_(&contract) == 0) return;
    g_editor.changed |= kChangedDocument;  // the link taken over is the commitment's once saved
    s_Cmb_ReadItemID_(kEstimateControl, 1);
}

}  // namespace velta::savrel
