#include "document_script.h"

#include "velta/procs/maltorn.h"
#include "velta/proxies.h"

namespace velta::obligations {
namespace {

namespace c = decl::caspin;

rt::Proxy<c::f_CaspinDoc_PreTransScript_> f_CaspinDoc_PreTransScript_;
rt::Proxy<c::f_CaspinDoc_RunPreTrScript_> f_CaspinDoc_RunPreTrScript_;
rt::Proxy<c::f_CaspinDoc_DelPreTransScript_> f_CaspinDoc_DelPreTransScript_;

uint8_t EditorByte() {
    const SystemInfo* info = maltorn::s_GetDornInfo_();
    return info != nullptr ? info->editorByte : 0;
}

int DocumentPresent() { return 1; }

}  // namespace

void DocumentScript::Fill(int32_t* record) {
    uint32_t script = 0;
    f_CaspinDoc_PreTransScript_(docCode_, EditorByte(), &script, 1);
    card_ = {};
    card_.docCode = docCode_;
    card_.record = record;
    card_.script = script;
    ready_ = true;
}

bool DocumentScript::Refuses(ScriptStage stage) {
    uint8_t refuse = 0;
    uint8_t changed = 0;
    go_ = 1;
    card_.stage = stage;
    card_.refuse = &refuse;
    card_.option = &go_;
    card_.changed = &changed;
    f_CaspinDoc_RunPreTrScript_(&card_, DocumentPresent, DocumentPresent);
    card_.refuse = card_.option = card_.changed = nullptr;
    return refuse != 0;
}

void DocumentScript::Release() {
    if (!ready_) return;
    f_CaspinDoc_DelPreTransScript_(docCode_, EditorByte(), card_.script, 1);
    ready_ = false;
}

}  // namespace velta::obligations
