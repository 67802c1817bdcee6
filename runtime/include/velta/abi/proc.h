// Procedures called by module and procedure name.
//
// A procedure is declared once, with its module, name and signature:
//     VELTA_PROCEDURE(MALTORN, s_SysMsgBox_, int(const char* title, const char* text));
// The declaration is a tag type; the callee's export entry, the host's registration and every
// caller's proxy (velta/proc.h) are generated from it, so argument and result types always agree.
#pragma once

#include <type_traits>

#include "velta/abi/records.h"

#define VELTA_PROCEDURE(module_, name_, ...)             \
    struct name_ {                                       \
        using Signature = __VA_ARGS__;                   \
        static constexpr const char* kModule = #module_; \
        static constexpr const char* kName = #name_;     \
    }

namespace velta {

template <class T>
constexpr bool kIsInteger = std::is_integral_v<T> || std::is_enum_v<T>;

template <class R, class... A>
constexpr uintptr_t SignatureWord() {
    if constexpr (kIsInteger<R> && ((kIsInteger<A> || std::is_pointer_v<A>)&&...)) {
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

}  // namespace velta
