// The proxy variants: explicit loading of the callee's module around the call, and the debug
// counting of procedures that create and destroy host objects in pairs.
#pragma once

#include <type_traits>

#include "velta/exit_checks.h"
#include "velta/proc.h"
#include "velta/procs/maltorn.h"

namespace velta::rt {

// Runs `call`, then `after`, and answers what `call` answered.
template <class R, class Call, class After>
R CallThen(Call&& call, After&& after) {
    if constexpr (std::is_void_v<R>) {
        call();
        after();
    } else {
        R result = call();
        after();
        return result;
    }
}

// Loads the callee's module by name before the call and unloads it after, also when it throws.
// A failed load answers 0 without calling.
template <class Decl, class Sig = typename Decl::Signature>
class LoadingProxy;

template <class Decl, class R, class... A>
class LoadingProxy<Decl, R(A...)> {
public:
    R operator()(A... args) {
        if (!maltorn::s_MM_LoadModule_(Decl::kModule)) return R();
        return CallThen<R>([&] { return proxy_(args...); }, [] { maltorn::s_MM_UnloadModule_(Decl::kModule); });
    }

private:
    Proxy<Decl> proxy_;
};

// The same through the kernel's module descriptor, asked for until the kernel knows the module.
template <class Decl, class Sig = typename Decl::Signature>
class DescriptorLoadingProxy;

template <class Decl, class R, class... A>
class DescriptorLoadingProxy<Decl, R(A...)> {
public:
    R operator()(A... args) {
        if (descriptor_ == nullptr) descriptor_ = maltorn::s_MM_GetModuleDescr_(Decl::kModule);
        if (!maltorn::s_MM_LoadModuleDescr_(descriptor_)) return R();
        return CallThen<R>([&] { return proxy_(args...); }, [&] { maltorn::s_MM_UnloadModuleDescr_(descriptor_); });
    }

private:
    decl::maltorn::ModuleDescr* descriptor_ = nullptr;
    Proxy<Decl> proxy_;
};

enum class CountAt { Before, After };

// A creating procedure: in debug mode each call is counted under its name.
template <class Decl, CountAt At, class Sig = typename Decl::Signature>
class ConstructorProxy;

template <class Decl, CountAt At, class R, class... A>
class ConstructorProxy<Decl, At, R(A...)> {
public:
    R operator()(A... args) {
        if (At == CountAt::Before && DebugMode()) s_Cnt_RegisterConstructor(Decl::kName);
        return CallThen<R>([&] { return proxy_(args...); },
                           [] {
                               if (At == CountAt::After && DebugMode()) s_Cnt_RegisterConstructor(Decl::kName);
                           });
    }

private:
    Proxy<Decl> proxy_;
};

// A destroying procedure: in debug mode each call is counted against its creating procedure.
template <class Decl, class Creating, CountAt At, class Sig = typename Decl::Signature>
class DestructorProxy;

template <class Decl, class Creating, CountAt At, class R, class... A>
class DestructorProxy<Decl, Creating, At, R(A...)> {
public:
    R operator()(A... args) {
        if (At == CountAt::Before && DebugMode()) s_Cnt_RegisterDestructor(Creating::kName, Decl::kName);
        return CallThen<R>([&] { return proxy_(args...); },
                           [] {
                               if (At == CountAt::After && DebugMode())
                                   s_Cnt_RegisterDestructor(Creating::kName, Decl::kName);
                           });
    }

private:
    Proxy<Decl> proxy_;
};

}  // namespace velta::rt
