// Procedures called by module and procedure name.
//
// A procedure is declared once, with its module, name and signature:
//     VELTA_PROCEDURE(MALTORN, s_SysMsgBox_, int(const char* title, const char* text));
// The declaration is a tag type; the callee's export entry, the host's registration and every
// caller's proxy are generated from it, so argument and result types always agree.
#pragma once

#include <exception>
#include <type_traits>

#include "velta/records.h"

#define VELTA_PROCEDURE(module_, name_, ...)                    \
    struct name_ {                                               \
        using Signature = __VA_ARGS__;                           \
        static constexpr const char* kModule = #module_;         \
        static constexpr const char* kName = #name_;             \
    }

namespace velta {

template <class T>
constexpr bool kIsInteger = std::is_integral_v<T> || std::is_enum_v<T>;

template <class R, class... A>
constexpr uintptr_t SignatureWord() {
    if constexpr (kIsInteger<R> && ((kIsInteger<A> || std::is_pointer_v<A>) && ...)) {
        uintptr_t pointers = 0;
        int bit = kSignaturePointerShift;
        ((pointers |= std::is_pointer_v<A> ? uintptr_t{1} << bit : 0, ++bit), ...);
        return sizeof...(A) | kSignatureIntegers | (std::is_signed_v<R> ? kSignatureSigned : 0) |
               (uintptr_t{sizeof(R)} << kSignatureResultShift) | pointers;
    } else {
        return sizeof...(A);
    }
}

// The signature word of a declaration (see ExportEntry::signature).
template <class Sig>
constexpr uintptr_t kSignatureOf = 0;
template <class R, class... A>
constexpr uintptr_t kSignatureOf<R(A...)> = SignatureWord<R, A...>();

// The export entry of a procedure, type-checked against its declaration.
template <class Decl>
ExportEntry ExportOf(typename Decl::Signature* procedure) {
    return ExportEntry{Decl::kName, reinterpret_cast<void*>(procedure), kSignatureOf<typename Decl::Signature>};
}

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
    const ImportRecord& record() const { return record_; }

private:
    ImportRecord record_;
};

}  // namespace rt
}  // namespace velta
