// A host module's procedures by name, as the linker resolves them.
#pragma once

#include <map>
#include <string>

#include "call_args.h"
#include "velta/proc.h"

namespace velta::host {

// Whether the running host keeps a call log.
bool RecordingCalls();
// Writes one line to the call log of the running host.
void RecordCall(const char* module, const char* procedure, const std::string& arguments);

template <class Decl, auto Impl, class Sig = typename Decl::Signature>
struct Recorded;

// Every call of a built-in host procedure is written to the call log before it runs.
template <class Decl, auto Impl, class R, class... A>
struct Recorded<Decl, Impl, R(A...)> {
    static R Call(A... args) {
        if (RecordingCalls()) RecordCall(Decl::kModule, Decl::kName, CallArgs(args...));
        return Impl(args...);
    }
};

// A procedure the linker knows: its address and signature word (ExportEntry::signature).
struct Procedure {
    void* address = nullptr;
    uintptr_t signature = 0;
};

class ProcedureTable {
public:
    // A built-in procedure, type-checked against its declaration and recorded on every call.
    template <class Decl, auto Impl>
    void Add() {
        typename Decl::Signature* checked = &Recorded<Decl, Impl>::Call;
        Set<Decl>(checked);
    }
    // A test's stand-in for a procedure (not recorded: the stand-in observes its own calls).
    template <class Decl>
    void Replace(typename Decl::Signature* procedure) {
        Set<Decl>(procedure);
    }
    void Remove(const std::string& name) { procedures_.erase(name); }
    Procedure Find(const std::string& name) const {
        auto it = procedures_.find(name);
        return it == procedures_.end() ? Procedure{} : it->second;
    }

private:
    template <class Decl>
    void Set(typename Decl::Signature* procedure) {
        procedures_[Decl::kName] = {reinterpret_cast<void*>(procedure), kSignatureOf<typename Decl::Signature>};
    }

    std::map<std::string, Procedure> procedures_;
};

}  // namespace velta::host
