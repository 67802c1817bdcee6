// Test doubles of the neighbours of the obligation modules that are not built yet: any host
// procedure answers a fixed value and writes each call to the call log.
#pragma once

#include <cstdint>
#include <type_traits>

#include "core/host.h"
#include "core/linker.h"

namespace velta::test {

template <class Sig>
struct Answering;

template <class R, class... A>
struct Answering<R(A...)> {
    template <auto kAnswer>
    static R With(A...) {
        if constexpr (std::is_pointer_v<R>)
            return nullptr;
        else if constexpr (!std::is_void_v<R>)
            return R(kAnswer);
    }
};

// Registers a host procedure that answers `kAnswer` (null for a pointer) and writes each call,
// with its arguments, to the call log as "MODULE.name(arguments)".
template <class Decl, auto kAnswer = 0>
void AddRecordingFake(host::Host& host) {
    host.linker()
        .HostModule(Decl::kModule)
        .template Add<Decl, &Answering<typename Decl::Signature>::template With<kAnswer>>();
}

}  // namespace velta::test
