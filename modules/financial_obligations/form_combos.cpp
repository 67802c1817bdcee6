#include "form_combos.h"

#include "card_fields.h"
#include "form.h"
#include "velta/abi/procs/dezorav.h"
#include "velta/abi/procs/kavune.h"
#include "velta/proxies.h"

namespace velta::brasko {
namespace {

namespace k = decl::kavune;
namespace dz = decl::dezorav;

constexpr uint32_t kCounterpartyCodeControl = 0x6000005;

rt::Proxy<k::f_cmbAddUsrCombo_> f_cmbAddUsrCombo_;
rt::Proxy<dz::b_PtnFinProc_> b_PtnFinProc_;

}  // namespace

void AttachRfoCombos() {
    // KAVUNE keeps a copy of the block: the addresses in it are what must outlive the call.
    const dz::PartnerComboBlock counterparty{&g_header.counterparty, g_header.counterpartyCode, 1};
    f_cmbAddUsrCombo_(kCounterpartyControl, kCounterpartyCodeControl, k::AsComboProc(b_PtnFinProc_.Entry()),
                      &counterparty, static_cast<int>(sizeof counterparty));
}

}  // namespace velta::brasko
