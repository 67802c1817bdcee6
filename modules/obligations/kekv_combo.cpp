/*
 * Attaches GRIBAL's KEKV dictionary procedure to a pair of controls through KAVUNE's user combo
 * call.
 */
#include "kekv_combo.h"

#include "velta/abi/procs/gribal.h"
#include "velta/abi/procs/kavune.h"
#include "velta/proxies.h"

namespace velta::obligations {

void AttachKekvCombo(uint32_t codeControl, uint32_t nameControl, uint32_t mode, uint32_t* modeCell, int32_t* record) {
    namespace kavune = decl::kavune;
    static rt::Proxy<kavune::f_cmbAddUsrCombo_> f_cmbAddUsrCombo_;
    static rt::Proxy<decl::gribal::s_SP_ProcCmb_> s_SP_ProcCmb_;
    // The block carries the two pointers, not their values, so both cells must live as long as the
    // combo uses them.
    const decl::gribal::KekvComboBlock block{mode, modeCell, record, 0};
    f_cmbAddUsrCombo_(codeControl, nameControl, kavune::AsComboProc(s_SP_ProcCmb_.Entry()), &block,
                      static_cast<int>(sizeof block));
}

}  // namespace velta::obligations
