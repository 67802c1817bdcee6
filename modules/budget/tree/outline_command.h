// The record a window hands to the outline control with its tree: the command kind, the object that
// answers the outline's messages, and the member that does it.
#pragma once

#include <cstdint>

#include "velta/abi/procs/kavune.h"

namespace velta::budget {

template <class Handler>
struct OutlineCmd {
    using Callback = int32_t (Handler::*)(int32_t code, decl::kavune::OutlineNode* node);
    static constexpr int32_t kKind = 2;

    void Init(Handler* handler, Callback proc) {
        kind = kKind;
        object = handler;
        callback = proc;
    }
    // The handler's answer to one message; 0 while the record is not filled.
    int32_t operator()(int32_t code, decl::kavune::OutlineNode* node) const {
        return object != nullptr && callback != nullptr ? (object->*callback)(code, node) : 0;
    }

    int32_t kind = 0;
    Handler* object = nullptr;
    Callback callback = nullptr;
};

}  // namespace velta::budget
