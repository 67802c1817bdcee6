#include "document_card.h"

#include "editor_state.h"
#include "obligation_tables.h"
#include "velta/abi/procs/caspin.h"
#include "velta/procs/maltorn.h"
#include "velta/proxies.h"

namespace velta::brasko {
namespace {

namespace c = decl::caspin;
namespace ob = obligations;

rt::Proxy<c::f_CaspinDoc_PreTransScript_> f_CaspinDoc_PreTransScript_;
rt::Proxy<c::f_CaspinDoc_RunPreTrScript_> f_CaspinDoc_RunPreTrScript_;
rt::Proxy<c::f_CaspinDoc_DelPreTransScript_> f_CaspinDoc_DelPreTransScript_;

c::DocCard g_card;
bool g_scriptReady = false;
uint8_t g_scriptGo = 0;  // the option byte of a run

uint8_t EditorByte() {
    const SystemInfo* info = maltorn::s_GetDornInfo_();
    return info != nullptr ? info->editorByte : 0;
}

int DocumentPresent() { return 1; }

}  // namespace

void FillRfoDocCard() {
    uint32_t script = 0;
    f_CaspinDoc_PreTransScript_(ob::kObligationDocCode, EditorByte(), &script, 1);
    g_card = {};
    g_card.docCode = ob::kObligationDocCode;
    g_card.record = &ob::g_rubFin.rcd;
    g_card.script = script;
    g_scriptReady = true;
}

bool ScriptRefuses(ScriptStage stage) {
    uint8_t refuse = 0;
    uint8_t changed = 0;
    g_scriptGo = 1;
    g_card.stage = stage;
    g_card.refuse = &refuse;
    g_card.option = &g_scriptGo;
    g_card.changed = &changed;
    f_CaspinDoc_RunPreTrScript_(&g_card, DocumentPresent, DocumentPresent);
    g_card.refuse = g_card.option = g_card.changed = nullptr;
    g_editor.modified = 1;
    return refuse != 0;
}

void DelDocPreTrScript() {
    if (!g_scriptReady) return;
    f_CaspinDoc_DelPreTransScript_(ob::kObligationDocCode, EditorByte(), g_card.script, 1);
    g_scriptReady = false;
}

}  // namespace velta::brasko
