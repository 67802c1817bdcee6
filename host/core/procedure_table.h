// A host module's procedures by name, as the linker resolves them.
#pragma once

#include <map>
#include <string>
#include <utility>

#include "call_args.h"
#include "velta/abi/proc.h"

namespace velta::host {

// Whether the running host keeps a call log.
bool RecordingCalls();
// Writes one line to the call log of the running host.
void RecordCall(const char* module, const char* procedure, const std::string& arguments);
// Whether a procedure declared under `declared` may be registered under `owner`; a mismatch is
// reported to the running host's transcript, so a caller that names the declared module is
// never answered by another module's table.
bool DeclaredFor(const std::string& owner, const char* declared, const char* procedure);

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
    explicit ProcedureTable(std::string module) : module_(std::move(module)) {}

    const std::string& module() const { return module_; }

    // A built-in procedure, type-checked against its declaration and recorded on every call.
    // Refused (reported, false) when the declaration names another module.
    template <class Decl, auto Impl>
    bool Add() {
        typename Decl::Signature* checked = &Recorded<Decl, Impl>::Call;
        return Set<Decl>(procedures_, checked);
    }
    // A test's stand-in for a procedure (not recorded: the stand-in observes its own calls).
    template <class Decl>
    bool Replace(typename Decl::Signature* procedure) {
        return Set<Decl>(procedures_, procedure);
    }
    // A stand-in that answers even while the module itself is loaded and exports the procedure:
    // for callers that still need the stand-in beside the module's other procedures.
    template <class Decl>
    bool Override(typename Decl::Signature* procedure) {
        return Set<Decl>(overrides_, procedure);
    }
    void Remove(const std::string& name) {
        procedures_.erase(name);
        overrides_.erase(name);
    }
    Procedure Find(const std::string& name) const { return Lookup(procedures_, name); }
    Procedure FindOverride(const std::string& name) const { return Lookup(overrides_, name); }

private:
    using Procedures = std::map<std::string, Procedure>;

    template <class Decl>
    bool Set(Procedures& into, typename Decl::Signature* procedure) {
        if (!DeclaredFor(module_, Decl::kModule, Decl::kName)) return false;
        into[Decl::kName] = {reinterpret_cast<void*>(procedure), kSignatureOf<typename Decl::Signature>};
        return true;
    }
    static Procedure Lookup(const Procedures& procedures, const std::string& name) {
        auto it = procedures.find(name);
        return it == procedures.end() ? Procedure{} : it->second;
    }

    std::string module_;
    Procedures procedures_;
    Procedures overrides_;
};

}  // namespace velta::host
