/*
 * Turns the restriction mask of an accounting object into three permission flags; mask 5 leaves
 * only editing allowed, and each load replaces all three.
 */
#include "access_flags.h"

#include "velta/abi/procs/lantem.h"
#include "velta/proxies.h"

namespace velta::ardelin {

AccessFlags g_access;

void LoadOuAccessFlags(int16_t orgUnit) {
    static rt::Proxy<decl::lantem::s_GetAccOuAct_> s_GetAccOuAct_;
    const uint32_t refused = s_GetAccOuAct_(orgUnit);
    g_access.canInsert = (refused & 1) == 0 ? 1 : 0;
    g_access.canEdit = (refused & 2) == 0 ? 1 : 0;
    g_access.canDelete = (refused & 4) == 0 ? 1 : 0;
}

}  // namespace velta::ardelin
