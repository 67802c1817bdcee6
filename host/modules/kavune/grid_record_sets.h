// KAVUNE's grid record sets, as far as modules rely on them: a set made over its creator's record
// keeps the columns added to it (id, caption, field), each noted in the transcript, answers a column's
// field record by id, and forgets them all when destroyed. The sets are kept per host.
#pragma once

namespace velta::host {

class ProcedureTable;

void RegisterGridRecordSets(ProcedureTable& kavune);

}  // namespace velta::host
