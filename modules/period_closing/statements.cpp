/*
 * Ties each constant to the compiled-in text of that name, so renaming a statement in the resource
 * means changing its name here too.
 */
#include "statements.h"

#include "Gostrel_statements.h"

namespace velta::gostrel::sql {

const Statement kDeleteCommitmentLines = Named("qwDelRubKEKV");
const Statement kDeleteAnalytics = Named("qwDelFinAnl");
const Statement kDeleteObligationLines = Named("qwDelRubFKEK");
const Statement kDeleteGroupItems = Named("qwDelRfoGrpI");
const Statement kDeleteGroupShares = Named("qwDelRfoGrpISh");
// These three run without parameters, in this order, inside one transaction.
const Statement kDeleteOrphanGroupItems = Named("pDelRfoGrpI");
const Statement kDeleteOrphanGroupShares = Named("pDelRfoGrpISh");
const Statement kDeleteOrphanGroups = Named("pDelRfoGrp");

}  // namespace velta::gostrel::sql
