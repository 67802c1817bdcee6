// The interface binders: a list of nodes {next, interface global, state, binder} that a walk runs
// from its head, binding every global still empty. The module start-up keeps one list; a library
// without a module record builds its own with AddInterfaceBinder.
#pragma once

#include <cstdint>

#include "velta/abi/com.h"
#include "velta/system_access.h"

namespace velta::rt {

struct BinderNode {
    BinderNode* next;
    void** global;
    int32_t state;  // -1 while the global holds the marker value -1, which is never bound nor released
    bool (*binder)(IMeroUnknown* parent);
};

// Puts the node at the head of the list: the walk runs in the reverse order of the additions.
void AddInterfaceBinder(BinderNode& node);
// Runs the binder of every node whose global is empty; goes on after a failure and answers whether
// all succeeded.
bool BindPlatformInterfaces();

// An object of a platform class from the class factory of its library in the platform directory
// (g_platformDirectory, empty: none), else by in-process creation.
HRESULT CreatePlatformObject(const Guid& clsid, const Guid& iid, const char* library, void** out);

// The binders of the run time's own interfaces (parent object or null); true when bound.
bool BindMeroCore(IMeroUnknown* parent);
bool BindMeroConv(IMeroUnknown* parent);
bool BindMeroStack(IMeroUnknown* parent);
bool BindMeroDB(IMeroUnknown* parent);
bool BindMeroEnv(IMeroUnknown* parent);
bool BindMeroFormat(IMeroUnknown* parent);
bool BindMeroBaseService(IMeroUnknown* parent);

// What failing to obtain an interface shows; null: it fails silently.
struct BindFailureText {
    const char* format;  // takes the platform's code as %08x
    const char* title;
};

// The end of a binder: true for S_OK; otherwise the failure's box (without owner, OK only), the
// thread's last error set to the code, and false.
bool FinishBinding(HRESULT hr, const BindFailureText* failure);

template <class I>
bool AskParent(IMeroUnknown* parent, const Guid& iid, I*& global) {
    if (global == nullptr && parent != nullptr) parent->QueryInterface(iid, reinterpret_cast<void**>(&global));
    return global != nullptr;
}

// A binder of an interface obtained from another one, whose binder runs first; its failure answers
// false without a box.
template <class I, class Source>
bool BindFrom(IMeroUnknown* parent, I*& global, const Guid& iid, Source*& source, bool (*bindSource)(IMeroUnknown*),
              const BindFailureText* failure) {
    if (AskParent(parent, iid, global)) return true;
    if (!bindSource(nullptr)) return false;
    return FinishBinding(source->QueryInterface(iid, reinterpret_cast<void**>(&global)), failure);
}

}  // namespace velta::rt
