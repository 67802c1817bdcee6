/*
 * Connects the filter controls of a detail window to the values that restrict its rows. Attaching
 * hands each combo a block with the address of its filter value, so a pick writes straight into
 * that value. A filter that does not apply is set to 0, which takes any row, and its control is
 * hidden or disabled. The header flags in g_tervane must be loaded before the combos are attached.
 */
#include "detail_filters.h"

#include "combos.h"
#include "estimate_tables.h"
#include "estimates/exports.h"
#include "module_fields.h"
#include "velta/abi/procs/kavune.h"
#include "velta/controls.h"
#include "velta/module.h"
#include "velta/values.h"

namespace velta::estimates {

namespace {

namespace kavune = decl::kavune;
namespace tervane = decl::tervane;

constexpr uint32_t kKekvFilter = 0x6000001;
constexpr uint32_t kKpkvFilter = 0x6000002;
constexpr uint32_t kOrganisationFilter = 0x6000003;
constexpr uint32_t kKdbFilter = 0x6000004;
constexpr uint32_t kAdditionalKekvFilter = 0x6000006;
// 6 is 2 + 4: the low two bits name type bit 2, and the 4 widens the list.
constexpr uint8_t kAdditionalKekvKinds = 6;

// A plan of use is kept under its additional KEKV; the combo shows a copy, so a pick leaves the
// estimate's header as it is.
int32_t g_additionalKekv = 0;

rt::Proxy<kavune::f_cmbAddUsrCombo_> f_cmbAddUsrCombo_;

void AttachKekv(MeroBFrame* frame, KekvFilter kekv) {
    // Static, because its address is handed to the combo and has to stay valid after this function
    // returns; the same holds for the other blocks here.
    static tervane::KekvComboBlock block;
    if (kekv.off) {
        // A value left from before would go on restricting rows through a control the user can no
        // longer change.
        g_values.kekv = 0;
        if (MeroFD* code = rt::XCtlFD(frame, kKekvFilter)) rt::XSetFldText(code, "0000");  // "Без КЕКВ"
        XEnableCtl(frame, kKekvFilter, 0);
        return;
    }
    block = {&g_values.kekv, kekv.kinds};
    f_cmbAddUsrCombo_(kKekvFilter, 0, KshKEKVCmbProc, &block, static_cast<int>(sizeof block));
}

void AttachAdditionalKekv(MeroBFrame* frame) {
    static tervane::KekvComboBlock block;
    if (g_tervane.view == 0) {
        g_additionalKekv = 0;
        XShowCtl(frame, kAdditionalKekvFilter, 0);
        return;
    }
    g_additionalKekv = g_tervane.kekvDop;
    block = {&g_additionalKekv, kAdditionalKekvKinds};
    f_cmbAddUsrCombo_(kAdditionalKekvFilter, 0, KshKEKVCmbProc, &block, static_cast<int>(sizeof block));
}

}  // namespace

MeroFD g_prmKshKEKVDop = DataField("prmKshKEKVDop", &g_additionalKekv, kTypeInt32);

// The flags add up: an estimate with sKekv and nKekv set gives 1 + 16 = 17. When noKekv is set,
// AttachKekv ignores the kinds.
KekvFilter EstimateKekvFilter() {
    const auto kinds = static_cast<uint8_t>((g_tervane.sKekv != 0 ? 1 : 0) | (g_tervane.kekv != 0 ? 2 : 0) |
                                            (g_tervane.kKekv != 0 ? 4 : 0) | (g_tervane.nKekv != 0 ? 16 : 0));
    return {kinds, g_tervane.noKekv != 0};
}

// Credits give 16 only when nKekv is set and kKekv is not, otherwise 4. Allocations give 1 with
// sKekv, otherwise 2. Exactly one kind results, and the filter is never off.
KekvFilter CertificateKekvFilter(bool credits) {
    if (credits) return {static_cast<uint8_t>(g_tervane.nKekv == 0 || g_tervane.kKekv != 0 ? 4 : 16), false};
    return {static_cast<uint8_t>(g_tervane.sKekv != 0 ? 1 : 2), false};
}

void AttachFilterCombos(MeroBFrame* frame, KekvFilter kekv) {
    static tervane::KpkComboBlock kpkv;
    static tervane::KdbComboBlock kdb;
    AttachKekv(frame, kekv);
    // Budget and year are copied at this moment, so a later change of either needs the combos
    // attached again.
    kpkv = {&g_values.kpkv, static_cast<uint8_t>(g_tervane.bjt), g_values.year};
    f_cmbAddUsrCombo_(kKpkvFilter, 0, KshKPKCmbProc, &kpkv, static_cast<int>(sizeof kpkv));
    CmbAddItemKshOrg(kOrganisationFilter, 0, &g_values.org, g_values.year);
    AttachAdditionalKekv(frame);
    if (g_tervane.fond != 0 || g_tervane.kdb != 0) {
        kdb = {&g_values.kdb, g_values.year};
        f_cmbAddUsrCombo_(kKdbFilter, 0, KshKDBCmbProc, &kdb, static_cast<int>(sizeof kdb));
    } else {
        // Zeroed along with hiding, so that no invisible KDB restricts the rows.
        g_values.kdb = 0;
        XShowCtl(frame, kKdbFilter, 0);
    }
}

bool IsFilterControl(intptr_t control) {
    return control == kKekvFilter || control == kKpkvFilter || control == kOrganisationFilter ||
           control == kKdbFilter || control == kAdditionalKekvFilter;
}

void ShowFilter(intptr_t control) {
    static rt::Proxy<kavune::s_Cmb_ReadItemID_> s_Cmb_ReadItemID_;
    s_Cmb_ReadItemID_(static_cast<uint32_t>(control), 0);
}

void ClearFilters() { g_values.kekv = g_values.kpkv = g_values.org = g_values.kdb = g_additionalKekv = 0; }

}  // namespace velta::estimates
