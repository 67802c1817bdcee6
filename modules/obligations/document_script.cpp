#include "document_script.h"

#include <algorithm>
#include <cstring>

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

void DocumentScript::Fill(int32_t* record, std::span<const CardEntry> entries) {
    uint32_t script = 0;
    f_CaspinDoc_PreTransScript_(docCode_, EditorByte(), &script, 1);
    card_ = {};
    card_.docCode = docCode_;
    card_.record = record;
    card_.script = script;
    card_.entries = entries_;
    card_.capacity = c::kDocCardCapacity;
    std::fill(std::begin(entries_), std::end(entries_), c::DocCardEntry{});
    const size_t used = std::min(entries.size(), std::size(entries_));
    for (size_t i = 0; i < used; ++i) {
        entries_[i].value = entries[i].value;
        entries_[i].exchange = entries[i].exchange;
        std::strncpy(entries_[i].name, entries[i].name, sizeof entries_[i].name - 1);
    }
    ready_ = true;
}

bool DocumentScript::Run(ScriptStage stage, uint8_t* refuse, uint8_t option, bool& changed) {
    uint8_t changedByte = 0;
    card_.stage = stage;
    card_.refuse = refuse;
    card_.option = &option;
    card_.changed = &changedByte;
    const bool ran = f_CaspinDoc_RunPreTrScript_(&card_, DocumentPresent, DocumentPresent) != 0;
    card_.refuse = card_.option = card_.changed = nullptr;
    changed = changedByte != 0;
    return ran;
}

void DocumentScript::Release() {
    if (!ready_) return;
    f_CaspinDoc_DelPreTransScript_(docCode_, EditorByte(), card_.script, 1);
    ready_ = false;
}

}  // namespace velta::obligations
