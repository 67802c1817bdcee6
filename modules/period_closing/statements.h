// The named SQL statements of Gostrel: their texts are those of resources/sql/Gostrel.tsv, compiled in.
#pragma once

#include "statement.h"

namespace velta::gostrel::sql {

using obligations::Statement;

extern const Statement kDeleteCommitmentLines;  // qwDelRubKEKV: a commitment's KEKV lines
extern const Statement kDeleteAnalytics;        // qwDelFinAnl: a document's analytics rows
extern const Statement kDeleteObligationLines;  // qwDelRubFKEK: an obligation's KEKV lines
extern const Statement kDeleteGroupItems;       // qwDelRfoGrpI: a payment group's items of an obligation
extern const Statement kDeleteGroupShares;      // qwDelRfoGrpISh: a payment group's KEKV shares
// pDelRfoGrpI, pDelRfoGrpISh, pDelRfoGrp: the payment groups whose obligation is gone, items first.
extern const Statement kDeleteOrphanGroupItems;
extern const Statement kDeleteOrphanGroupShares;
extern const Statement kDeleteOrphanGroups;

}  // namespace velta::gostrel::sql
