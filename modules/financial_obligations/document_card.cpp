#include "document_card.h"

#include "editor_state.h"
#include "obligation_tables.h"
#include "velta/abi/procs/caspin.h"
#include "velta/procs/maltorn.h"
#include "velta/proxies.h"

namespace velta::brasko {
namespace {

obligations::DocumentScript g_script{obligations::kObligationDocCode};

}  // namespace

void FillRfoDocCard() { g_script.Fill(&obligations::g_rubFin.rcd); }

bool ScriptRefuses(obligations::ScriptStage stage) {
    const bool refused = g_script.Refuses(stage);
    g_editor.modified = 1;
    return refused;
}

void DelDocPreTrScript() { g_script.Release(); }

}  // namespace velta::brasko
