/*
 * Writes one audit line for an organisation and turns the writer's non-zero answer into true for
 * the caller.
 */
#include "maintenance_audit.h"

#include "audit.h"

namespace velta::network {

bool WriteOrganisationAudit(int action, int documentType, const OrgRecord& organisation) {
    return obligations::WriteNamedAudit(action, documentType, organisation.shNm, organisation.dtBeg,
                                        organisation.rcd) != 0;
}

}  // namespace velta::network
