// Calls by name from a module: the lazy proxy of a declared procedure.
#pragma once

#include <exception>

#include "velta/abi/proc.h"

namespace velta {

namespace rt {

// The calling module's record; every import record names its module-code field as owner.
extern ModuleDescriptor g_moduleRecord;

int XLinkResolve(ImportRecord* record);
void NoteSwallowed(const ImportRecord& record, const char* what);

// Calls a resolved entry; an exception from the callee never reaches the caller.
template <class R, class... A>
R CallGuarded(ImportRecord& record, A... args) {
    try {
        return reinterpret_cast<R (*)(A...)>(record.entry)(args...);
    } catch (const std::exception& e) {
        NoteSwallowed(record, e.what());
    } catch (...) {
        NoteSwallowed(record, "unknown exception");
    }
    return R();
}

template <class Decl, class Sig = typename Decl::Signature>
class Proxy;

// The lazy import of one procedure: resolved on the first call, the cached entry used after.
// An unresolved procedure answers 0 (or nothing) and is asked for again on the next call.
template <class Decl, class R, class... A>
class Proxy<Decl, R(A...)> {
public:
    constexpr Proxy() : record_{Decl::kModule, Decl::kName, nullptr, 0, &g_moduleRecord.code, 0} {}

    R operator()(A... args) {
        if (!Resolve()) return R();
        return CallGuarded<R, A...>(record_, args...);
    }

    bool Resolve() { return record_.entry != nullptr || XLinkResolve(&record_) != 0; }
    // The procedure's address, to hand to a host that calls it back; null when unresolved.
    R (*Entry())(A...) { return Resolve() ? reinterpret_cast<R (*)(A...)>(record_.entry) : nullptr; }
    const ImportRecord& record() const { return record_; }

private:
    ImportRecord record_;
};

}  // namespace rt
}  // namespace velta
