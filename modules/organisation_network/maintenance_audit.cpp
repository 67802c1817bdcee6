#include "maintenance_audit.h"

#include "velta/abi/procs/kavune.h"
#include "velta/boxes.h"
#include "velta/proxies.h"
#include "velta/text.h"

namespace velta::network {

bool WriteOrganisationAudit(int action, int documentType, const OrgRecord& organisation) {
    static rt::Proxy<decl::kavune::s_CreatePrtLevel1_> s_CreatePrtLevel1_;
    char text[TextBytes(255)];
    rt::XSPrintf(text, sizeof text, "%s от %v", organisation.shNm, static_cast<int>(organisation.dtBeg));
    return s_CreatePrtLevel1_(action, 0, documentType, text, organisation.rcd, 0) != 0;
}

}  // namespace velta::network
