/*
 * Binds the register's KEKV statements to the shared obligation routines; deleting and the
 * pre-posting script also work on the one g_script, while the exchange needs only the statements.
 */
#include "commitment_routines.h"

#include "commitment_card.h"
#include "commitment_delete.h"
#include "commitment_exchange.h"
#include "statements.h"

namespace velta::ardelin {

namespace ob = obligations;

ob::DocumentScript g_script(ob::kCommitmentDocCode);

int DeleteRubRec(int32_t record, uint8_t withoutQuestion) {
    return ob::DeleteRubRec(g_script, sql::kKekvLines, record, withoutQuestion);
}

int RunRubRecPreScript(int32_t action) {
    return ob::RunRubRecPreScript(g_script, sql::kKekvLines, static_cast<ob::ScriptStage>(action));
}

void RubKEKVExchange(int mode, int direction) { ob::UobExchange(sql::kKekvLines, mode, direction); }

}  // namespace velta::ardelin
