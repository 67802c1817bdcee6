/*
 * Hooks the dictionary's combo procedure to two controls, handing it a block with the page's mode
 * words and filter address; both must outlive the call, because the combo goes on using them.
 */
#include "kekv_filter_combo.h"

#include "velta/abi/procs/gribal.h"
#include "velta/abi/procs/kavune.h"
#include "velta/proxies.h"

namespace velta::ardelin {

void AttachKekvFilterCombo(uint32_t codeControl, uint32_t nameControl, KekvFilterMode& mode, int32_t* filter) {
    namespace k = decl::kavune;
    static rt::Proxy<k::f_cmbAddUsrCombo_> f_cmbAddUsrCombo_;
    static rt::Proxy<decl::gribal::s_SP_ProcCmb_> s_SP_ProcCmb_;
    const decl::gribal::KekvComboBlock block{0, mode, filter, 0};
    f_cmbAddUsrCombo_(codeControl, nameControl, k::AsComboProc(s_SP_ProcCmb_.Entry()), &block,
                      static_cast<int>(sizeof block));
}

}  // namespace velta::ardelin
