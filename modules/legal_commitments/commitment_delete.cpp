// The editor's delete and its script run, on the commitment routines the register shares.
#include "commitment_delete.h"
#include "commitment_card.h"
#include "commitment_routines.h"
#include "statements.h"

namespace velta::savrel {

obligations::DocumentScript g_script(obligations::kCommitmentDocCode);

int UobDeleteScript(int32_t stage) {
    return obligations::RunRubRecPreScript(g_script, sql::kKekvLines, static_cast<obligations::ScriptStage>(stage));
}

int UobDelete(int32_t record, uint8_t silent) {
    return obligations::DeleteRubRec(g_script, sql::kKekvLines, record, silent);
}

}  // namespace velta::savrel
